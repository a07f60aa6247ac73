// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Fixture.h"
#include "RandomTables.h"
#include "ScanAgreement.h"
#include "okonh/BranchTree.h"

#include <functional>
#include <gtest/gtest.h>

namespace okonh {
namespace {

using test::MakeTable;
using test::U8;

// Builds classifier trees from small tables and checks their shape, captions and order. A table is
// filled through MakeTable or Add, BranchTree::Build nests its records for one of the two views,
// and the tests read the result through Roots(). Find and ParentOf turn that nesting back into
// parent numbers that can be compared. The table here has gaps between levels and zeros inside
// codes, so that a parent cannot be found just by dropping one digit. The last test leaves
// hand-made tables and compares the tree with other answers on generated ones.
ClassifierTable Hierarchy() {
    return MakeTable({{"10000", "промышленность"},
                      {"12100", "черная металлургия"},
                      {"13100", "химическая промышленность"},
                      {"13101", "внутренний ноль"},
                      {"13110", "горно - химическая"},
                      {"13111", "подгруппа"},
                      {"14100", "машиностроение"},
                      {"14101", "пропуск уровня"},
                      {"20000", "сельское хозяйство"},
                      {"21000", "сельское"},
                      {"21200", "животноводство"},
                      {"21240", "птицеводство"},
                      {"21241", "птицеводство яичное"},
                      {"80000", "снабжение"},
                      {"80100", "внутренний ноль"},
                      {"81000", "заготовки"},
                      {"81100", "заготовки зерна"}});
}

// Searches depth first and returns a pointer into the tree, so the tree must outlive the result.
// *parent is written only on a match, and a match at the top level writes null because above is
// null there. A value that is not found leaves *parent as it was.
const BranchNode* Find(const std::vector<BranchNode>& level, int value, const BranchNode** parent,
                       const BranchNode* above = nullptr) {
    for (const auto& node : level) {
        if (node.value == value) {
            if (parent)
                *parent = above;
            return &node;
        }
        // Passing this node as above makes it the parent reported for a match among its direct
        // children.
        if (const BranchNode* found = Find(node.children, value, parent, &node))
            return found;
    }
    return nullptr;
}

// Gives 0 for a top-level node and -1 for a value the tree lacks, so a lost node cannot pass for a
// root.
int ParentOf(const BranchTree& tree, int value) {
    const BranchNode* parent = nullptr;
    const BranchNode* node = Find(tree.Roots(), value, &parent);
    if (!node)
        return -1;
    return parent ? parent->value : 0;
}

TEST(branch_tree, parent_is_the_nearest_ancestor_with_a_record) {
    const BranchTree tree = BranchTree::Build(Hierarchy(), TreeView::ByCodes);
    // One node for each of the 17 records: the absent 12000 gets no placeholder.
    EXPECT_EQ(tree.NodeCount(), 17u);
    // Node values are codes without their trailing zeros: 21240 is 2124 and 80100 is 801. A parent
    // of 0 means the top level.
    const std::pair<int, int> childParent[] = {
        {121, 1},                                   // no 12000: hangs under 10000
        {13101, 131},                               // the inner zero is a digit, not an empty level
        {1311, 131},   {13111, 1311}, {14101, 141}, // no 14100's child 1410: one level skipped
        {21241, 2124}, {2124, 212},   {212, 21},    {21, 2}, {801, 8},
        {81, 8},       {811, 81},     {1, 0},       {2, 0},  {8, 0}};
    for (const auto& [child, parent] : childParent)
        EXPECT_EQ(ParentOf(tree, child), parent) << child;
}

TEST(branch_tree, captions_per_view) {
    // Nothing between 20000 and 21241 is in the table, so the second record is the first child of
    // the first in both views.
    const auto table =
        MakeTable({{"20000", "сельское хозяйство"}, {"21241", "птицеводство яичное"}});
    const BranchTree byCodes = BranchTree::Build(table, TreeView::ByCodes);
    const BranchTree byNames = BranchTree::Build(table, TreeView::ByNames);
    EXPECT_EQ(U8(byCodes.Roots()[0].children[0].caption), "21241 (птицеводство яичное)");
    EXPECT_EQ(U8(byNames.Roots()[0].children[0].caption), "птицеводство яичное (ОКОНХ:21241)");
    // The view changes the caption only; the value still comes from the code.
    EXPECT_EQ(byNames.Roots()[0].children[0].value, 21241);
}

TEST(branch_tree, by_codes_keeps_table_order) {
    // The three possible orders differ here: as added 9, 1, 5, by name 5, 1, 9, and by code 1, 5,
    // 9, which is the one expected.
    const auto table = MakeTable({{"90000", "я"}, {"10000", "б"}, {"50000", "а"}});
    const BranchTree tree = BranchTree::Build(table, TreeView::ByCodes);
    ASSERT_EQ(tree.Roots().size(), 3u);
    EXPECT_EQ(tree.Roots()[0].value, 1);
    EXPECT_EQ(tree.Roots()[1].value, 5);
    EXPECT_EQ(tree.Roots()[2].value, 9);
}

TEST(branch_tree, by_names_sorts_every_level_in_russian_order) {
    const auto table = MakeTable({{"10000", "промышленность"},
                                  {"11000", "Электроэнергетика"},
                                  {"12000", "ёлочные игрушки"},
                                  {"13000", "Ёлочные игрушки"},
                                  {"14000", "азот"},
                                  {"15000", "Азот"},
                                  {"16000", "яблоки"},
                                  {"90000", "жилищно - коммунальное хозяйство"},
                                  {"20000", "сельское хозяйство"}});
    const BranchTree tree = BranchTree::Build(table, TreeView::ByNames);
    ASSERT_EQ(tree.Roots().size(), 3u);
    // By name the roots are жилищно, промышленность, сельское, hence 9, 1, 2 where the codes would
    // give 1, 2, 9.
    EXPECT_EQ(tree.Roots()[0].value, 9);
    EXPECT_EQ(tree.Roots()[1].value, 1);
    EXPECT_EQ(tree.Roots()[2].value, 2);
    std::vector<std::string> captions;
    for (const auto& child : tree.Roots()[1].children)
        captions.push_back(U8(child.caption).substr(0, U8(child.caption).find(" (")));
    // Lower case before upper case, ё with е, as Russian dictionaries order them.
    const std::vector<std::string> expected = {
        "азот", "Азот", "ёлочные игрушки", "Ёлочные игрушки", "Электроэнергетика", "яблоки"};
    EXPECT_EQ(captions, expected);
}

// Only 10000 may leave a node: 00000 has no digits left once its zeros are dropped, 1x000 holds a
// letter, and the third record has neither a numeric code nor a tab.
TEST(branch_tree, skips_malformed_and_keyless_records) {
    ClassifierTable table;
    table.Add("00000\tzero\t");
    table.Add("1x000\tbad\t");
    table.Add("short");
    table.Add("10000\tok\t");
    const BranchTree tree = BranchTree::Build(table, TreeView::ByCodes);
    ASSERT_EQ(tree.NodeCount(), 1u);
    EXPECT_EQ(tree.Roots()[0].value, 1);
}

TEST(branch_tree, orphan_key_becomes_a_top_level_node) {
    const auto table = MakeTable({{"10000", "a"}, {"21241", "b"}});
    const BranchTree tree = BranchTree::Build(table, TreeView::ByCodes);
    // None of 20000, 21000, 21200 or 21240 is held, and 10000 belongs to another branch, so 21241
    // keeps its full value at the top level.
    ASSERT_EQ(tree.Roots().size(), 2u);
    EXPECT_EQ(tree.Roots()[1].value, 21241);
}

// What --tree prints against the window's walk and the per-code answers, on made-up tables of
// every shape the data check accepts.
TEST(branch_tree, is_the_walk_and_holds_the_per_code_parents_on_random_tables) {
    // The trace names the seed, so a failing pair of tables can be made again.
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("test::MakeRandomTables(" + std::to_string(seed) + ")");
        const test::RandomTables made = test::MakeRandomTables(seed);
        // Stops the whole test at the first table with faults, since a disagreement on such a
        // table would say nothing about the tree.
        ASSERT_EQ(test::CheckFaults(made), "");
        const ClassifierTable names = test::TableOf(made.names);
        const ClassifierTable enterprises = test::TableOf(made.enterprises);
        const RecordKinds nameKinds = test::KindsOf(made.names);
        const RecordKinds enterpriseKinds = test::KindsOf(made.enterprises);
        // The indexes are handed over by address below, so they have to live until the comparison
        // returns.
        const CodeIndex nameIndex(names), enterpriseIndex(enterprises);
        const std::string disagreement = test::TreeDisagreement(
            names, {names, enterprises, nameKinds, enterpriseKinds, &nameIndex, &enterpriseIndex});
        EXPECT_TRUE(disagreement.empty()) << disagreement;
    }
}

} // namespace
} // namespace okonh
