// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/BranchTree.h"

#include "Collation.h"
#include "okonh/ClassifierTable.h"
#include "okonh/Record.h"
#include "okonh/Text.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

namespace okonh {
namespace {

int ToInt(std::string_view digits) {
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

// Builds in a flat arena first: node addresses must stay put while children are appended.
struct FlatNode {
    std::string caption;
    int value;
    std::vector<std::size_t> children;
};

class Builder {
public:
    void AddTopNode(FlatNode node) { m_roots.push_back(Add(std::move(node))); }

    // The parent is the nearest ancestor by prefix that has a node: 12100 (key 121) hangs under
    // 10000 when there is no 12000. Values are unique in a checked table, so the first node of a
    // value in tree order is the first one added with it, which is what the index keeps.
    void AddBranchNode(std::string_view key, FlatNode node) {
        for (std::size_t len = key.size() - 1; len > 0; --len) {
            const auto parent = m_byValue.find(ToInt(key.substr(0, len)));
            if (parent != m_byValue.end()) {
                const std::size_t index = Add(std::move(node));
                m_nodes[parent->second].children.push_back(index);
                return;
            }
        }
        // Cannot happen with checked data (every first digit has a top-level record); keeping the
        // record as a top-level node loses nothing the user might look for.
        AddTopNode(std::move(node));
    }

    std::vector<BranchNode> Finish(TreeView view) {
        std::vector<BranchNode> roots = Materialize(m_roots);
        if (view == TreeView::ByNames)
            SortByCaption(roots);
        return roots;
    }

    std::size_t Count() const { return m_nodes.size(); }

private:
    std::size_t Add(FlatNode node) {
        m_byValue.emplace(node.value, m_nodes.size());
        m_nodes.push_back(std::move(node));
        return m_nodes.size() - 1;
    }

    std::vector<BranchNode> Materialize(const std::vector<std::size_t>& indices) {
        std::vector<BranchNode> out;
        out.reserve(indices.size());
        for (const std::size_t i : indices) {
            FlatNode& flat = m_nodes[i];
            out.push_back(
                BranchNode{std::move(flat.caption), flat.value, Materialize(flat.children)});
        }
        return out;
    }

    static void SortByCaption(std::vector<BranchNode>& level) {
        std::vector<std::pair<std::string, std::size_t>> keys;
        keys.reserve(level.size());
        for (std::size_t i = 0; i < level.size(); ++i)
            keys.emplace_back(detail::CollationKey(level[i].caption, detail::CaseRule::Respect), i);
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<BranchNode> sorted;
        sorted.reserve(level.size());
        for (const auto& k : keys)
            sorted.push_back(std::move(level[k.second]));
        level = std::move(sorted);
        for (BranchNode& node : level)
            SortByCaption(node.children);
    }

    std::vector<FlatNode> m_nodes;
    std::vector<std::size_t> m_roots;
    std::unordered_map<int, std::size_t> m_byValue;
};

} // namespace

std::string BranchCaption(const std::string& code, const std::string& name, TreeView view) {
    // "ОКОНХ:" in Windows-1251.
    static const std::string kPrefix = " (\xCE\xCA\xCE\xCD\xD5:";
    if (view == TreeView::ByCodes)
        return code + " (" + name + ")";
    return name + kPrefix + code + ")";
}

BranchTree BranchTree::Build(const ClassifierTable& names, TreeView view) {
    Builder builder;
    for (std::size_t i = 0; i < names.Count(); ++i) {
        const std::string_view record = names.At(i);
        const std::string_view code = RecordCode(record);
        // A malformed record has no place in the hierarchy; checked data holds none.
        if (code.empty() || !AllDigits(code))
            continue;
        const std::string_view key = BranchKey(code);
        if (key.empty())
            continue;
        FlatNode node{BranchCaption(std::string(code), std::string(RecordText(record)), view),
                      ToInt(key),
                      {}};
        if (key.size() == 1)
            builder.AddTopNode(std::move(node));
        else
            builder.AddBranchNode(key, std::move(node));
    }
    BranchTree tree;
    tree.m_nodeCount = builder.Count();
    tree.m_roots = builder.Finish(view);
    return tree;
}

} // namespace okonh
