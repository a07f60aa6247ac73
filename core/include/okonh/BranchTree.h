// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace okonh {

class ClassifierTable;

enum class TreeView { ByCodes, ByNames };

// One node of the branch tree; captions are Windows-1251 like the records they come from.
struct BranchNode {
    std::string caption;
    int value = 0; // the branch key read as a decimal number
    std::vector<BranchNode> children;
};

// The whole hierarchy of a names table, built afresh for one view.
class BranchTree {
public:
    static BranchTree Build(const ClassifierTable& names, TreeView view);

    const std::vector<BranchNode>& Roots() const { return m_roots; }
    std::size_t NodeCount() const { return m_nodeCount; }

private:
    std::vector<BranchNode> m_roots;
    std::size_t m_nodeCount = 0;
};

// Caption of a record in a view: "21241 (name)" or "name (ОКОНХ:21241)", Windows-1251.
std::string BranchCaption(const std::string& code, const std::string& name, TreeView view);

} // namespace okonh
