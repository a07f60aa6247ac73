// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "TableMerge.h"

#include <map>
#include <optional>

namespace okonh::tools {
namespace {

// Merges imported groupings into the names and enterprises tables in memory, and turns those
// tables from file text to records and back. Records move into maps keyed by code, each imported
// text is entered or refused by comparing the kinds of source behind it, and the maps are then
// checked as whole tables, with rejected changes undone until the check passes. The undoing rests
// on a log for each table of what a code held before the import. The caller's records are replaced
// only at the end, so an early return leaves them as they were.
struct Change {
    std::string code;
    std::optional<DataRecord> previous;
    int inputLine = 0;
};

using Table = std::map<std::string, DataRecord>; // ordered by code, as the files are kept

std::vector<DataRecord> Numbered(const Table& table) {
    std::vector<DataRecord> out;
    for (const auto& [code, record] : table) {
        out.push_back(record);
        out.back().line = static_cast<int>(out.size());
    }
    return out;
}

// What the merge needs to know of the import: its source and how strong that is.
struct Import {
    const std::vector<Source>& sources;
    const std::string& key;
    SourceKind kind;

    SourceKind KindOf(const std::string& sourceKey) const {
        const Source* s = FindSource(sources, sourceKey);
        return s ? s->kind : SourceKind::Unverified;
    }
};

// Enters one text unless the table's own has the better claim. Against a source of a stronger
// kind, a differing text is reported and dropped, and an equal text changes nothing. Against a
// weaker kind, the import's text and source go in either way. Between equal kinds only a differing
// text goes in.
void Put(const Import& import, Table& table, std::map<std::string, Change>& changes,
         const std::string& code, const std::string& text, int inputLine, const char* what,
         std::vector<ImportProblem>& problems) {
    const auto it = table.find(code);
    if (it != table.end()) {
        const SourceKind held = import.KindOf(it->second.source);
        if (IsStronger(held, import.kind) && it->second.text != text) {
            problems.push_back(
                {inputLine, code + ": the " + what + " table holds \"" + it->second.text + "\" (" +
                                std::string(SourceKindName(held)) + "), the text reads \"" + text +
                                "\"; the stronger one is kept"});
            return;
        }
        // A confirmed text keeps the stronger or equal source it already cites.
        if (it->second.text == text && !IsStronger(import.kind, held))
            return;
    }
    // Only the first change to a code is logged, so when the import gives a code twice, undoing
    // still goes back to the record from before the import.
    if (!changes.count(code))
        changes[code] = {code, it == table.end() ? std::nullopt : std::optional(it->second),
                         inputLine};
    table[code] = {code, text, import.key, 0};
}

// The code must have an entry in `changes`, as at() throws without one. Dropping the entry marks
// the code as restored, so the check loop does not revert it again.
void Revert(Table& table, std::map<std::string, Change>& changes, const std::string& code) {
    const auto& change = changes.at(code);
    if (change.previous)
        table[code] = *change.previous;
    else
        table.erase(code);
    changes.erase(code);
}

} // namespace

TableFile ReadTableFile(std::string_view content, const std::string& path,
                        std::vector<DataError>& errors) {
    TableFile table{path, {}, ParseTable(content, path, errors)};
    std::size_t start = 0;
    // The header runs up to the first line that is neither blank nor a comment. A last line
    // without a line break puts `start` one past the content, which ends the loop as well.
    while (start < content.size()) {
        auto end = content.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = content.size();
        const auto line = content.substr(start, end - start);
        if (!line.empty() && line.front() != '#')
            break;
        table.header.emplace_back(line);
        start = end + (content.substr(end, 2) == "\r\n" ? 2 : 1);
    }
    for (; start < content.size();) {
        auto end = content.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = content.size();
        if (content[start] == '#')
            ++table.laterComments;
        start = end + (content.substr(end, 2) == "\r\n" ? 2 : 1);
    }
    // Blank lines between the last header comment and the first record are not kept, so a
    // rewritten file has the records right below that comment.
    while (!table.header.empty() && table.header.back().empty())
        table.header.pop_back();
    return table;
}

std::string FormatTableFile(const TableFile& table) {
    std::string out;
    for (const auto& line : table.header)
        out += line + "\n";
    // The map gives the code order; should two records share a code, the later one is written.
    Table sorted;
    for (const auto& r : table.records)
        sorted[r.code] = r;
    for (const auto& [code, r] : sorted)
        out += code + "\t" + r.text + "\t" + r.source + "\n";
    return out;
}

MergeCounts MergeImported(TableFile& names, TableFile& enterprises,
                          const std::vector<Source>& sources, const std::string& sourceKey,
                          const std::vector<PublishedRecord>& imported,
                          std::vector<ImportProblem>& problems, std::vector<DataError>& errors) {
    MergeCounts counts;
    // The tables are checked before the import touches them, so a fault already there is not
    // blamed on the import. Parse errors the caller left in `errors` stop the merge here too.
    CheckTables(names.records, names.path, enterprises.records, enterprises.path, sources, errors);
    const Source* importSource = FindSource(sources, sourceKey);
    if (!importSource)
        errors.push_back({names.path, 0, "the source " + sourceKey + " is not defined"});
    if (!errors.empty())
        return counts;
    const Import import{sources, sourceKey, importSource->kind};

    Table nameTable, enterpriseTable;
    for (const auto& r : names.records)
        nameTable[r.code] = r;
    for (const auto& r : enterprises.records)
        enterpriseTable[r.code] = r;

    std::map<std::string, Change> nameChanges, enterpriseChanges;
    for (const auto& r : imported) {
        Put(import, nameTable, nameChanges, r.code, r.name, r.line, "names", problems);
        if (!r.enterprises.empty())
            Put(import, enterpriseTable, enterpriseChanges, r.code, r.enterprises, r.line,
                "enterprises", problems);
        else if (enterpriseTable.count(r.code))
            problems.push_back({r.line, r.code + ": the text lists no enterprises; the list in the "
                                                 "enterprises table is kept"});
    }

    // What the check rejects is put back as it was, until the tables pass.
    for (;;) {
        // The errors of one round are looked up in these copies, not in the maps: reverting an
        // added code shortens its map, and the lines of the remaining errors would then point at
        // the wrong records.
        const auto n = Numbered(nameTable);
        const auto e = Numbered(enterpriseTable);
        std::vector<DataError> check;
        CheckTables(n, names.path, e, enterprises.path, sources, check);
        if (check.empty())
            break;
        bool reverted = false;
        for (const auto& error : check) {
            const bool inNames = error.file == names.path;
            const auto& records = inNames ? n : e;
            auto& changes = inNames ? nameChanges : enterpriseChanges;
            const std::string code = records.at(static_cast<std::size_t>(error.line - 1)).code;
            const auto change = changes.find(code);
            // Either the import did not change this record, or an earlier error of the same round
            // has already put it back.
            if (change == changes.end())
                continue;
            problems.push_back(
                {change->second.inputLine, code + ": " + error.message + "; not imported"});
            Revert(inNames ? nameTable : enterpriseTable, changes, code);
            reverted = true;
        }
        // A failing round must undo at least one change, so the loop ends at the latest when none
        // is left. If the check still fails with nothing to undo, its errors go to the caller and
        // the tables stay unmerged.
        if (!reverted) {
            errors.insert(errors.end(), check.begin(), check.end());
            return counts;
        }
    }

    // A code with no earlier record counts as added. With one, the texts decide: a new text is a
    // replacement, while the same text can be in the log only because its source changed, which is
    // a confirmation.
    const auto tally = [](const std::map<std::string, Change>& changes, const Table& table,
                          int& added, int& replaced, int& confirmed) {
        for (const auto& [code, change] : changes)
            ++(!change.previous                               ? added
               : change.previous->text == table.at(code).text ? confirmed
                                                              : replaced);
    };
    tally(nameChanges, nameTable, counts.namesAdded, counts.namesReplaced, counts.namesConfirmed);
    tally(enterpriseChanges, enterpriseTable, counts.enterprisesAdded, counts.enterprisesReplaced,
          counts.enterprisesConfirmed);
    names.records = Numbered(nameTable);
    enterprises.records = Numbered(enterpriseTable);
    return counts;
}

} // namespace okonh::tools
