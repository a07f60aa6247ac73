// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// Rebuilds the data tables from the classifier's published table text.
#include "TableMerge.h"
#include "okonh/Encoding.h"
#include "okonh/UserTables.h"
#include "okonh/readers/Readers.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {

using namespace okonh;
using namespace okonh::tools;

// WriteBeside makes its file private to the owner; a table keeps the mode it had, so that
// whoever read it before (a build run as another user) still can.
std::string WriteKeepingMode(const std::string& target, std::string_view content,
                             StoreFileSystem& fs, std::string& error) {
    // The mode is taken before the new file is written. If there is no target yet, there is
    // nothing to copy, and the new file keeps the mode WriteBeside gave it.
    struct stat st {};
    const bool had = ::stat(target.c_str(), &st) == 0;
    const std::string written = WriteBeside(target, content, fs, error);
    if (written.empty() || !had)
        return written;
    // The mask drops the file type bits that stat returns with the permissions: a regular file's
    // 0100644 becomes 0644. The flag keeps the call from following a symbolic link at that path.
    if (::fchmodat(AT_FDCWD, written.c_str(), st.st_mode & 07777, AT_SYMLINK_NOFOLLOW) != 0) {
        error = "cannot set the mode of " + written + ": " + std::strerror(errno);
        // The caller gets an empty path on failure and so could not remove the new file itself.
        fs.Remove(written);
        return {};
    }
    return written;
}

int Usage() {
    std::cerr
        << "usage: okonh-import [--dry-run] [--ends-whole] --names FILE --enterprises FILE "
           "[--sources FILE] --source KEY TEXT...\n"
           "  reads the classifier from each TEXT (its published table text, CSV/TSV, a dBase\n"
           "  table or a saved web page; UTF-8, Windows-1251, CP866 or KOI8-R) and writes its\n"
           "  groupings into the two data tables, citing the source KEY\n"
           "  --sources     the sources file (default: sources.tsv beside the names file)\n"
           "  --source      the key, defined in the sources file, of the document TEXT is from\n"
           "  --dry-run     report what would change, write nothing\n"
           "  --ends-whole  each TEXT ends with a whole record (else its last one is reported)\n"
           "  --input-format=auto|text|csv|tsv|dbf|html|xls|xlsx|ods|doc|docx|rtf|pdf\n"
           "                the format, else told from the content\n"
           "  --layout=auto|table|names\n"
           "                a text of codes as the published table, or as one name a code;\n"
           "                else names when no line shows a second column\n"
           "  --encoding=auto|utf-8|windows-1251|cp866|koi8-r\n"
           "                the encoding, else told from the content (or a DBF's header)\n"
           "  --code-column=C, --name-column=C, --enterprises-column=C, --check-digit-column=C\n"
           "                a table's column by its header text or its number from 1, where\n"
           "                the content does not show it\n";
    // Status 2 stands for a bad command line; failures after the arguments are accepted return 1.
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string namesPath, enterprisesPath, sourcesPath, sourceKey;
    std::vector<std::string> inputs;
    bool dryRun = false;
    bool endsWhole = false;
    okonh::readers::ReadOptions readOptions;
    // Options and input files may come in any order. An option given twice keeps its last value,
    // while every argument that is not an option adds an input.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // "--option VALUE" and "--option=VALUE" alike.
        std::string value;
        bool hasValue = false;
        // Only arguments opening with two dashes are split, so an input file named a=b.txt stays
        // whole. The split is at the first equals sign: --source=x=y gives the value x=y.
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
            hasValue = true;
        }
        // Takes the next argument as the value only when none came after an equals sign, and moves
        // `i` past it so that the loop does not read it again as an input. Null means the command
        // line ended first.
        const auto takeValue = [&]() -> std::string* {
            if (!hasValue && i + 1 < argc) {
                value = argv[++i];
                hasValue = true;
            }
            return hasValue ? &value : nullptr;
        };
        if (okonh::readers::IsReadOptionName(arg)) {
            std::string error;
            // When the value is missing, SetReadOption is not called and `error` stays empty,
            // which is why the message below is chosen by `hasValue`.
            if (!takeValue() || !okonh::readers::SetReadOption(arg, value, readOptions, error)) {
                std::cerr << "okonh-import: " << (hasValue ? error : arg + " needs a value")
                          << "\n";
                return Usage();
            }
        } else if (const std::string renamed = okonh::readers::RenamedReadOption(arg);
                   !renamed.empty()) {
            std::cerr << "okonh-import: " << renamed << "\n";
            return Usage();
        } else if (hasValue && (arg == "--names" || arg == "--enterprises" || arg == "--sources" ||
                                arg == "--source")) {
            (arg == "--names"         ? namesPath
             : arg == "--enterprises" ? enterprisesPath
             : arg == "--sources"     ? sourcesPath
                                      : sourceKey) = value;
        } else if (hasValue) {
            // A value is left over here when the option takes none, as in --dry-run=1, or when the
            // option is unknown.
            return Usage();
        } else if (arg == "--dry-run")
            dryRun = true;
        else if (arg == "--ends-whole")
            endsWhole = true;
        else if ((arg == "--names" || arg == "--enterprises") && i + 1 < argc)
            (arg == "--names" ? namesPath : enterprisesPath) = argv[++i];
        else if ((arg == "--sources" || arg == "--source") && i + 1 < argc)
            (arg == "--sources" ? sourcesPath : sourceKey) = argv[++i];
        else if (arg.rfind("--", 0) == 0)
            return Usage();
        else
            inputs.push_back(arg);
    }
    // An option given with an empty value, such as --names=, is caught here as if it had been left
    // out.
    if (namesPath.empty() || enterprisesPath.empty() || sourceKey.empty() || inputs.empty())
        return Usage();
    // For data/names.tsv this gives data/sources.tsv; for a bare names.tsv the parent is empty and
    // the result is sources.tsv in the current directory.
    if (sourcesPath.empty())
        sourcesPath = (std::filesystem::path(namesPath).parent_path() / "sources.tsv").string();

    // `namesText` must stay unchanged to the end of the run: it is what the names table is
    // restored from if the second rename fails.
    std::string namesText, enterprisesText, sourcesText;
    std::string readError;
    if (!ReadDataFiles({{namesPath, &namesText},
                        {enterprisesPath, &enterprisesText},
                        {sourcesPath, &sourcesText}},
                       readError)) {
        std::cerr << readError << "\n";
        return 1;
    }
    // Faults in the sources and in both tables gather in this one list. They are not printed here:
    // the first MergeImported call returns on a list that is not empty, and the loop then prints
    // it and stops.
    std::vector<DataError> errors;
    const auto sources = ParseSources(sourcesText, sourcesPath, errors);
    CheckSources(sources, sourcesPath, errors);
    // The missing key is reported only when the sources file has no faults, since a faulty line
    // may be the very one that defines it.
    if (errors.empty() && !FindSource(sources, sourceKey)) {
        std::cerr << sourcesPath << ": defines no source " << sourceKey << "\n";
        return 1;
    }
    TableFile names = ReadTableFile(namesText, namesPath, errors);
    TableFile enterprises = ReadTableFile(enterprisesText, enterprisesPath, errors);

    // Said on a dry run as well: it is what the real run would lose.
    for (const auto* table : {&names, &enterprises})
        if (table->laterComments > 0)
            std::cerr << table->path << ": " << table->laterComments
                      << " comment line(s) among the records are not kept\n";

    int problemCount = 0;
    // The inputs are merged one after another into the same tables in memory, so each sees the
    // results of those before it. They share one source, so where two inputs differ on a text, the
    // later one replaces the earlier.
    for (const auto& input : inputs) {
        okonh::readers::ReadOptions options = readOptions;
        options.endsWhole = endsWhole;
        // The reader works in Windows-1251, so the known names are converted for it and its
        // results are converted back below. The list is built anew for each input and so includes
        // names that earlier inputs added.
        for (const auto& r : names.records)
            options.knownNames[r.code] = okonh::Utf8ToCp1251(r.text);
        okonh::readers::ReadResult read;
        try {
            read = okonh::readers::ReadClassifierFile(input, options);
        } catch (const okonh::readers::ReadError& e) {
            // One unreadable input ends the whole run. Merges of earlier inputs are lost with it,
            // as nothing has been written yet.
            std::cerr << input << ": " << e.what() << "\n";
            return 1;
        }
        // The data tables are kept in UTF-8.
        std::vector<PublishedRecord> records;
        for (const auto& r : read.records)
            records.push_back({r.code, okonh::Cp1251ToUtf8(r.name),
                               okonh::Cp1251ToUtf8(r.enterprises), static_cast<int>(r.line)});
        std::vector<ImportProblem> problems;
        // The reader's problems go in first and the merge appends its own, so both are printed and
        // counted together.
        for (const auto& p : read.problems)
            problems.push_back({static_cast<int>(p.line), p.message});
        const auto counts =
            MergeImported(names, enterprises, sources, sourceKey, records, problems, errors);
        for (const auto& e : errors)
            std::cerr << FormatError(e) << "\n";
        if (!errors.empty()) {
            std::cerr << "the data tables fail the check; nothing written\n";
            return 1;
        }
        for (const auto& p : problems)
            std::cerr << input << ":" << p.line << ": " << p.message << "\n";
        problemCount += static_cast<int>(problems.size());
        std::cout << input << " (" << okonh::readers::FormatName(read.format) << ", "
                  << okonh::readers::EncodingName(read.encoding) << "): " << records.size()
                  << " grouping(s) read; names " << counts.namesAdded << " added, "
                  << counts.namesReplaced << " replaced, " << counts.namesConfirmed
                  << " confirmed; enterprise lists " << counts.enterprisesAdded << " added, "
                  << counts.enterprisesReplaced << " replaced, " << counts.enterprisesConfirmed
                  << " confirmed\n";
    }
    if (problemCount > 0)
        std::cout << problemCount << " problem(s) reported; those records were not imported\n";
    // By now the merge has been carried out in full in memory, so a dry run reports the same
    // counts and problems as a real one. Reported problems do not change the exit status in either
    // case.
    if (dryRun)
        return 0;

    // Both tables go to new files of unique names first (a symlink planted at a guessable name
    // is never written through), so a failed write leaves the old tables whole; should the second
    // rename fail, the first table is put back as it was.
    StoreFileSystem fs;
    std::string error;
    const std::string namesNew = WriteKeepingMode(namesPath, FormatTableFile(names), fs, error);
    // The second table is not tried when the first has failed, so `error` still holds the first
    // failure's message.
    const std::string enterprisesNew =
        namesNew.empty()
            ? std::string()
            : WriteKeepingMode(enterprisesPath, FormatTableFile(enterprises), fs, error);
    if (enterprisesNew.empty()) {
        // Neither table has been replaced at this point, so removing the new names file is enough
        // to undo the run.
        if (!namesNew.empty())
            fs.Remove(namesNew);
        std::cerr << error << "\nthe data tables cannot be written; they stay as they were\n";
        return 1;
    }
    // An empty string from MoveOver means success. If this first move fails, the enterprises table
    // has not been touched and only its new file has to go.
    error = MoveOver(namesNew, namesPath, fs);
    if (!error.empty()) {
        fs.Remove(enterprisesNew);
        std::cerr << error << "\nthe data tables cannot be written; they stay as they were\n";
        return 1;
    }
    // From here the names table is the new one and the enterprises table still the old one. The
    // two were checked as a pair, so a failure must bring the old names back.
    error = MoveOver(enterprisesNew, enterprisesPath, fs);
    if (!error.empty()) {
        std::string restored;
        // Writes back the bytes read at the start, not the parsed records, so comments and line
        // endings return too. The mode comes from the file now in place, which was given the old
        // table's mode.
        const std::string old = WriteKeepingMode(namesPath, namesText, fs, restored);
        if (!old.empty())
            restored = MoveOver(old, namesPath, fs);
        // `restored` holds the message of whichever restoring step failed; empty, it means the old
        // names table is back.
        std::cerr << error << "\nthe data tables cannot be written; "
                  << (restored.empty()
                          ? "they stay as they were\n"
                          : "and the names table could not be put back: " + restored + "\n");
        return 1;
    }
    return 0;
}
