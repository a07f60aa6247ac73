// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "KeyCommand.h"

#include "CommandParts.h"
#include "PerCodeFormat.h"
#include "okonh/Encoding.h"
#include "okonh/KeyStore.h"
#include "okonh/Messages.h"
#include "okonh/UserTables.h"

#include <ostream>

namespace okonh::cli {
namespace {

// Parses the arguments of the key command and carries out two of its actions: looking up the OKONH
// codes that lead to an OKVED code, and forgetting the stored key. RunKeyCommand parses first,
// then either calls FromOkved or removes the key under the store lock. ParseKeyArgs also serves
// RunKeyImport, so the rules for all three actions are kept in one place. FromOkved checks the
// wanted codes, then the key, and only then writes to out, so a usage error or an unusable key
// yields no half-written table.
int FromOkved(const std::vector<std::string>& codes, PerCodeFormat format, std::ostream& out,
              std::ostream& err) {
    std::vector<std::string> wanted;
    for (const auto& c : codes) {
        const std::string dotted = NormalOkved(Utf8ToCp1251(c));
        // An empty result means the word has no OKVED form. One such word refuses the whole
        // request, even when the others are good.
        if (dotted.empty())
            return UsageError(err, Msg("\"%1$s\" is not an OKVED code (two digits, then .d, .dd, "
                                       ".dd.d or .dd.dd)",
                                       c));
        wanted.push_back(dotted);
    }
    const KeyLoad key = LoadKey(UserDataFolder());
    // An absent key and an unusable one end with different statuses, so a script can tell "import
    // one" from "remove it and import again".
    if (key.state == KeyState::Absent) {
        err << "okonh: "
            << Msg("no OKVED transition key is imported; import one with okonh --import-key FILE")
            << "\n";
        return kExitNotFound;
    }
    if (key.state != KeyState::InUse) {
        err << "okonh: "
            << Msg("the imported key in %1$s cannot be used (%2$s); remove it with okonh "
                   "--forget-key, then import it again",
                   key.path, key.detail)
            << "\n";
        return kExitIoError;
    }
    // run has to stay alive until the last record is written, because data and tables are taken
    // from it.
    const RunTables run(err);
    const ClassifierData& data = run.Data();
    const CodeTables tables = run.View();
    PerCodeWriter writer(out, format, {data.names.Count(), data.enterprises.Count()});
    // The writer gets the key's address; key is declared before the writer and so outlives it. The
    // okved column of each record is filled from this same key.
    writer.SetKey(&key);
    writer.Begin();
    bool allFound = true;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const auto sources = key.key.SourcesOf(wanted[i]);
        if (sources.empty()) {
            // A code without sources is reported and the loop goes on, so the other codes still
            // get their records; the miss shows in the exit status.
            err << "okonh: " << Msg("the imported key leads no OKONH code to %1$s", wanted[i])
                << "\n";
            allFound = false;
        }
        for (const auto& code : sources)
            writer.Write(i + 1, AnswerCode(code, tables));
    }
    // Called even when nothing was found, so that the JSON form is still a complete array.
    writer.End();
    return allFound ? kExitOk : kExitNotFound;
}

} // namespace

const char* const kKeyHelp =
    OKONH_N_("\n"
             "The OKONH to OKVED transition key (none ships: import your own copy):\n"
             "  --import-key FILE... read the pairs of OKONH and OKVED codes (a pair a line\n"
             "                       or a cell, several OKVED codes in a cell, an OKONH code\n"
             "                       over several lines) and the OKVED names (a column\n"
             "                       beside, or a file of codes and names) and store them;\n"
             "                       each import replaces the key stored before; takes\n"
             "                       --dry-run, --input-format and --encoding\n"
             "  --edition=E          the OKVED edition the codes belong to: 2001\n"
             "                       (ОК 029-2001), 2007 (ОК 029-2007) or 2014\n"
             "                       (ОК 029-2014); else read from the file's heading, and\n"
             "                       the import refused when it names none\n"
             "  --forget-key         remove the imported key (--forget-import leaves it)\n"
             "  --from-okved CODE... the OKONH codes the key leads to CODE, as per-code\n"
             "                       records (--format=tsv|json); exit 3 when it leads none\n"
             "                       there\n"
             "The per-code form's okved column lists each code's OKVED codes with their names\n"
             "and edition, and okved_note says why it is empty. An import that leaves out a\n"
             "line or a code stores the rest and exits 4.\n");

// Translated at each call; the constant keeps the untranslated text, which is what the translation
// is looked up by.
std::string_view KeyHelp() {
    return Translate(kKeyHelp, MessageLanguage());
}

// Gathers the words in one pass and checks which of them go together only afterwards, so their
// order on the command line does not matter. When --edition or --format is repeated, the last
// value counts. status is set only when the result is false.
bool ParseKeyArgs(const std::vector<std::string>& args, KeyArgs& parsed, std::ostream& err,
                  int& status) {
    // Starts from the defaults, so a structure used before carries nothing over.
    parsed = KeyArgs();
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::optional<std::string> value;
        // An empty argument and a lone "-" are too short to be options and count as words, as does
        // everything after "--".
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            parsed.words.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--import-key") {
            parsed.import = true;
        } else if (arg == "--forget-key") {
            parsed.forget = true;
        } else if (arg == "--from-okved") {
            parsed.from = true;
        } else if (arg == "--dry-run") {
            parsed.dryRun = true;
        } else if (OptionValue(args, i, "--edition", value)) {
            OkvedEdition e{};
            if (!ParseEdition(*value, e)) {
                status = UsageError(
                    err, Msg("unknown OKVED edition \"%1$s\": use --edition=2001, 2007 or 2014",
                             *value));
                return false;
            }
            parsed.edition = e;
        } else if (OptionValue(args, i, "--format", value)) {
            std::string error;
            if (!ParsePerCodeFormat(*value, parsed.format, error)) {
                status = UsageError(err, error);
                return false;
            }
        } else if (OptionValue(args, i, "--input-format", value) ||
                   OptionValue(args, i, "--encoding", value)) {
            if (value->empty()) {
                status = UsageError(err, Msg("%1$s needs a value", arg));
                return false;
            }
            // The name is cut at the equals sign: "--encoding=x" gives "--encoding". Without one,
            // find returns npos and substr keeps the whole argument. The pair is stored unread,
            // because only the import knows the values that are allowed.
            parsed.readOptions.emplace_back(arg.substr(0, arg.find('=')), *value);
        } else {
            status = UsageError(err, Msg("%1$s cannot be used with --import-key, --forget-key or "
                                         "--from-okved",
                                         arg));
            return false;
        }
    }
    // The flags add up as 0 or 1, so naming none and naming two different actions both fail, while
    // the same one given twice still counts as one.
    if (parsed.import + parsed.forget + parsed.from != 1) {
        status = UsageError(err, Msg("choose one of --import-key, --forget-key and --from-okved"));
        return false;
    }
    if (parsed.forget && (!parsed.words.empty() || parsed.dryRun || parsed.edition)) {
        status = UsageError(err, Msg("--forget-key takes nothing else"));
        return false;
    }
    if (parsed.from && parsed.words.empty()) {
        status = UsageError(err, Msg("--from-okved needs an OKVED code"));
        return false;
    }
    if (parsed.from && (parsed.dryRun || parsed.edition)) {
        status = UsageError(
            err, Msg("--from-okved looks up; --dry-run and --edition go with --import-key"));
        return false;
    }
    if (parsed.import && parsed.words.empty()) {
        status = UsageError(err, Msg("--import-key needs at least one file"));
        return false;
    }
    return true;
}

int RunKeyCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    KeyArgs parsed;
    int status = kExitOk;
    if (!ParseKeyArgs(args, parsed, err, status))
        return status;
    if (parsed.import) // the dispatcher sends it to RunKeyImport
        return UsageError(err, Msg("--import-key is read by the import"));
    if (parsed.from)
        return FromOkved(parsed.words, parsed.format, out, err);
    const std::string folder = UserDataFolder();
    // Declared outside the if below, so that a lock taken there is still held while ForgetKey
    // runs.
    StoreLock lock;
    std::string error;
    // With no key stored the lock is not asked for, and error stays empty, so ForgetKey is still
    // called and decides the outcome.
    if (HasStoredKey(folder))
        error = LockUserTables(folder, lock);
    if (error.empty())
        error = ForgetKey(folder);
    if (!error.empty()) {
        err << "okonh: " << error << "\n";
        return kExitImportFailed;
    }
    const std::string done = Msg("the imported OKVED key is forgotten");
    out << done << "\n";
    // The key is already removed here. A failure at this point concerns only the printed
    // confirmation, and it gets a status of its own.
    return ReportWritten(out, err, done) ? kExitOk : kExitOutputFailureSaid;
}

} // namespace okonh::cli
