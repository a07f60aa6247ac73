// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/UserImport.h"

#include "okonh/Encoding.h"
#include "okonh/Messages.h"
#include "okonh/Record.h"
#include "okonh/UserTables.h"

#include <algorithm>
#include <malloc.h>
#include <utility>

namespace okonh {
namespace {

// The introduction is plain text: only its encoding needs telling.
std::vector<std::string> ReadIntroduction(const std::string& path, readers::TextEncoding encoding,
                                          ImportedFile& file) {
    const readers::DecodedText text = readers::ReadTextFile(path, encoding);
    file.encoding = readers::EncodingName(text.encoding);
    std::vector<std::string> lines;
    for (const auto& line : text.lines) {
        if (line.lossy)
            throw readers::ReadError(
                Msg("line %1$s holds a character with no Windows-1251 form", line.number));
        lines.push_back(Cp1251ToUtf8(line.text));
    }
    // The text's final line break ends a line, it does not open an empty one.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

} // namespace

ImportRun ImportFiles(const ClassifierData& current, const std::vector<std::string>& files,
                      const std::optional<std::string>& introductionFile,
                      const readers::ReadOptions& options, const std::string& date) {
    // Blocks of a large size are mapped on their own and given back whole when freed, whatever
    // glibc learnt from earlier frees: once a file's bytes (megabytes in one block) are freed,
    // it would carve every block under that size from the heap, where the records' texts
    // interleave with what the read freed and hold it resident.
    static const bool mapped = ::mallopt(M_MMAP_THRESHOLD, 128 * 1024) == 1;
    (void)mapped;
    ImportRun run;
    readers::ReadOptions read = options;
    read.knownNames.clear();
    for (std::size_t i = 0; i < current.names.Count(); ++i)
        read.knownNames.emplace(std::string(RecordCode(current.names.At(i))),
                                std::string(RecordText(current.names.At(i))));
    std::vector<ImportedRecord> records;
    std::vector<ImportNote> notes;
    // What the store holds already stays in it; the files' records must fit in the rest, and a
    // reader stops as soon as they do not, long before it has read a file far too large.
    std::size_t room = kMaxUserTablesBytes;
    const std::size_t held = FormattedSize(current.User());
    room = held < room ? room - held : 1;
    for (const auto& path : files) {
        ImportedFile file{path, "", "", 0, 0, ""};
        try {
            read.mostStoredBytes = room;
            read.storeLimitBytes = kMaxUserTablesBytes;
            readers::ReadResult result = readers::ReadClassifierFile(path, read);
            file.format = readers::FormatName(result.format);
            file.encoding = result.encodingName;
            file.records = result.records.size();
            // A note on the whole file (a memo field not read) is no line of records.
            file.leftOut = static_cast<std::size_t>(
                std::count_if(result.problems.begin(), result.problems.end(),
                              [](const readers::ReadProblem& p) { return p.line > 0; }));
            for (const auto& p : result.problems)
                notes.push_back(
                    {path, static_cast<int>(p.line), p.message, p.records, p.textsOnly});
            for (const auto& p : result.passedOver)
                run.passedOver.push_back({path, static_cast<int>(p.line), p.message, 0});
            records.reserve(records.size() + result.records.size());
            // The file's name goes with every record, made before the texts: the copies lie
            // together, and what the merge frees of them comes back together.
            const std::size_t first = records.size();
            for (const auto& r : result.records)
                records.push_back({r.code, {}, {}, path, static_cast<int>(r.line)});
            for (std::size_t i = 0; i < result.records.size(); ++i) {
                auto& r = result.records[i];
                ImportedRecord& to = records[first + i];
                to.name = Cp1251ToUtf8(r.name);
                to.enterprises = Cp1251ToUtf8(r.enterprises);
                // Each text is held once: the converted one.
                std::string().swap(r.name);
                std::string().swap(r.enterprises);
                for (const std::string* text : {&to.name, &to.enterprises})
                    if (!text->empty()) {
                        const std::size_t size = text->size() + 14;
                        room = size < room ? room - size : 1;
                    }
            }
        } catch (const readers::ReadError& e) {
            file.error = path + ": " + e.what();
            run.refused = true;
        }
        run.files.push_back(file);
        // What the read of a file of megabytes freed goes back to the system before the merge:
        // in pieces of every size, most of it would otherwise stay with the window for good.
        ::malloc_trim(0);
    }
    std::optional<ImportedIntroduction> introduction;
    if (introductionFile) {
        ImportedFile file{*introductionFile, "text", "", 0, 0, ""};
        try {
            introduction = ImportedIntroduction{
                *introductionFile, ReadIntroduction(*introductionFile, options.encoding, file)};
            file.records = introduction->lines.size();
        } catch (const readers::ReadError& e) {
            file.error = *introductionFile + ": " + e.what();
            run.refused = true;
        }
        run.files.push_back(file);
    }
    if (run.refused)
        return run;
    run.outcome = MergeImport(current, std::move(records), introduction, date);
    // And what the merge let go (the records the check refused, its working copies), before the
    // tables in use are made.
    ::malloc_trim(0);
    run.outcome.leftOut.insert(run.outcome.leftOut.begin(), notes.begin(), notes.end());
    return run;
}

ImportCounts CountImport(const ImportRun& run) {
    ImportCounts counts;
    counts.taken = run.outcome.taken;
    // A note on a whole file counts each record it left without its text; a record taken but
    // for a text counts among those taken, in part, not among the lines left out as well.
    for (const auto& n : run.outcome.leftOut)
        (n.inPart ? counts.inPart : counts.leftOut) += n.records;
    // The introduction's lines are no records.
    for (const auto& f : run.files)
        if (f.format != "text")
            counts.records += f.records + f.leftOut;
    // A record given again word for word is one record.
    counts.records -= std::min(counts.records, run.outcome.repeated);
    return counts;
}

std::string ImportCountLine(const ImportCounts& counts, Language language) {
    // Each part takes the form its own number sets: «из» takes the genitive, из 1 (21, 101)
    // записи, из 2 (5, 11) записей; "1 line", "2 lines".
    return NMsgIn(language, "taken %1$s of %2$s record", "taken %1$s of %2$s records",
                  counts.records, counts.taken, counts.records) +
           (counts.inPart == 0 ? std::string()
                               : NMsgIn(language, ", %1$s of them in part",
                                        ", %1$s of them in part", counts.inPart, counts.inPart)) +
           NMsgIn(language, "; %1$s line left out", "; %1$s lines left out", counts.leftOut,
                  counts.leftOut);
}

std::string ImportCountLine(const ImportCounts& counts) {
    return ImportCountLine(counts, MessageLanguage());
}

std::string ImportCountLineRu(const ImportCounts& counts) {
    return ImportCountLine(counts, Language::Russian);
}

ImportResult RunImport(const ImportRequest& request, StoreFileSystem& fs) {
    ImportResult result;
    // Held from reading the store to replacing it, so that an import running at the same time
    // is built on, not overwritten. A dry run writes nothing and needs none.
    StoreLock lock;
    if (!request.dryRun)
        result.error = LockUserTables(request.folder, lock, request.lockWait);
    else if (request.folder.empty())
        // Refused as the import itself would be, by the lock: with nowhere to store, the dry
        // run's answer would be one no import can give.
        result.error =
            Msg("no data folder: neither XDG_DATA_HOME nor HOME names an absolute folder");
    if (!result.error.empty()) {
        result.status = ImportStatus::Busy;
        return result;
    }
    // Read again under the lock: another import may have stored since this process started.
    const ClassifierData current = LoadClassifierData(request.folder);
    result.before = current.status;
    const bool unusable = current.status.state != UserDataState::Absent &&
                          current.status.state != UserDataState::InUse;
    if (unusable && request.damaged == DamagedStore::Refuse) {
        result.status = ImportStatus::StoreUnusable;
        return result;
    }
    result.run =
        ImportFiles(current, request.files, request.introduction, request.options, request.date);
    result.counts = CountImport(result.run);
    if (result.run.refused) {
        result.status = ImportStatus::Unreadable;
        return result;
    }
    ImportOutcome& o = result.run.outcome;
    if (!o.errors.empty()) {
        result.status = ImportStatus::FailsCheck;
        return result;
    }
    if (o.taken == 0 && !o.introductionTaken) {
        result.status = ImportStatus::NothingTaken;
        return result;
    }
    result.after.status = {UserDataState::InUse, UserTablesPath(request.folder), ""};
    // Moved, not copied: the tables now in use are the ones stored. The outcome's changes
    // name their texts there.
    if (!BuildClassifierData(std::move(o.tables), result.after, result.error)) {
        o.changes.clear();
        result.after = ClassifierData();
        result.status = ImportStatus::FailsCheck;
        return result;
    }
    if (!request.dryRun) {
        // Sealed: the check has just passed on these very tables.
        result.error = WriteUserTables(request.folder, result.after.User(), fs, CheckedBy());
        if (!result.error.empty()) {
            result.status = ImportStatus::NotStored;
            return result;
        }
        result.replacedUnusable = unusable;
    }
    result.status = o.leftOut.empty() ? ImportStatus::Stored : ImportStatus::Partial;
    return result;
}

ImportResult RunImport(const ImportRequest& request) {
    StoreFileSystem fs;
    return RunImport(request, fs);
}

} // namespace okonh
