// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "ImportCommand.h"

#include "CommandParts.h"
#include "okonh/Messages.h"
#include "okonh/UserImport.h"
#include "okonh/UserTables.h"

#include <algorithm>
#include <ostream>

namespace okonh::cli {
namespace {

// Carries out an import of classifier files into the user's data folder, a dry run of one, or the
// forgetting of an earlier import. RunImportCommand parses the arguments and then either takes the
// forget branch or fills an ImportRequest and hands it to RunImport. The status that comes back is
// handled in two steps: runs that got nowhere end with messages on `err` alone, while the others
// first print the counts and the details of PrintOutcome on `out`. An import that goes through,
// dry or not, ends by checking that its report was written, and that check comes before the exit
// status for left-out lines.
std::string Where(const std::string& file, int line) {
    return line > 0 ? file + ":" + std::to_string(line) : file;
}

// "CSV/TSV, KOI8-R"; a form that keeps its text in Unicode itself names no encoding: "XLSX".
std::string FormRead(const std::string& format, const std::string& encoding) {
    return encoding.empty() ? Msg(format) : Msg(format) + ", " + encoding;
}

// Prints the details in a fixed order: files read, entries passed over, lines left out, texts
// replaced, texts added, then the totals. A section with no entries is omitted along with its
// heading, while the totals line is always printed.
void PrintOutcome(std::ostream& out, const ImportRun& run, const ImportCounts& counts) {
    // A published text is counted in lines and names its encoding separately; other formats are
    // counted in records. The count is passed twice: once to choose the plural form and once to be
    // printed.
    for (const auto& f : run.files)
        out << (f.format == "text"
                    ? NMsg("read %1$s: %2$s, %3$s, %4$s line(s)",
                           "read %1$s: %2$s, %3$s, %4$s line(s)", f.records, f.path, f.format,
                           f.encoding, f.records)
                    : NMsg("read %1$s: %2$s, %3$s record(s)", "read %1$s: %2$s, %3$s record(s)",
                           f.records, f.path, FormRead(f.format, f.encoding), f.records))
            << "\n";
    if (!run.passedOver.empty()) {
        out << Msg("passed over, as no records:") << "\n";
        for (const auto& n : run.passedOver)
            out << "  " << Where(n.file, n.line) << ": " << n.message << "\n";
    }
    const ImportOutcome& o = run.outcome;
    if (!o.leftOut.empty()) {
        out << Msg("left out:") << "\n";
        for (const auto& n : o.leftOut)
            out << "  " << Where(n.file, n.line) << ": " << n.message << "\n";
    }
    // A change with an empty `before` is an addition, any other a replacement: three changes of
    // which one has no text before give replaced = 2 and added = 1. The loops below use the same
    // test, so the listed entries agree with the totals.
    std::size_t replaced = 0, added = 0;
    for (const auto& c : o.changes)
        ++(c.before.empty() ? added : replaced);
    if (replaced > 0) {
        out << Msg("replaced:") << "\n";
        for (const auto& c : o.changes)
            if (!c.before.empty())
                out << "  "
                    << (c.enterprises ? Msg("enterprises %1$s", c.code) : Msg("name %1$s", c.code))
                    << ": " << c.before << " → " << c.after << "\n";
    }
    if (added > 0) {
        out << Msg("added:") << "\n";
        for (const auto& c : o.changes)
            if (c.before.empty())
                out << "  "
                    << (c.enterprises ? Msg("enterprises %1$s", c.code) : Msg("name %1$s", c.code))
                    << ": " << c.after << "\n";
    }
    // Groupings and texts are counted separately: `taken` and `unchanged` come from the outcome,
    // while replaced and added count changes, each being either a name or an enterprises list.
    out << Msg("taken: %1$s grouping(s) (%2$s already so, kept with their sources), %3$s text(s) "
               "replaced, %4$s added, %5$s line(s) left out%6$s",
               o.taken, o.unchanged, replaced, added, counts.leftOut,
               o.introductionTaken ? Msg("; the introduction replaced") : std::string())
        << "\n";
}

} // namespace

// This text is also the id that ImportHelp hands to Translate, so a change of wording here changes
// the id. Exit statuses 4 and 1 are written out in it and must follow kExitImportPartial and
// kExitImportFailed.
const char* const kImportHelp =
    OKONH_N_("\n"
             "Importing the classifier from your own copy (it replaces the records of the\n"
             "same code):\n"
             "  --import              read FILE... and store the result in your data folder\n"
             "  --dry-run             report what the import would do, write nothing\n"
             "  --input-format=F      text (the published table), csv, tsv, dbf, html, xls,\n"
             "                        xlsx, ods, doc, docx, rtf or pdf; found from the\n"
             "                        content unless given\n"
             "  --encoding=E          utf-8, windows-1251, cp866 or koi8-r (detected)\n"
             "  --layout=L            a text of codes as the published table (table) or as\n"
             "                        one name to a code (names); names when no line shows a\n"
             "                        second column (a TAB or two blanks after the name)\n"
             "  --code-column=C, --check-digit-column=C, --name-column=C,\n"
             "  --enterprises-column=C\n"
             "                        a table's columns by name or number, where finding them\n"
             "                        fails\n"
             "  --ends-whole          a published text ends with a whole record\n"
             "  --introduction=FILE   a plain text file with the classifier's introduction\n"
             "  --forget-import       go back to the compiled-in tables\n"
             "The report begins \"taken N of M records; K lines left out\". An import that\n"
             "leaves out any line stores the rest and exits 4; one that takes nothing stores\n"
             "nothing and exits 1; a dry run exits as the import would. A report that\n"
             "cannot be written ends in status 1, and standard error says what was stored.\n");

std::string_view ImportHelp() {
    // The catalogue's text ends with a NUL, as the id does: the module hands over its data().
    return Translate(kImportHelp, MessageLanguage());
}

// Returns an exit status, or kExitOutputFailureSaid when the work is done but the report could not
// be written. Usage errors return before the data folder is touched.
int RunImportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // `import` is read only in the clash check of --forget-import; without that option the import
    // path is taken whether or not --import was given.
    bool import = false, forget = false, dryRun = false, optionsEnded = false;
    readers::ReadOptions options;
    std::optional<std::string> introduction;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty argument are taken as file names, as is anything after "--".
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            files.push_back(arg);
            continue;
        }
        // --opt=value and --opt value alike, as GNU programs take them.
        const auto eq = arg.find('=');
        // For "--encoding=cp866" the name is "--encoding" and the value "cp866". Without "=" the
        // name is the whole argument, since substr accepts npos as a length.
        const std::string name = arg.substr(0, eq);
        // Fails both for a missing value and for an empty one, so "--encoding=" is refused like a
        // final "--encoding". Taking a separate value moves `i` on, but `arg` stays bound to the
        // option itself.
        const auto value = [&](std::string& into) {
            if (eq != std::string::npos) {
                into = arg.substr(eq + 1);
            } else {
                if (i + 1 >= args.size())
                    return false;
                into = args[++i];
            }
            return !into.empty();
        };
        // The switches without a value are compared with the whole argument and not with `name`,
        // so "--dry-run=1" does not count as --dry-run.
        if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--import") {
            import = true;
        } else if (arg == "--forget-import") {
            forget = true;
        } else if (arg == "--dry-run") {
            dryRun = true;
        } else if (arg == "--ends-whole") {
            options.endsWhole = true;
        } else if (readers::IsReadOptionName(name) || name == "--introduction") {
            // The introduction is kept apart from the read options because it goes into a field of
            // its own in the request. If it is given twice, the later file replaces the earlier
            // one.
            std::string v, error;
            if (!value(v))
                return UsageError(err, Msg("%1$s needs a value", name));
            if (name == "--introduction")
                introduction = v;
            else if (!readers::SetReadOption(name, v, options, error))
                return UsageError(err, error);
        } else if (const std::string renamed = readers::RenamedReadOption(name); !renamed.empty()) {
            // RenamedReadOption supplies the complete message, so an option under a former name
            // gets that text instead of "unknown option".
            return UsageError(err, renamed);
        } else {
            return UsageError(err, Msg("unknown option %1$s", arg));
        }
    }
    const std::string folder = UserDataFolder();
    // Forgetting is settled before the check for files, because it needs none.
    if (forget) {
        if (import || dryRun || !files.empty() || introduction)
            return UsageError(err, Msg("--forget-import takes nothing else"));
        // Nothing stored, nothing to forget: the folder is not made just to lock it.
        StoreLock lock;
        std::string error;
        if (HasUserTables(folder))
            error = LockUserTables(folder, lock);
        // An empty error means success so far, so a lock that could not be taken leaves the stored
        // tables alone. `lock` is declared outside the condition so that it lives until the branch
        // returns, past the removal.
        if (error.empty())
            error = ForgetUserTables(folder);
        if (!error.empty()) {
            err << "okonh: " << error << "\n";
            return kExitImportFailed;
        }
        // Kept in a variable because it serves twice: as the report on `out` and, if that cannot
        // be written, as the account ReportWritten gives on `err`.
        const std::string done =
            Msg("the imported classifier is forgotten; the compiled-in tables are in use");
        out << done << "\n";
        return ReportWritten(out, err, done) ? kExitOk : kExitOutputFailureSaid;
    }
    // An introduction alone is enough for an import; files are required only without one.
    if (files.empty() && !introduction)
        return UsageError(err, Msg("--import needs at least one file"));

    ImportRequest request;
    request.folder = folder;
    request.files = files;
    request.introduction = introduction;
    request.options = options;
    request.date = TodayDate();
    request.dryRun = dryRun;
    // Belongs with the StoreUnusable case below, which tells the user to forget the damaged store
    // before importing again.
    request.damaged = DamagedStore::Refuse;
    const ImportResult result = RunImport(request);
    // The first three cases return without a report on `out`. The others are listed by name
    // instead of under a default, so a compiler that checks enum switches can point out a new
    // status. One left unplaced would go on to the report and, through the default of the second
    // switch, be announced as stored.
    switch (result.status) {
    case ImportStatus::Busy:
        err << "okonh: " << result.error << "\nokonh: " << Msg("nothing imported") << "\n";
        return kExitImportFailed;
    case ImportStatus::StoreUnusable:
        err << "okonh: "
            << Msg("the imported classifier in %1$s cannot be used (%2$s); remove it with okonh "
                   "--forget-import, then import again",
                   result.before.path, result.before.detail)
            << "\n";
        return kExitImportFailed;
    case ImportStatus::Unreadable:
        // One unreadable file stops the whole import, so only the files with an error are named
        // here, and files that were read fine contribute nothing.
        for (const auto& f : result.run.files)
            if (!f.error.empty())
                err << "okonh: " << f.error << "\n";
        err << "okonh: " << Msg("nothing imported") << "\n";
        return kExitImportFailed;
    case ImportStatus::FailsCheck:
    case ImportStatus::NothingTaken:
    case ImportStatus::NotStored:
    case ImportStatus::Stored:
    case ImportStatus::Partial:
        break;
    }
    // Comes first because the help text promises that the report begins with this line.
    out << ImportCountLine(result.counts) << "\n";
    PrintOutcome(out, result.run, result.counts);
    // The report is already on `out` here, so even a refused import shows which lines were left
    // out and why; only the reason for the refusal goes to `err`.
    switch (result.status) {
    case ImportStatus::FailsCheck:
        // The check can fail in two ways: with a list of errors in the outcome, printed one to a
        // line, or with a single message in result.error.
        if (!result.run.outcome.errors.empty()) {
            for (const auto& e : result.run.outcome.errors)
                err << "okonh: " << e << "\n";
            err << "okonh: " << Msg("the tables in use fail the data check; nothing imported")
                << "\n";
        } else {
            err << "okonh: " << result.error << "\nokonh: " << Msg("nothing imported") << "\n";
        }
        return kExitImportFailed;
    case ImportStatus::NothingTaken:
        err << "okonh: " << Msg("no record could be imported; nothing written") << "\n";
        return kExitImportFailed;
    case ImportStatus::NotStored:
        err << "okonh: " << result.error
            << "\nokonh: " << Msg("nothing imported; the tables stored before stay as they were")
            << "\n";
        return kExitImportFailed;
    // Only Stored and Partial are left. A dry run gets here with the same statuses, so the code
    // below must ask `dryRun` before it says that anything was stored.
    default:
        break;
    }
    if (dryRun)
        out << Msg("dry run: nothing written") << "\n";
    else
        out << Msg("stored in %1$s", UserTablesPath(folder)) << "\n";
    out << Msg("after the import, ") << DataReport(result.after);
    const bool partial = result.status == ImportStatus::Partial;
    // Used only if the report cannot be written, when it is the user's one account of what
    // happened. `dryRun` is tested first, so no dry run can be described as stored.
    const std::string done =
        dryRun    ? (partial ? Msg("dry run: %1$s line(s) would be left out; nothing was stored",
                                   result.counts.leftOut)
                             : Msg("dry run: nothing was stored"))
        : partial ? Msg("%1$s line(s) left out; the rest is stored in %2$s", result.counts.leftOut,
                        UserTablesPath(folder))
                  : Msg("the imported tables are stored in %1$s", UserTablesPath(folder));
    // Must come before the partial case: when the report is lost, "listed above" would point at
    // nothing, and the write failure takes precedence over status 4.
    if (!ReportWritten(out, err, done))
        return kExitOutputFailureSaid;
    if (partial) {
        // The count adds the lines taken in part to those left out, so leftOut = 3 and inPart = 2
        // are announced as 5. It goes to `err`, where it is seen even if the report is redirected
        // to a file.
        err << "okonh: "
            << (dryRun ? Msg("%1$s line(s) left out, listed above; the rest would be stored "
                             "(status %2$s)",
                             result.counts.leftOut + result.counts.inPart, kExitImportPartial)
                       : Msg("%1$s line(s) left out, listed above; the rest is stored (status "
                             "%2$s)",
                             result.counts.leftOut + result.counts.inPart, kExitImportPartial))
            << "\n";
        // A dry run returns this too, so a script can learn beforehand how the real import would
        // end.
        return kExitImportPartial;
    }
    return kExitOk;
}

} // namespace okonh::cli
