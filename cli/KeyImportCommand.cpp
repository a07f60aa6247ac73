// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// okonh --import-key: the part of the key command that reads files, so it comes with the
// import's readers.
#include "CommandParts.h"
#include "KeyCommand.h"
#include "okonh/KeyReader.h"
#include "okonh/KeyStore.h"
#include "okonh/Messages.h"
#include "okonh/UserTables.h"

#include <ostream>

namespace okonh::cli {
namespace {

// Carries out okonh --import-key. RunKeyImport parses the arguments and turns the read options
// into the readers' form; ImportKey then takes the store lock, reads all the files into one key,
// prints what was taken and left out, and stores the result. A dry run goes the same way without
// the lock and the writing. The account of the import goes to out, the reasons for a refusal or a
// partial import to err.
int ImportKey(const std::vector<std::string>& files, const std::optional<OkvedEdition>& edition,
              const readers::ReadOptions& options, bool dryRun, std::ostream& out,
              std::ostream& err) {
    const std::string folder = UserDataFolder();
    // The same lock as the tables' imports: one writer in the data folder at a time.
    StoreLock lock;
    // A dry run writes nothing, so it does not wait for or block another writer. The lock is taken
    // before the files are read and held until the function returns.
    if (!dryRun)
        if (const std::string error = LockUserTables(folder, lock); !error.empty()) {
            err << "okonh: " << error << "\nokonh: " << Msg("nothing imported") << "\n";
            return kExitImportFailed;
        }
    const KeyImportRun run = ImportKeyFiles(files, edition, options, TodayDate());
    // A refusal covers the whole run: one key is made from all the files, so none of them is
    // stored on its own. Only the files that carry an error are named.
    if (run.refused) {
        for (const auto& f : run.files)
            if (!f.error.empty())
                err << "okonh: " << f.error << "\n";
        err << "okonh: " << Msg("nothing imported; the key stored before stays as it was") << "\n";
        return kExitImportFailed;
    }
    for (const auto& f : run.files) {
        // A form that keeps its text in Unicode itself names no encoding.
        out << Msg("read %1$s: %2$s, %3$s pair(s), %4$s OKVED name(s), edition %5$s", f.path,
                   f.encoding.empty() ? Msg(f.format) : Msg(f.format) + ", " + f.encoding, f.pairs,
                   f.names, EditionName(*f.edition))
            << "\n";
    }
    if (!run.leftOut.empty()) {
        out << Msg("left out:") << "\n";
        for (const auto& n : run.leftOut) {
            out << "  " << n.file;
            if (n.line > 0)
                out << ":" << n.line;
            out << ": " << n.message << "\n";
        }
    }
    out << Msg("taken: %1$s pair(s) of %2$s OKONH code(s), %3$s OKVED name(s); %4$s left out",
               run.key.Pairs().size(), run.key.OkonhCodesCovered(), run.key.Names().size(),
               run.leftOut.size())
        << "\n";
    // Names without pairs are enough to go on; only a run that yielded neither is a failure.
    if (run.key.Pairs().empty() && run.key.Names().empty()) {
        err << "okonh: " << Msg("nothing could be taken; nothing written") << "\n";
        return kExitImportFailed;
    }
    // Put together from the key in memory rather than read back, so that a dry run can report on
    // the key it would have stored.
    KeyLoad after{KeyState::InUse, KeyStorePath(folder), "", run.key};
    if (dryRun) {
        out << Msg("dry run: nothing written") << "\n";
    } else {
        // The key is written before the text that says so, and a failed write ends the run before
        // any claim of success.
        if (const std::string error = WriteKey(folder, run.key); !error.empty()) {
            err << "okonh: " << error
                << "\nokonh: " << Msg("nothing imported; the key stored before stays as it was")
                << "\n";
            return kExitImportFailed;
        }
        out << Msg("stored in %1$s (it replaces the key stored before)", KeyStorePath(folder))
            << "\n";
    }
    out << Msg("after the import, ") << KeyReport(after);
    const bool partial = !run.leftOut.empty();
    const std::string done =
        dryRun    ? Msg("dry run: nothing was stored")
        : partial ? Msg("%1$s line(s) or code(s) were left out; the rest is stored in %2$s",
                        run.leftOut.size(), KeyStorePath(folder))
                  : Msg("the key is stored in %1$s", KeyStorePath(folder));
    // Checked before the partial result, so failed output decides the status even when lines were
    // left out. A stored key stays stored.
    if (!ReportWritten(out, err, done))
        return kExitOutputFailureSaid;
    if (partial) {
        err << "okonh: "
            << (dryRun ? Msg("%1$s line(s) or code(s) were left out; the rest is what would be "
                             "stored",
                             run.leftOut.size())
                       : Msg("%1$s line(s) or code(s) were left out; the rest is stored",
                             run.leftOut.size()))
            << "\n";
        return kExitImportPartial;
    }
    return kExitOk;
}

} // namespace

int RunKeyImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    KeyArgs parsed;
    int status = kExitOk;
    // Takes the raw arguments, and does not look at parsed.import: the caller must have seen
    // --import-key among them. ParseKeyArgs then makes sure that no second action stands beside
    // it.
    if (!ParseKeyArgs(args, parsed, err, status))
        return status;
    readers::ReadOptions options;
    // The options are settled before ImportKey is called, so a wrong one is a usage error and no
    // lock is taken or file read for it.
    for (const auto& [name, value] : parsed.readOptions) {
        std::string error;
        if (!readers::SetReadOption(name, value, options, error))
            return UsageError(err, error);
    }
    return ImportKey(parsed.words, parsed.edition, options, parsed.dryRun, out, err);
}

} // namespace okonh::cli
