// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/ClassifierTable.h"
#include "okonh/CodeAnswer.h"
#include "okonh/UserTables.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace okonh {

enum class UserDataState {
    Absent,     // no stored tables: the compiled-in ones are in use
    InUse,      // the stored tables are laid over the compiled-in ones
    Unreadable, // the store cannot be read
    Damaged,    // the store is not one whole file of this program
    FailsCheck, // the tables with the store laid over them fail the data check
};

struct UserDataStatus {
    UserDataState state = UserDataState::Absent;
    std::string path;   // the store file, when there is a data folder
    std::string detail; // why the store is not used (English)
};

// The tables one run works with: the compiled-in ones, with the user's imported records
// replacing those of the same code.
struct ClassifierData {
    ClassifierTable names;                 // shOKONH
    ClassifierTable enterprises;           // shOkonh1
    std::vector<std::string> introduction; // Windows-1251 lines
    UserDataStatus status;

    // The imported records in use, UTF-8. A load that took a sealed store made only the tables
    // and makes these from them at the first call, so the tables must still be here then.
    const UserTables& User() const;
    void SetUser(UserTables user);

private:
    friend class SealedLoad;
    friend RecordKinds NameKindsInUse(const ClassifierData& data);
    friend RecordKinds EnterpriseKindsInUse(const ClassifierData& data);

    mutable UserTables m_user; // after a sealed load, its citations until User() is called
    mutable bool m_userMade = true;
    // After a sealed load, for each record of the tables: 0 when compiled in, else the
    // citation of the imported record + 1.
    std::vector<std::uint32_t> m_nameFrom, m_enterpriseFrom;
    bool m_introductionImported = false;
};

ClassifierData CompiledClassifierData();

// Where each record in use comes from: its compiled-in kind, or imported where the user's
// tables replace it.
RecordKinds NameKindsInUse(const ClassifierData& data);
RecordKinds EnterpriseKindsInUse(const ClassifierData& data);

// What a store sealed after the data check names as its checker (FormatUserTables): this
// program's version and its compiled-in tables. A load takes a store with this seal unchecked;
// any other store is checked again.
const std::string& CheckedBy();

// Lays `user` over the compiled-in tables and runs the data check on the result once. False,
// with the check's first faults in `error`, when the result fails.
bool BuildClassifierData(UserTables user, ClassifierData& data, std::string& error);

// Start-up: the stored tables of `folder` when they are whole and pass the check, else the
// compiled-in ones with `status` saying why. Never throws for a bad store.
ClassifierData LoadClassifierData(const std::string& folder);
ClassifierData LoadClassifierData();
// What a load makes of the store's text read from `path`: its tables in use, or the
// compiled-in ones with the status saying why not.
// The text is read as from the file, `pieceBytes` at a time.
ClassifierData ClassifierDataFromStore(std::string_view content, const std::string& path,
                                       std::size_t pieceBytes = 64 * 1024);

// The two tables as one look-up by codes reads them. When the store's seal holds, only the
// records FindByCodes answers `keys` (SearchKeys of the query) with, found in the store's text as
// it is read, the rest neither kept nor parsed: FindByCodes gives on them, for a query of those
// keys, what it gives on the whole tables. Else, or for a store the program would not have
// written, the whole tables as LoadClassifierData makes them, with its status.
struct LookupTables {
    ClassifierTable names;
    ClassifierTable enterprises;
    UserDataStatus status;
};
LookupTables LoadLookupTables(const std::string& folder, const std::vector<std::string>& keys);
// The same for a store's text, read from it as from the file, `pieceBytes` at a time.
LookupTables LookupTablesFromStore(std::string_view content, const std::string& path,
                                   const std::vector<std::string>& keys,
                                   std::size_t pieceBytes = 64 * 1024);

// Where the tables in use come from, then how complete they are (plain ASCII but for file
// names).
std::string DataReport(const ClassifierData& data);

// One record as a reader found it in a user's file; texts UTF-8.
struct ImportedRecord {
    std::string code;
    std::string name;
    std::string enterprises; // empty: the file lists none, the list in use stays
    std::string file;
    int line = 0;
};

struct ImportedIntroduction {
    std::string file;
    std::vector<std::string> lines; // UTF-8
};

struct ImportNote {
    std::string file;
    int line = 0;
    std::string message;
    std::size_t records = 1; // the records left out, or whose text was, that it stands for
    bool inPart = false;     // those records were taken, only a text of them left out
};

struct ImportChange {
    bool enterprises = false; // the enterprise list, else the name
    std::string code;
    std::string before; // empty: the code had no record
    // The text now in the outcome's tables, not a copy of it: it stays valid while they live,
    // moved (as RunImport moves them into its result's `after`) but not changed.
    std::string_view after;
};

struct ImportOutcome {
    UserTables tables;         // what the store holds after the import
    std::size_t taken = 0;     // records taken from the files
    std::size_t unchanged = 0; // of them, texts equal to those in use
    std::size_t repeated = 0;  // records given again word for word: each taken once, none left out
    std::vector<ImportNote> leftOut;
    std::vector<ImportChange> changes; // in code order, names first
    bool introductionTaken = false;
    std::vector<std::string> errors; // the tables in use fail the check: nothing can be stored
};

// Lays the records over the tables in use (compiled-in or imported earlier); the import's own
// records carry the citation of their file and `date`; a text equal to the one in use stays as
// it is, with its source. What the data check rejects is left out and said, so the result always
// passes the check.
// The records' texts are moved into the tables: a caller done with them moves them in.
ImportOutcome MergeImport(const ClassifierData& current, std::vector<ImportedRecord> records,
                          const std::optional<ImportedIntroduction>& introduction,
                          const std::string& date);

// The file's own name without its folder, with control characters made visible as '?'.
std::string CitedFileName(const std::string& path);

} // namespace okonh
