// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

// The command line answers through an index by code where the window scans its tables. These
// compare the two on any tables: each returns the first disagreement in words (UTF-8), or an
// empty string when there is none.

#include "okonh/BranchTree.h"
#include "okonh/ClassifierTable.h"
#include "okonh/CodeAnswer.h"
#include "okonh/CodeIndex.h"
#include "okonh/DataCheck.h"
#include "okonh/Encoding.h"
#include "okonh/Record.h"
#include "okonh/Source.h"
#include "okonh/Text.h"
#include "okonh/utils.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace okonh::test {

inline ClassifierTable TableOf(const std::vector<DataRecord>& records) {
    ClassifierTable table;
    for (const DataRecord& r : records)
        table.Add(CompiledRecordText(r));
    return table;
}

// Kinds of source spread over the records, so that an answer that took another record's kind
// shows.
inline RecordKinds KindsOf(const std::vector<DataRecord>& records) {
    RecordKinds kinds;
    for (std::size_t i = 0; i < records.size(); ++i)
        kinds.Set(records[i].code, kSourceKinds[i % std::size(kSourceKinds)]);
    return kinds;
}

// Every key a query can give the look-up: none, and every run of one to five digits.
inline const std::vector<std::string>& EveryKey() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> all = {""};
        for (std::size_t digits = 1, count = 10; digits <= 5; ++digits, count *= 10)
            for (std::size_t n = 0; n < count; ++n) {
                std::string key = std::to_string(n);
                all.push_back(std::string(digits - key.size(), '0') + key);
            }
        return all;
    }();
    return keys;
}

// The keys about the tables' codes: each code, each with one digit changed (to every other digit,
// or, not `everyDigit`, to the two beside it), its beginnings, and each with a digit more.
inline std::vector<std::string>
KeysNear(const ClassifierTable& names, const ClassifierTable& enterprises, bool everyDigit = true) {
    std::vector<std::string> keys = {"", "0", "00000", "99999"};
    for (const ClassifierTable* table : {&names, &enterprises})
        for (std::size_t i = 0; i < table->Count(); ++i) {
            const std::string code(RecordCode(table->At(i)));
            keys.push_back(code);
            keys.push_back(code + "0");
            for (std::size_t at = 0; at < code.size(); ++at) {
                keys.push_back(code.substr(0, at));
                for (int by = 1; by <= 9; ++by) {
                    if (!everyDigit && by != 1 && by != 9)
                        continue;
                    std::string near = code;
                    near[at] = static_cast<char>('0' + (code[at] - '0' + by) % 10);
                    keys.push_back(near);
                }
            }
        }
    return keys;
}

// The record the window's scan takes for a five-digit code: the first in table order that holds
// the code, if it is that record's own. Its place in the table, so the very record is compared.
inline const char* ScannedRecord(const ClassifierTable& table, std::string_view code) {
    const std::size_t i = table.FindFirstContaining(code);
    if (i == ClassifierTable::npos || RecordCode(table.At(i)) != code)
        return nullptr;
    return table.At(i).data();
}

namespace detail {

inline std::string Shown(const std::optional<std::string>& text) {
    return text ? "\"" + Cp1251ToUtf8(*text) + "\"" : "none";
}
inline std::string Shown(const std::optional<SourceKind>& kind) {
    return kind ? std::string(SourceKindName(*kind)) : "none";
}
inline std::string Shown(const std::vector<CodeParent>& parents) {
    std::string shown = "[";
    for (const CodeParent& p : parents)
        shown += (shown.size() > 1 ? ", " : "") + p.code + " \"" + Cp1251ToUtf8(p.name) + "\"";
    return shown + "]";
}

template <class T> std::string Differs(const char* what, const T& indexed, const T& scanned) {
    if (indexed == scanned)
        return {};
    return std::string(what) + ": by the index " + Shown(indexed) + ", by a scan " + Shown(scanned);
}

} // namespace detail

// What differs between two answers for one key, the first through the indexes.
inline std::string AnswerDifference(const CodeAnswer& indexed, const CodeAnswer& scanned) {
    using detail::Differs;
    const auto number = [](auto value) { return std::to_string(static_cast<int>(value)); };
    if (indexed.key != scanned.key || indexed.code != scanned.code)
        return "code: by the index " + indexed.code + ", by a scan " + scanned.code;
    if (indexed.status != scanned.status || indexed.impossibility != scanned.impossibility)
        return "status: by the index " + number(indexed.status) + ", by a scan " +
               number(scanned.status);
    if (indexed.level != scanned.level)
        return "level: by the index " + number(indexed.level.value_or(CodeLevel::Branch)) +
               ", by a scan " + number(scanned.level.value_or(CodeLevel::Branch));
    for (std::string d :
         {Differs("name", indexed.name, scanned.name),
          Differs("kind of the name", indexed.nameKind, scanned.nameKind),
          Differs("list", indexed.enterprises, scanned.enterprises),
          Differs("kind of the list", indexed.enterprisesKind, scanned.enterprisesKind)})
        if (!d.empty())
            return d;
    const auto same = [](const CodeParent& a, const CodeParent& b) {
        return a.code == b.code && a.name == b.name;
    };
    if (indexed.parents.size() != scanned.parents.size() ||
        !std::equal(indexed.parents.begin(), indexed.parents.end(), scanned.parents.begin(), same))
        return "parents: by the index " + detail::Shown(indexed.parents) + ", by a scan " +
               detail::Shown(scanned.parents);
    return {};
}

// For every key of `keys`: the index finds the record the scan finds in each table, the
// per-code answer through the indexes equals the one by scans, and its name and list are what
// the window's look-up gives for the key typed alone. Also every record is found by its code.
inline std::string PerCodeDisagreement(const ClassifierTable& names,
                                       const ClassifierTable& enterprises,
                                       const RecordKinds& nameKinds,
                                       const RecordKinds& enterpriseKinds,
                                       const std::vector<std::string>& keys) {
    const CodeIndex nameIndex(names), enterpriseIndex(enterprises);
    const CodeTables scanned{names, enterprises, nameKinds, enterpriseKinds};
    const CodeTables indexed{names,           enterprises, nameKinds,
                             enterpriseKinds, &nameIndex,  &enterpriseIndex};
    const std::pair<const ClassifierTable*, const CodeIndex*> tables[] = {
        {&names, &nameIndex}, {&enterprises, &enterpriseIndex}};
    for (const auto& [table, index] : tables)
        for (std::size_t i = 0; i < table->Count(); ++i) {
            const std::string_view code = RecordCode(table->At(i));
            const auto found = index->Find(code);
            if (!found || found->data() != table->At(i).data())
                return "the index does not find the record of " + std::string(code);
        }
    for (const std::string& key : keys) {
        const std::string said = "key \"" + key + "\": ";
        if (key.size() == 5)
            for (const auto& [table, index] : tables) {
                const auto found = index->Find(key);
                if ((found ? found->data() : nullptr) != ScannedRecord(*table, key))
                    return said + "the index and a scan take different records";
            }
        const CodeAnswer answer = AnswerCode(key, indexed);
        if (const std::string d = AnswerDifference(answer, AnswerCode(key, scanned)); !d.empty())
            return said + d;
        if (answer.name.value_or("") != FindByCodes(key, names) ||
            answer.enterprises.value_or("") != FindByCodes(key, enterprises))
            return said + "the window's look-up gives another name or list";
    }
    return {};
}

namespace detail {

// The tree as the window's build makes it: for each record, in table order, the nodes built so
// far are walked in tree order for the first one whose value is the key's beginning, the
// longest first.
struct WalkedTree {
    struct Node {
        std::string code, name;
        int value = 0;
        std::vector<std::size_t> children;
    };
    std::vector<Node> nodes;
    std::vector<std::size_t> roots;

    std::size_t FirstWithValue(int value) const {
        std::vector<std::size_t> stack(roots.rbegin(), roots.rend());
        while (!stack.empty()) {
            const std::size_t i = stack.back();
            stack.pop_back();
            if (nodes[i].value == value)
                return i;
            stack.insert(stack.end(), nodes[i].children.rbegin(), nodes[i].children.rend());
        }
        return nodes.size();
    }

    explicit WalkedTree(const ClassifierTable& names) {
        for (std::size_t i = 0; i < names.Count(); ++i) {
            const std::string_view code = RecordCode(names.At(i));
            const std::string_view key = BranchKey(code);
            if (code.empty() || !AllDigits(code) || key.empty())
                continue;
            nodes.push_back({std::string(code),
                             std::string(RecordText(names.At(i))),
                             std::stoi(std::string(key)),
                             {}});
            std::size_t parent = nodes.size();
            for (std::size_t len = key.size() - 1; len > 0 && parent == nodes.size(); --len)
                parent = FirstWithValue(std::stoi(std::string(key.substr(0, len))));
            if (parent == nodes.size())
                roots.push_back(nodes.size() - 1);
            else
                nodes[parent].children.push_back(nodes.size() - 1);
        }
    }
};

inline std::string CompareLevel(const WalkedTree& walked, const std::vector<std::size_t>& expected,
                                const std::vector<BranchNode>& built, TreeView view,
                                const std::string& where) {
    if (built.size() != expected.size())
        return where + ": " + std::to_string(built.size()) + " branches, a walk finds " +
               std::to_string(expected.size());
    for (std::size_t i = 0; i < built.size(); ++i) {
        // By names the siblings are sorted by caption; by codes they keep the walk's order.
        std::size_t at = i;
        if (view == TreeView::ByNames) {
            at = 0;
            while (at < expected.size() && walked.nodes[expected[at]].value != built[i].value)
                ++at;
            if (at == expected.size())
                return where + ": branch " + std::to_string(built[i].value) +
                       " is not there in a walk";
        }
        const WalkedTree::Node& node = walked.nodes[expected[at]];
        if (built[i].value != node.value ||
            built[i].caption != BranchCaption(node.code, node.name, view))
            return where + ": \"" + Cp1251ToUtf8(built[i].caption) + "\" where a walk has \"" +
                   Cp1251ToUtf8(BranchCaption(node.code, node.name, view)) + "\"";
        if (auto d = CompareLevel(walked, node.children, built[i].children, view, node.code);
            !d.empty())
            return d;
    }
    return {};
}

inline bool InTwoDigitBranch(std::string_view code) {
    return (code[0] == '8' || code[0] == '9') && code[1] != '0';
}

inline std::string CompareParents(const WalkedTree& walked, std::size_t node,
                                  std::vector<CodeParent>& above, const CodeTables& tables) {
    const WalkedTree::Node& n = walked.nodes[node];
    // A branch of two digits hangs under 80000 or 90000 in the tree, but the per-code answer
    // gives it and what lies under it no parent above it.
    std::vector<CodeParent> expected = above;
    if (!expected.empty() && InTwoDigitBranch(n.code) &&
        expected.front().code == n.code.substr(0, 1) + "0000")
        expected.erase(expected.begin());
    const CodeAnswer answer = AnswerCode(n.code, tables);
    if (answer.name != n.name)
        return n.code + ": the per-code name is not the tree's";
    const auto same = [](const CodeParent& a, const CodeParent& b) {
        return a.code == b.code && a.name == b.name;
    };
    if (answer.parents.size() != expected.size() ||
        !std::equal(expected.begin(), expected.end(), answer.parents.begin(), same))
        return n.code + ": the per-code parents " + Shown(answer.parents) + ", in the tree " +
               Shown(expected);
    above.push_back({n.code, n.name});
    for (const std::size_t child : n.children)
        if (auto d = CompareParents(walked, child, above, tables); !d.empty())
            return d;
    above.pop_back();
    return {};
}

} // namespace detail

// The tree of `names` in both views against the walk of the window's build (every branch under
// the same parent, with the same caption, by codes in the same order), and each branch's parents
// in it against those the per-code answer through `tables` gives.
inline std::string TreeDisagreement(const ClassifierTable& names, const CodeTables& tables) {
    const detail::WalkedTree walked(names);
    for (const TreeView view : {TreeView::ByCodes, TreeView::ByNames}) {
        const BranchTree tree = BranchTree::Build(names, view);
        if (tree.NodeCount() != walked.nodes.size())
            return std::to_string(tree.NodeCount()) + " branches in the tree, a walk finds " +
                   std::to_string(walked.nodes.size());
        if (auto d = detail::CompareLevel(walked, walked.roots, tree.Roots(), view, "the top");
            !d.empty())
            return (view == TreeView::ByCodes ? "by codes, " : "by names, ") + d;
    }
    std::vector<CodeParent> above;
    for (const std::size_t root : walked.roots)
        if (auto d = detail::CompareParents(walked, root, above, tables); !d.empty())
            return d;
    return {};
}

} // namespace okonh::test
