// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/ClassifierData.h"
#include "okonh/Messages.h"
#include "okonh/readers/Readers.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace okonh {

struct ImportedFile {
    std::string path;
    std::string format;   // as read
    std::string encoding; // as read; empty for a form that keeps its text in Unicode itself
    std::size_t records = 0;
    std::size_t leftOut = 0; // lines the reader left out (a record each, or a run of lines)
    std::string error;       // the file was refused: nothing is imported
};

struct ImportRun {
    std::vector<ImportedFile> files;
    ImportOutcome outcome;
    // Lines the readers passed over as no records (notes under a table): said, not counted.
    std::vector<ImportNote> passedOver;
    bool refused = false; // a file could not be read; the outcome is empty
};

// Reads every file with the readers and lays what they hold over `current`. The introduction is
// a plain text, its encoding told like the tables'. `options.knownNames` is filled here.
ImportRun ImportFiles(const ClassifierData& current, const std::vector<std::string>& files,
                      const std::optional<std::string>& introductionFile,
                      const readers::ReadOptions& options, const std::string& date);

// What the front ends differ in when they import.
enum class DamagedStore {
    Refuse,  // the command line: the user removes it with --forget-import first
    Replace, // the window, which offers no other way out of it
};

struct ImportRequest {
    std::string folder; // the user's data folder
    std::vector<std::string> files;
    std::optional<std::string> introduction;
    readers::ReadOptions options;
    std::string date;    // the citation's date, YYYY-MM-DD
    bool dryRun = false; // read, merge and check, take no lock and write nothing
    DamagedStore damaged = DamagedStore::Refuse;
    std::chrono::milliseconds lockWait = kStoreLockWait;
};

enum class ImportStatus {
    Stored,        // everything read was taken (a dry run: would be) and stored
    Partial,       // what was taken is stored, but lines holding records were left out
    NothingTaken,  // no record or introduction could be taken: nothing written
    Busy,          // the store's lock could not be had, or there is no data folder: `error`
    StoreUnusable, // the stored tables cannot be used and are not to be replaced: `before`
    Unreadable,    // a file was refused (its `error` in `run.files`): nothing imported
    FailsCheck,    // the tables fail the data check: `run.outcome.errors` or `error`
    NotStored,     // writing failed: `error`; the store stays as it was
};

// The counts an import's report begins with: taken N of M records[, P of them in part]; K lines
// left out. Each line counts once: N + K is M.
struct ImportCounts {
    std::size_t taken = 0;   // groupings taken
    std::size_t records = 0; // records the files gave (one given again word for word counted once),
                             // and lines the readers could not take
    std::size_t leftOut = 0; // lines (and files' notes) left out, by the readers or the check
    std::size_t inPart = 0;  // of those taken, records a text of which was left out
};

struct ImportResult {
    ImportStatus status = ImportStatus::NothingTaken;
    ImportRun run;         // its outcome's tables are moved into `after` once checked
    UserDataStatus before; // the store as it was found
    bool replacedUnusable = false;
    // Stored, Partial: the tables now in use (a dry run: would be); NotStored: those that
    // were to be stored.
    ClassifierData after;
    std::string error; // English
    ImportCounts counts;
};

// The one import both front ends run: takes the store's lock (not for a dry run), loads the
// tables in use, reads and merges the files, checks the result and writes the store through `fs`.
ImportResult RunImport(const ImportRequest& request, StoreFileSystem& fs);
ImportResult RunImport(const ImportRequest& request);

ImportCounts CountImport(const ImportRun& run);
// "taken N of M records; K lines left out", in the message language or the one given.
std::string ImportCountLine(const ImportCounts& counts);
std::string ImportCountLine(const ImportCounts& counts, Language language);
// «Взято N из M записей; пропущено строк: K», UTF-8.
std::string ImportCountLineRu(const ImportCounts& counts);

} // namespace okonh
