// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Checks.h"
#include "LineCount.h"
#include "okonh/BranchTree.h"
#include "okonh/ClassifierTable.h"
#include "okonh/CodeIndex.h"
#include "okonh/DataCheck.h"
#include "okonh/Encoding.h"
#include "okonh/Record.h"
#include "okonh/utils.h"

#include <string>
#include <vector>

namespace okonh::fuzz {
namespace {

// Splits one input into four data files, parses and checks them, and then tests the checker
// itself. Each error it reports must point at a real line of a known file, and data it accepts
// must keep what the rest of the program relies on: codes that are found, a tree that holds every
// branch, sources that are defined. Sources, tables and introduction collect errors in separate
// lists, so a fault in one does not stop the others' promises from being tested.
std::string CheckPlaces(const std::vector<DataError>& errors,
                        const std::vector<std::string_view>& files,
                        const std::vector<std::string>& fileNames) {
    for (const auto& e : errors) {
        // The position in fileNames is used for files too, so both must list the files in the same
        // order and be of the same size.
        std::size_t f = 0;
        while (f < fileNames.size() && fileNames[f] != e.file)
            ++f;
        if (f == fileNames.size())
            return "an error names an unknown file: " + FormatError(e);
        if (e.line < 1 || e.line > LineCount(files[f]))
            return "an error names a line outside its file: " + FormatError(e);
        if (e.message.empty())
            return "an error without a message: " + FormatError(e);
    }
    return {};
}

// Counts the nodes of a level and of everything below it; an empty level ends the recursion.
std::size_t CountNodes(const std::vector<BranchNode>& level) {
    std::size_t n = level.size();
    for (const auto& node : level)
        n += CountNodes(node.children);
    return n;
}

// The index by code finds what a scan finds, on every five-digit key: what it finds has that
// code and is the record a scan takes first, and it finds every record. A key it does not find
// the scan cannot give either, as the scan takes only a record of that very code.
std::string CheckIndex(const ClassifierTable& table, const char* what) {
    const CodeIndex index(table);
    std::size_t found = 0;
    std::string key = "00000";
    for (int n = 0; n < 100000; ++n) {
        // Writes n from its last digit backwards with leading zeros: 1203 becomes "01203".
        for (int i = 4, v = n; i >= 0; --i, v /= 10)
            key[static_cast<std::size_t>(i)] = static_cast<char>('0' + v % 10);
        const auto record = index.Find(key);
        if (!record)
            continue;
        ++found;
        const std::size_t scanned = table.FindFirstContaining(key);
        // The data pointers are compared, not the texts: both ways must lead to the very same
        // record in the table's storage.
        if (RecordCode(*record) != key || scanned == ClassifierTable::npos ||
            table.At(scanned).data() != record->data())
            return std::string(what) + ": the index and a scan disagree on " + key;
    }
    // Each key adds at most one to found, so the totals agree only when every record was reached
    // by a key of its own.
    if (found != table.Count())
        return std::string(what) + ": the index misses an accepted record";
    return {};
}

// What passing the check promises: each record is found by its own code, and the tree builds.
std::string CheckAccepted(const std::vector<DataRecord>& records, const char* what, bool names) {
    ClassifierTable table;
    for (const auto& r : records)
        table.Add(CompiledRecordText(r));
    // Comes before the look-ups, which would otherwise be judged on a table with fewer records
    // than were accepted.
    if (table.Count() != records.size())
        return std::string(what) + ": accepted records collapsed in the table";
    if (auto failed = CheckIndex(table, what); !failed.empty())
        return failed;
    for (const auto& r : records) {
        const std::string answer = FindByCodes(r.code, table);
        // The table answers in Windows-1251 with the code cut off, while r.text is UTF-8, hence
        // the conversion; the answer is turned back only for the message.
        if (answer != Utf8ToCp1251(r.text))
            return std::string(what) + ": code " + r.code + " gave \"" + Cp1251ToUtf8(answer) +
                   "\"";
    }
    if (names) {
        std::size_t topLevel = 0;
        // Adds one for a code such as "10000" and nothing for "11000".
        for (const auto& r : records)
            topLevel += r.code.substr(1) == "0000";
        // The two views may order branches differently, but neither may lose one or add a root.
        for (const TreeView view : {TreeView::ByCodes, TreeView::ByNames}) {
            const BranchTree tree = BranchTree::Build(table, view);
            if (CountNodes(tree.Roots()) != records.size())
                return std::string(what) + ": the tree does not hold every accepted branch";
            // No accepted branch is left without its top-level branch.
            if (tree.Roots().size() != topLevel)
                return std::string(what) + ": a branch hangs at the top level without being one";
        }
    }
    return {};
}

// Every kind of enterprise belongs to a named branch below the top level.
std::string CheckEnterprisesHaveBranches(const std::vector<DataRecord>& names,
                                         const std::vector<DataRecord>& enterprises) {
    ClassifierTable table;
    for (const auto& r : names)
        table.Add(CompiledRecordText(r));
    for (const auto& r : enterprises) {
        if (r.code.substr(1) == "0000")
            return "enterprises: accepted for the top-level branch " + r.code;
        // An empty answer means no record of that code was found, or one without a name.
        if (FindByCodes(r.code, table).empty())
            return "enterprises: code " + r.code + " has no name";
    }
    return {};
}

} // namespace

std::string CheckDataFiles(std::string_view input) {
    std::vector<std::string_view> files;
    // Takes four parts at most: the fourth ends at the next form feed, and whatever follows is
    // ignored.
    for (std::size_t start = 0;;) {
        const std::size_t end = input.find('\f', start);
        files.push_back(input.substr(start, end == input.npos ? input.npos : end - start));
        if (end == input.npos || files.size() == 4)
            break;
        start = end + 1;
    }
    // An input with fewer form feeds leaves the remaining files as empty views, so the indexes
    // below stay valid.
    files.resize(4);
    const std::vector<std::string> fileNames = {"names.tsv", "enterprises.tsv", "introduction.txt",
                                                "sources.tsv"};

    // Sources are parsed first because the checks of the tables and of the introduction both take
    // them.
    std::vector<DataError> sourceErrors;
    const auto sources = ParseSources(files[3], fileNames[3], sourceErrors);
    CheckSources(sources, fileNames[3], sourceErrors);
    std::vector<DataError> tableErrors;
    const auto names = ParseTable(files[0], fileNames[0], tableErrors);
    const auto enterprises = ParseTable(files[1], fileNames[1], tableErrors);
    CheckTables(names, fileNames[0], enterprises, fileNames[1], sources, tableErrors);
    std::vector<DataError> introErrors;
    const auto intro = ParseIntroduction(files[2], fileNames[2], introErrors);
    CheckIntroduction(intro, fileNames[2], sources, introErrors);

    // Places are tested whether or not the data was accepted; the tests after this look only at
    // data without errors.
    for (const auto* errors : {&sourceErrors, &tableErrors, &introErrors})
        if (auto failed = CheckPlaces(*errors, files, fileNames); !failed.empty())
            return failed;
    // What the check accepts names a defined source, of a kind a shipped file may hold.
    if (sourceErrors.empty())
        for (const auto& s : sources)
            if (s.kind == SourceKind::Imported || FindSource(sources, s.key) != &s)
                return "sources: accepted an imported kind or a repeated key " + s.key;
    if (tableErrors.empty())
        for (const auto* records : {&names, &enterprises})
            for (const auto& r : *records)
                if (!FindSource(sources, r.source))
                    return "accepted a record citing the undefined source " + r.source;
    if (tableErrors.empty()) {
        if (auto failed = CheckAccepted(names, "names", true); !failed.empty())
            return failed;
        // No tree is asked for here, as only the names form one.
        if (auto failed = CheckAccepted(enterprises, "enterprises", false); !failed.empty())
            return failed;
        // Runs after the names have passed, so a missing name here is the fault of the
        // enterprises' check and not of the look-up.
        if (auto failed = CheckEnterprisesHaveBranches(names, enterprises); !failed.empty())
            return failed;
    }
    if (introErrors.empty()) {
        for (const auto& line : intro) {
            if (!FindSource(sources, line.source))
                return "accepted an introduction line citing the undefined source " + line.source;
            // A character that Windows-1251 lacks would be replaced on the way there, and the text
            // would come back different.
            if (Cp1251ToUtf8(Utf8ToCp1251(line.text)) != line.text)
                return "an accepted introduction line does not survive Windows-1251";
        }
    }
    return {};
}

} // namespace okonh::fuzz
