// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "KeyCommand.h"

#include "CommandParts.h"
#include "ImportCommand.h"
#include "PerCodeFormat.h"
#include "okonh/Encoding.h"
#include "okonh/KeyReader.h"
#include "okonh/KeyStore.h"
#include "okonh/UserTables.h"

#include <ostream>

namespace okonh::cli {
namespace {

int ImportKey(const std::vector<std::string>& files, const std::optional<OkvedEdition>& edition,
              const readers::ReadOptions& options, bool dryRun, std::ostream& out,
              std::ostream& err) {
    const std::string folder = UserDataFolder();
    // The same lock as the tables' imports: one writer in the data folder at a time.
    StoreLock lock;
    if (!dryRun)
        if (const std::string error = LockUserTables(folder, lock); !error.empty()) {
            err << "okonh: " << error << "\nokonh: nothing imported\n";
            return kExitImportFailed;
        }
    const KeyImportRun run = ImportKeyFiles(files, edition, options, TodayDate());
    if (run.refused) {
        for (const auto& f : run.files)
            if (!f.error.empty())
                err << "okonh: " << f.error << "\n";
        err << "okonh: nothing imported; the key stored before stays as it was\n";
        return kExitImportFailed;
    }
    for (const auto& f : run.files) {
        out << "read " << f.path << ": " << f.format << ", " << f.encoding << ", " << f.pairs
            << " pair(s), " << f.names << " OKVED name(s), edition " << EditionName(*f.edition)
            << "\n";
    }
    if (!run.leftOut.empty()) {
        out << "left out:\n";
        for (const auto& n : run.leftOut) {
            out << "  " << n.file;
            if (n.line > 0)
                out << ":" << n.line;
            out << ": " << n.message << "\n";
        }
    }
    out << "taken: " << run.key.Pairs().size() << " pair(s) of " << run.key.OkonhCodesCovered()
        << " OKONH code(s), " << run.key.Names().size() << " OKVED name(s); " << run.leftOut.size()
        << " left out\n";
    if (run.key.Pairs().empty() && run.key.Names().empty()) {
        err << "okonh: nothing could be taken; nothing written\n";
        return kExitImportFailed;
    }
    KeyLoad after{KeyState::InUse, KeyStorePath(folder), "", run.key};
    if (dryRun) {
        out << "dry run: nothing written\n";
    } else {
        if (const std::string error = WriteKey(folder, run.key); !error.empty()) {
            err << "okonh: " << error
                << "\nokonh: nothing imported; the key stored before stays as it was\n";
            return kExitImportFailed;
        }
        out << "stored in " << KeyStorePath(folder) << " (it replaces the key stored before)\n";
    }
    out << "after the import, " << KeyReport(after);
    if (!run.leftOut.empty()) {
        err << "okonh: " << run.leftOut.size() << " line(s) or code(s) were left out; the rest is "
            << (dryRun ? "what would be stored" : "stored") << "\n";
        return kExitImportPartial;
    }
    return kExitOk;
}

int FromOkved(const std::vector<std::string>& codes, PerCodeFormat format, std::ostream& out,
              std::ostream& err) {
    std::vector<std::string> wanted;
    for (const auto& c : codes) {
        const std::string dotted = NormalOkved(Utf8ToCp1251(c));
        if (dotted.empty())
            return UsageError(err, "\"" + c +
                                       "\" is not an OKVED code (two digits, then .d, .dd, "
                                       ".dd.d or .dd.dd)");
        wanted.push_back(dotted);
    }
    const KeyLoad key = LoadKey(UserDataFolder());
    if (key.state == KeyState::Absent) {
        err << "okonh: no OKVED transition key is imported; import one with okonh "
               "--import-key FILE\n";
        return kExitNotFound;
    }
    if (key.state != KeyState::InUse) {
        err << "okonh: the imported key in " << key.path << " cannot be used (" << key.detail
            << "); remove it with okonh --forget-key, then import it again\n";
        return kExitIoError;
    }
    const RunTables run(err);
    const ClassifierData& data = run.Data();
    const CodeTables tables = run.View();
    PerCodeWriter writer(out, format, {data.names.Count(), data.enterprises.Count()});
    writer.SetKey(&key);
    writer.Begin();
    bool allFound = true;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const auto sources = key.key.SourcesOf(wanted[i]);
        if (sources.empty()) {
            err << "okonh: the imported key leads no OKONH code to " << wanted[i] << "\n";
            allFound = false;
        }
        for (const auto& code : sources)
            writer.Write(i + 1, AnswerCode(code, tables));
    }
    writer.End();
    return allFound ? kExitOk : kExitNotFound;
}

} // namespace

const char* const kKeyHelp =
    "\n"
    "The OKONH to OKVED transition key (none ships: import your own copy):\n"
    "  --import-key FILE... read the pairs of OKONH and OKVED codes (a pair a line or a\n"
    "                       cell, several OKVED codes in a cell, an OKONH code over several\n"
    "                       lines) and the OKVED names (a column beside, or a file of codes\n"
    "                       and names) and store them; each import replaces the key stored\n"
    "                       before; takes --dry-run, --input-format and --encoding\n"
    "  --edition=E          the OKVED edition the codes belong to: 2001 (ОК 029-2001), 2007\n"
    "                       (ОК 029-2007) or 2014 (ОК 029-2014); else read from the file's\n"
    "                       heading, and the import refused when it names none\n"
    "  --forget-key         remove the imported key (--forget-import leaves it)\n"
    "  --from-okved CODE... the OKONH codes the key leads to CODE, as per-code records\n"
    "                       (--format=tsv|json); exit 3 when it leads none there\n"
    "The per-code form's okved column lists each code's OKVED codes with their names and\n"
    "edition, and okved_note says why it is empty. An import that leaves out a line or a\n"
    "code stores the rest and exits 4.\n";

std::string_view KeyHelp() {
    return kKeyHelp;
}

int RunKeyCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool import = false, forget = false, from = false, dryRun = false, optionsEnded = false;
    std::optional<OkvedEdition> edition;
    PerCodeFormat format = PerCodeFormat::Tsv;
    readers::ReadOptions options;
    std::vector<std::string> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::optional<std::string> value;
        const std::string name = arg.substr(0, arg.find('='));
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            words.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--import-key") {
            import = true;
        } else if (arg == "--forget-key") {
            forget = true;
        } else if (arg == "--from-okved") {
            from = true;
        } else if (arg == "--dry-run") {
            dryRun = true;
        } else if (OptionValue(args, i, "--edition", value)) {
            OkvedEdition e{};
            if (!ParseEdition(*value, e))
                return UsageError(err, "unknown OKVED edition \"" + *value +
                                           "\": use --edition=2001, 2007 or 2014");
            edition = e;
        } else if (OptionValue(args, i, "--format", value)) {
            std::string error;
            if (!ParsePerCodeFormat(*value, format, error))
                return UsageError(err, error);
        } else if (name == "--input-format" || name == "--encoding") {
            if (!OptionValue(args, i, name, value))
                return UsageError(err, "unknown option " + arg);
            std::string error;
            if (!readers::SetReadOption(name, *value, options, error))
                return UsageError(err, error);
        } else {
            return UsageError(err, arg + " cannot be used with --import-key, --forget-key or "
                                         "--from-okved");
        }
    }
    if (import + forget + from != 1)
        return UsageError(err, "choose one of --import-key, --forget-key and --from-okved");
    if (forget) {
        if (!words.empty() || dryRun || edition)
            return UsageError(err, "--forget-key takes nothing else");
        const std::string folder = UserDataFolder();
        StoreLock lock;
        std::string error;
        if (HasStoredKey(folder))
            error = LockUserTables(folder, lock);
        if (error.empty())
            error = ForgetKey(folder);
        if (!error.empty()) {
            err << "okonh: " << error << "\n";
            return kExitImportFailed;
        }
        out << "the imported OKVED key is forgotten\n";
        return kExitOk;
    }
    if (from) {
        if (words.empty())
            return UsageError(err, "--from-okved needs an OKVED code");
        if (dryRun || edition)
            return UsageError(err, "--from-okved looks up; --dry-run and --edition go with "
                                   "--import-key");
        return FromOkved(words, format, out, err);
    }
    if (words.empty())
        return UsageError(err, "--import-key needs at least one file");
    return ImportKey(words, edition, options, dryRun, out, err);
}

} // namespace okonh::cli
