// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

// What the commands of the command line share: exit statuses, option values, usage errors, the
// tables of a run and the writing of JSON and TSV fields. No command includes the dispatcher.

#include "okonh/ClassifierData.h"
#include "okonh/CodeAnswer.h"
#include "okonh/CodeIndex.h"

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace okonh::cli {

// Exit statuses of the command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitIoError = 1; // the input could not be read or the output written
inline constexpr int kExitUsage = 2;
inline constexpr int kExitNotFound = 3; // per-code form: some key has no record, or no code
// An import refused or not stored, or a store that cannot be forgotten.
inline constexpr int kExitImportFailed = kExitIoError;
// An import that left lines out but stored the rest: neither success nor the look-up's "no
// record".
inline constexpr int kExitImportPartial = 4;
// Never an exit status: returned by a command whose report could not be written once it has
// said on standard error what it did all the same (an import stored), so that the dispatcher
// exits kExitIoError without a second word.
inline constexpr int kExitOutputFailureSaid = -1;

// "okonh: MESSAGE (see okonh --help)" on `err`; returns kExitUsage.
int UsageError(std::ostream& err, const std::string& message);

// "--name=value" or "--name value" at args[i], stepping `i` over a separate value; false when
// args[i] is not that option. A value left out reads as empty, for the caller to refuse.
bool OptionValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name,
                 std::optional<std::string>& value);

// For a command that changed the data folder, or in a dry run left it alone: flushes `out`,
// and when its report cannot be written says on `err` what was done all the same (`done`) and
// returns false. A script that reads status 1 must not take a stored import for a refused one.
bool ReportWritten(std::ostream& out, std::ostream& err, const std::string& done);

// True when `args` ask for an import or for forgetting one.
bool IsImportCommand(const std::vector<std::string>& args);

// What --help prints (the dispatcher's text).
std::string_view HelpText();

// The tables for a look-up: the imported ones when they can be trusted, else the compiled-in
// ones with one line on `err` saying so.
ClassifierData LoadTablesForRun(std::ostream& err);
// The same for one look-up by codes of `keys` (LoadLookupTables).
LookupTables LoadLookupTablesForRun(const std::vector<std::string>& keys, std::ostream& err);

// The tables of one run with what the per-code answers read beside them (kinds of source, an
// index by code), made once whatever the number of queries. Neither copied nor moved: the view
// and the indexes point into it.
class RunTables {
public:
    explicit RunTables(std::ostream& err);
    RunTables(const RunTables&) = delete;
    RunTables& operator=(const RunTables&) = delete;

    const ClassifierData& Data() const { return m_data; }
    CodeTables View() const {
        return {m_data.names,      m_data.enterprises, m_nameKinds,
                m_enterpriseKinds, &m_nameIndex,       &m_enterpriseIndex};
    }

private:
    ClassifierData m_data;
    RecordKinds m_nameKinds;
    RecordKinds m_enterpriseKinds;
    CodeIndex m_nameIndex;
    CodeIndex m_enterpriseIndex;
};

// JSON string literal of UTF-8 text.
std::string JsonString(std::string_view utf8);
void AppendJsonString(std::string& out, std::string_view utf8);

// A TSV field: TAB, line feed, carriage return and backslash written \t, \n, \r and \\.
std::string TsvField(std::string_view utf8);
void AppendTsvField(std::string& out, std::string_view utf8);

} // namespace okonh::cli
