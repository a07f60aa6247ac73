// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Checks.h"
#include "DataCheck.h"
#include "LineCount.h"
#include "okonh/BranchTree.h"
#include "okonh/ClassifierTable.h"
#include "okonh/Encoding.h"
#include "okonh/utils.h"

#include <string>
#include <vector>

namespace okonh::fuzz {
namespace {

using tools::DataError;
using tools::DataRecord;

std::string CheckPlaces(const std::vector<DataError>& errors,
                        const std::vector<std::string_view>& files,
                        const std::vector<std::string>& fileNames) {
    for (const auto& e : errors) {
        std::size_t f = 0;
        while (f < fileNames.size() && fileNames[f] != e.file)
            ++f;
        if (f == fileNames.size())
            return "an error names an unknown file: " + tools::FormatError(e);
        if (e.line < 1 || e.line > LineCount(files[f]))
            return "an error names a line outside its file: " + tools::FormatError(e);
        if (e.message.empty())
            return "an error without a message: " + tools::FormatError(e);
    }
    return {};
}

std::size_t CountNodes(const std::vector<BranchNode>& level) {
    std::size_t n = level.size();
    for (const auto& node : level)
        n += CountNodes(node.children);
    return n;
}

// What passing the check promises: each record is found by its own code, and the tree builds.
std::string CheckAccepted(const std::vector<DataRecord>& records, const char* what, bool names) {
    ClassifierTable table;
    for (const auto& r : records)
        table.Add(tools::CompiledRecordText(r));
    if (table.Count() != records.size())
        return std::string(what) + ": accepted records collapsed in the table";
    for (const auto& r : records) {
        const std::string answer = FindByCodes(r.code, table);
        if (answer != Utf8ToCp1251(r.text))
            return std::string(what) + ": code " + r.code + " gave \"" + Cp1251ToUtf8(answer) +
                   "\"";
    }
    if (names) {
        std::size_t topLevel = 0;
        for (const auto& r : records)
            topLevel += r.code.substr(1) == "0000";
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
        table.Add(tools::CompiledRecordText(r));
    for (const auto& r : enterprises) {
        if (r.code.substr(1) == "0000")
            return "enterprises: accepted for the top-level branch " + r.code;
        if (FindByCodes(r.code, table).empty())
            return "enterprises: code " + r.code + " has no name";
    }
    return {};
}

} // namespace

std::string CheckDataFiles(std::string_view input) {
    std::vector<std::string_view> files;
    for (std::size_t start = 0;;) {
        const std::size_t end = input.find('\f', start);
        files.push_back(input.substr(start, end == input.npos ? input.npos : end - start));
        if (end == input.npos || files.size() == 3)
            break;
        start = end + 1;
    }
    files.resize(3);
    const std::vector<std::string> fileNames = {"names.tsv", "enterprises.tsv", "introduction.txt"};

    std::vector<DataError> tableErrors;
    const auto names = tools::ParseTable(files[0], fileNames[0], tableErrors);
    const auto enterprises = tools::ParseTable(files[1], fileNames[1], tableErrors);
    tools::CheckTables(names, fileNames[0], enterprises, fileNames[1], tableErrors);
    std::vector<DataError> introErrors;
    const auto intro = tools::ParseIntroduction(files[2], fileNames[2], introErrors);
    tools::CheckIntroduction(intro, fileNames[2], introErrors);

    if (auto failed = CheckPlaces(tableErrors, files, fileNames); !failed.empty())
        return failed;
    if (auto failed = CheckPlaces(introErrors, files, fileNames); !failed.empty())
        return failed;
    if (tableErrors.empty()) {
        if (auto failed = CheckAccepted(names, "names", true); !failed.empty())
            return failed;
        if (auto failed = CheckAccepted(enterprises, "enterprises", false); !failed.empty())
            return failed;
        if (auto failed = CheckEnterprisesHaveBranches(names, enterprises); !failed.empty())
            return failed;
    }
    if (introErrors.empty()) {
        for (const auto& line : intro) {
            if (Cp1251ToUtf8(Utf8ToCp1251(line.text)) != line.text)
                return "an accepted introduction line does not survive Windows-1251";
        }
    }
    return {};
}

} // namespace okonh::fuzz
