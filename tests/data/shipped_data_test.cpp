// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// Checks on the classifier compiled into the program, not on fixtures.
#include "okonh/BranchTree.h"
#include "okonh/Classifier.h"
#include "okonh/DataReport.h"
#include "okonh/Encoding.h"
#include "okonh/Record.h"
#include "okonh/utils.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace okonh {
namespace {

// Holds the classifier compiled into the program to the rules that its lookup, branch tree, data
// report and introduction depend on. Data() loads the two tables once, on first use, and the tests
// share them without changing them; other tests read the compiled records and lines directly and
// compare them with what was loaded. Some tests skip with a reason while a record or introduction
// line they need is absent, whereas the checks of layout, order and sources run on whatever is
// there. Classifier text is in Windows-1251, so U8 turns it into UTF-8 for comparing with the
// literals here and for failure messages.
struct Shipped {
    ClassifierTable names;
    ClassifierTable enterprises;
    Shipped() {
        LoadNames(names);
        LoadEnterprises(enterprises);
    }
};

const Shipped& Data() {
    static const Shipped data;
    return data;
}

// Compares whole codes, unlike FindByCodes, where the query 1 is answered by the record of 10000.
bool Has(const ClassifierTable& table, std::string_view code) {
    for (std::size_t i = 0; i < table.Count(); ++i)
        if (RecordCode(table.At(i)) == code)
            return true;
    return false;
}

// The codes of `codes` that the names table does not hold yet, for a skip's reason.
std::string MissingNames(std::initializer_list<const char*> codes) {
    // Stays empty when each code has its record, which callers take as leave to go on; two gaps
    // give text such as 21200, 21240.
    std::string missing;
    for (const char* code : codes)
        if (!Has(Data().names, code))
            missing += std::string(missing.empty() ? "" : ", ") + code;
    return missing;
}

std::string U8(std::string_view cp1251) {
    return Cp1251ToUtf8(cp1251);
}

// --- answers that depend on the data ---------------------------------------------------------

struct Answer {
    const char* name;
    bool enterprises; // which table is asked
    const char* query;
    const char* code; // the record the answer needs
    const char* expected;
};

class shipped_answer : public testing::TestWithParam<Answer> {};

TEST_P(shipped_answer, as_the_classifier_gives_it) {
    const auto& p = GetParam();
    const auto& table = p.enterprises ? Data().enterprises : Data().names;
    // A record not yet in the table skips the row; a record with the wrong text still fails.
    if (!Has(table, p.code))
        GTEST_SKIP() << "no record for " << p.code << " in the "
                     << (p.enterprises ? "enterprises" : "names") << " table yet";
    EXPECT_EQ(U8(FindByCodes(Utf8ToCp1251(p.query), table)), p.expected);
}

// The row for 1 shows a short code standing for the one filled up with zeros, 10000, and not for
// each code that begins with 1.
INSTANTIATE_TEST_SUITE_P(
    examples, shipped_answer,
    testing::Values(
        Answer{"names_21241", false, "21241", "21241", "птицеводство яичное"},
        Answer{"enterprises_21241", true, "21241", "21241", "производство яиц"},
        Answer{"enterprises_71260", true, "71260", "71260", "колхозные рынки"},
        Answer{"partial_code_1", false, "1", "10000", "промышленность"},
        Answer{"top_10000", false, "10000", "10000", "промышленность"},
        Answer{"top_20000", false, "20000", "20000", "сельское хозяйство"},
        Answer{"top_30000", false, "30000", "30000", "лесное хозяйство"},
        Answer{"top_50000", false, "50000", "50000", "транспорт и связь"},
        Answer{"top_60000", false, "60000", "60000", "строительство"},
        Answer{"top_70000", false, "70000", "70000", "торговля и общественное питание"},
        Answer{"top_80000", false, "80000", "80000", "материально - техническое снабжение и сбыт"},
        Answer{"top_90000", false, "90000", "90000", "жилищно - коммунальное хозяйство"}),
    [](const auto& info) { return info.param.name; });

TEST(shipped_answer, search_of_21241_and_1_reads_both_tables) {
    // The answers follow the order of the query, not of the codes, and are joined by a comma and a
    // blank.
    EXPECT_EQ(U8(FindByCodes("21241, 1", Data().names)), "птицеводство яичное, промышленность");
    // Here 1 stands for 10000, which has no list, so it adds neither text nor a comma.
    EXPECT_EQ(U8(FindByCodes("21241, 1", Data().enterprises)), "производство яиц");
}

TEST(shipped_answer, absent_codes_answer_nothing) {
    // 10000 and 21240 have names but no list of enterprises; no branch begins with 4.
    for (const char* query : {"1", "10000", "2124", "40000", "4"})
        EXPECT_EQ(FindByCodes(query, Data().enterprises), "") << query;
    EXPECT_EQ(FindByCodes("40000", Data().names), "");
}

// --- the branch tree -------------------------------------------------------------------------

// Values from the root down to the node with `value`; empty when it is not in the tree.
bool PathTo(const std::vector<BranchNode>& nodes, int value, std::vector<int>& path) {
    for (const auto& node : nodes) {
        // The node joins the path before its children are searched and leaves it if neither it nor
        // they match. On success the path holds just the ancestors and the node; after a failed
        // search it is as it was before.
        path.push_back(node.value);
        if (node.value == value || PathTo(node.children, value, path))
            return true;
        path.pop_back();
    }
    return false;
}

// The number a tree node carries for a code: BranchKey drops the closing zeros, so 21240 gives
// 2124 and 10000 gives 1.
int KeyValue(const char* code) {
    return std::stoi(std::string(BranchKey(code)));
}

TEST(shipped_tree, top_level_holds_the_eight_branches_in_code_order) {
    const auto tree = BranchTree::Build(Data().names, TreeView::ByCodes);
    std::vector<int> roots;
    for (const auto& node : tree.Roots())
        roots.push_back(node.value);
    EXPECT_EQ(roots, (std::vector<int>{1, 2, 3, 5, 6, 7, 8, 9}));
    // A record lost while building, or a node added for a parent without a record, would change
    // the count.
    EXPECT_EQ(tree.NodeCount(), Data().names.Count());
}

TEST(shipped_tree, parent_chain_of_21241) {
    if (const auto missing = MissingNames({"21000", "21200", "21240", "21241"}); !missing.empty())
        GTEST_SKIP() << "no names record yet for " << missing;
    std::vector<int> path;
    // The tree is a temporary that lives until this statement ends, which is enough because the
    // path holds copies of the numbers.
    ASSERT_TRUE(PathTo(BranchTree::Build(Data().names, TreeView::ByCodes).Roots(), 21241, path));
    EXPECT_EQ(path, (std::vector<int>{2, 21, 212, 2124, 21241}));
}

struct Parent {
    const char* child;
    const char* parent;
};

class shipped_parent : public testing::TestWithParam<Parent> {};

TEST_P(shipped_parent, is_the_nearest_ancestor_with_a_record) {
    const auto& p = GetParam();
    if (const auto missing = MissingNames({p.child, p.parent}); !missing.empty())
        GTEST_SKIP() << "no names record yet for " << missing;
    std::vector<int> path;
    ASSERT_TRUE(PathTo(BranchTree::Build(Data().names, TreeView::ByCodes).Roots(),
                       KeyValue(p.child), path));
    // A path of one would mean that the child is a root, and size() - 2 would then wrap round to a
    // huge index.
    ASSERT_GE(path.size(), 2u);
    EXPECT_EQ(path[path.size() - 2], KeyValue(p.parent));
}

// The pairs cover a parent one digit up, such as 13111 under 13110, and parents further off. 12100
// has the key 121, whose next shorter key is 12; the row expects 1, so it holds only while 12000
// has no record. 13101 goes from a key of five digits straight to 131, since 13100 loses both
// zeros.
INSTANTIATE_TEST_SUITE_P(examples, shipped_parent,
                         testing::Values(Parent{"13111", "13110"}, Parent{"81100", "81000"},
                                         Parent{"13101", "13100"}, Parent{"80100", "80000"},
                                         Parent{"81000", "80000"}, Parent{"12100", "10000"},
                                         Parent{"14101", "14100"}),
                         [](const auto& info) {
                             return std::string(info.param.child) + "_under_" + info.param.parent;
                         });

TEST(shipped_tree, view_by_names_opens_with_90000) {
    const auto tree = BranchTree::Build(Data().names, TreeView::ByNames);
    ASSERT_FALSE(tree.Roots().empty());
    // This root comes first by its text, though its code is the last of the eight; the caption is
    // the name followed by the code in brackets.
    EXPECT_EQ(U8(tree.Roots().front().caption), "жилищно - коммунальное хозяйство (ОКОНХ:90000)");
}

// --- invariants of the tables ----------------------------------------------------------------

bool HasFiveDigitRun(std::string_view text) {
    int run = 0;
    for (const char c : text) {
        // Any other character sets the count back to zero, so 1234 5 is not a run of five.
        run = c >= '0' && c <= '9' ? run + 1 : 0;
        if (run == 5)
            return true;
    }
    return false;
}

TEST(shipped_tables, compiled_in_ascending_code_order_and_loaded_whole) {
    for (const auto& [name, records, table] :
         {std::tuple{"names", CompiledNames(), &Data().names},
          std::tuple{"enterprises", CompiledEnterprises(), &Data().enterprises}}) {
        ASSERT_FALSE(records.empty()) << name;
        // The order is strict, so two records with one code fail here as well as two that are out
        // of order.
        for (std::size_t i = 1; i < records.size(); ++i)
            EXPECT_LT(RecordCode(records[i - 1].record), RecordCode(records[i].record))
                << name << " at " << U8(records[i].record);
        // A record dropped as a duplicate on loading would make the table shorter.
        ASSERT_EQ(table->Count(), records.size()) << name;
        for (std::size_t i = 0; i < records.size(); ++i)
            EXPECT_EQ(table->At(i), records[i].record) << name << " index " << i;
    }
}

TEST(shipped_tables, every_record_keeps_the_layout_the_lookup_relies_on) {
    for (const auto* table : {&Data().names, &Data().enterprises}) {
        for (std::size_t i = 0; i < table->Count(); ++i) {
            const std::string_view record = table->At(i);
            const auto code = RecordCode(record);
            ASSERT_EQ(code.size(), 5u) << U8(record);
            EXPECT_TRUE(std::all_of(code.begin(), code.end(), [](char c) {
                return c >= '0' && c <= '9';
            })) << U8(record);
            EXPECT_NE(code[0], '0') << U8(record);
            EXPECT_NE(code[0], '4') << U8(record);
            // A record is five digits, a TAB, the text and a closing TAB, so the text must hold no
            // TAB of its own.
            EXPECT_EQ(record[5], '\t') << U8(record);
            EXPECT_EQ(record.back(), '\t') << U8(record);
            const auto text = RecordText(record);
            EXPECT_FALSE(text.empty()) << U8(record);
            EXPECT_EQ(text.find_first_of("\t\r\n"), std::string_view::npos) << U8(record);
            // Five digits in a row have the form of a code, so the text must not contain them.
            EXPECT_FALSE(HasFiveDigitRun(text)) << U8(record);
        }
    }
}

TEST(shipped_tables, every_enterprise_code_has_a_name_and_is_not_top_level) {
    for (std::size_t i = 0; i < Data().enterprises.Count(); ++i) {
        const auto code = RecordCode(Data().enterprises.At(i));
        EXPECT_TRUE(Has(Data().names, code)) << code;
        // A top-level code is one digit and four zeros, such as 20000; such a branch has a name
        // but must have no list.
        EXPECT_NE(code.substr(1), "0000") << code;
    }
}

TEST(shipped_tables, no_more_records_than_published) {
    // An upper bound only: a table still short of records passes, one with more than were
    // published does not.
    EXPECT_LE(Data().names.Count(), kPublishedNames);
    EXPECT_LE(Data().enterprises.Count(), kPublishedEnterprises);
}

// --- sources ---------------------------------------------------------------------------------

TEST(shipped_sources, every_record_and_line_cites_a_defined_document_of_its_kind) {
    ASSERT_FALSE(CompiledSources().empty());
    for (const auto records : {CompiledNames(), CompiledEnterprises()}) {
        for (const auto& r : records) {
            const CompiledSource* s = FindCompiledSource(r.source);
            ASSERT_NE(s, nullptr) << U8(r.record) << " cites " << r.source;
            // A record states its own kind, which must be that of the document it cites, or the
            // counts by kind would not match the sources.
            EXPECT_EQ(s->kind, r.kind) << U8(r.record);
        }
    }
    for (const auto& line : CompiledIntroductionLines()) {
        const CompiledSource* s = FindCompiledSource(line.source);
        ASSERT_NE(s, nullptr) << U8(line.text);
        EXPECT_EQ(s->kind, line.kind) << U8(line.text);
    }
    for (const auto& s : CompiledSources()) {
        // No shipped document may be of this kind; since records and lines must share the kind of
        // their document, this keeps it out of them too.
        EXPECT_NE(s.kind, SourceKind::Imported) << s.key;
        EXPECT_FALSE(s.title.empty() || s.date.empty() || s.where.empty()) << s.key;
    }
}

struct ShippedKind {
    const char* name;
    bool enterprises;
    const char* code;
    SourceKind kind;
};

class shipped_kind : public testing::TestWithParam<ShippedKind> {};

TEST_P(shipped_kind, rests_on_the_document_that_prints_it) {
    const auto& p = GetParam();
    const auto records = p.enterprises ? CompiledEnterprises() : CompiledNames();
    const auto it = std::find_if(records.begin(), records.end(),
                                 [&](const auto& r) { return RecordCode(r.record) == p.code; });
    // Unlike in the answers above, a record missing here is a failure and not a skip.
    ASSERT_NE(it, records.end()) << p.code;
    EXPECT_EQ(SourceKindName(it->kind), SourceKindName(p.kind)) << it->source;
}

INSTANTIATE_TEST_SUITE_P(
    examples, shipped_kind,
    testing::Values(
        ShippedKind{"name_51222_classifier_page", false, "51222", SourceKind::Classifier},
        ShippedKind{"name_51300_classifier_page", false, "51300", SourceKind::Classifier},
        ShippedKind{"list_51222_classifier_page", true, "51222", SourceKind::Classifier},
        ShippedKind{"name_14332_resolution", false, "14332", SourceKind::Official},
        ShippedKind{"name_17350_resolution", false, "17350", SourceKind::Official},
        ShippedKind{"name_19751_resolution", false, "19751", SourceKind::Official},
        ShippedKind{"name_10000_third_party_list", false, "10000", SourceKind::ThirdParty},
        ShippedKind{"name_99000_third_party_list", false, "99000", SourceKind::ThirdParty},
        ShippedKind{"name_21241_unverified", false, "21241", SourceKind::Unverified},
        ShippedKind{"list_21241_unverified", true, "21241", SourceKind::Unverified},
        ShippedKind{"name_12100_unverified", false, "12100", SourceKind::Unverified}),
    [](const auto& info) { return info.param.name; });

// "classifier 2, official 8, ..." as the report prints it.
std::string KindWords(const KindCounts& counts) {
    std::string out = "by kind:";
    // The kinds stand in the order the report is expected to print them, with a blank before the
    // first and a comma before the others. Imported is left out, so the expected line has no place
    // for it.
    for (const auto kind : {SourceKind::Classifier, SourceKind::Official, SourceKind::ThirdParty,
                            SourceKind::Unverified})
        out += std::string(kind == SourceKind::Classifier ? " " : ", ") +
               std::string(SourceKindName(kind)) + " " +
               std::to_string(counts[static_cast<std::size_t>(kind)]);
    return out + "\n";
}

TEST(shipped_report, counts_every_record_by_its_kind_and_cites_every_document) {
    const std::string report = U8(DataReport(CompiledNames(), CompiledEnterprises(),
                                             CompiledIntroductionLines(), CompiledSources()));
    const auto names = CountByKind(CompiledNames());
    const auto enterprises = CountByKind(CompiledEnterprises());
    const auto intro = CountByKind(CompiledIntroductionLines());
    // Each count adds up to its table, so no record goes uncounted.
    EXPECT_EQ(std::accumulate(names.begin(), names.end(), std::size_t{0}), CompiledNames().size());
    EXPECT_EQ(std::accumulate(enterprises.begin(), enterprises.end(), std::size_t{0}),
              CompiledEnterprises().size());
    EXPECT_EQ(std::accumulate(intro.begin(), intro.end(), std::size_t{0}),
              CompiledIntroductionLines().size());
    const auto namesAt = report.find("names (shOKONH)");
    const auto enterprisesAt = report.find("enterprises (shOkonh1)");
    const auto introAt = report.find("introduction lines");
    ASSERT_NE(introAt, std::string::npos) << report;
    // The first "by kind:" after the heading must be where the whole expected line begins. Were
    // one count different, the line would be found further on or not at all, and the two positions
    // would differ. Searching from the heading passes over the counts printed before it.
    EXPECT_EQ(report.find(KindWords(names), namesAt), report.find("by kind:", namesAt)) << report;
    EXPECT_EQ(report.find(KindWords(enterprises), enterprisesAt),
              report.find("by kind:", enterprisesAt))
        << report;
    EXPECT_EQ(report.find(KindWords(intro), introAt), report.find("by kind:", introAt)) << report;
    EXPECT_EQ(report.find("imported"), std::string::npos) << "no shipped record is imported";
    // The key is looked for with the two blanks before it and the bracket after it, so a key that
    // merely begins a longer one does not count.
    for (const auto& s : CompiledSources())
        EXPECT_NE(report.find("  " + std::string(s.key) + " ("), std::string::npos) << s.key;
}

// --- the introduction ------------------------------------------------------------------------

std::vector<std::string> Introduction() {
    std::vector<std::string> lines;
    for (const auto& line : CompiledIntroduction())
        lines.push_back(U8(line));
    return lines;
}

// Gives the index of the first line that begins with `start`. The result is optional because index
// 0 is a real place. For a line shorter than `start`, substr takes what there is, which then does
// not match.
std::optional<std::size_t> Find(const std::vector<std::string>& lines, std::string_view start) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (std::string_view(lines[i]).substr(0, start.size()) == start)
            return i;
    return std::nullopt;
}

// The window shows each line as it stands up to this width, in characters (single bytes here).
constexpr std::size_t kMaxLine = 94;

TEST(shipped_introduction, lines_fit_and_a_tab_only_opens_a_paragraph) {
    const auto lines = CompiledIntroduction();
    ASSERT_FALSE(lines.empty());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), kMaxLine) << "line " << i + 1;
        // The search starts at the second character, so a TAB that opens the line is passed over;
        // on an empty line it finds nothing.
        EXPECT_EQ(lines[i].find('\t', 1), std::string_view::npos) << "line " << i + 1;
        if (!lines[i].empty() && lines[i][0] == '\t') {
            EXPECT_NE(lines[i].find_first_not_of(" \t"), std::string_view::npos)
                << "a TAB opening an empty line " << i + 1;
        }
    }
}

TEST(shipped_introduction, has_the_published_line_count) {
    const auto count = CompiledIntroduction().size();
    if (count < kPublishedIntroductionLines)
        GTEST_SKIP() << "the introduction holds " << count << " of " << kPublishedIntroductionLines
                     << " published lines";
    // Reached only with enough lines, so what can still fail here is a surplus.
    EXPECT_EQ(count, kPublishedIntroductionLines);
}

TEST(shipped_introduction, tab_lines_are_the_published_ones) {
    const auto lines = CompiledIntroduction();
    if (lines.size() < kPublishedIntroductionLines)
        GTEST_SKIP()
            << "the introduction holds " << lines.size() << " of " << kPublishedIntroductionLines
            << " published lines, so its TAB lines cannot stand at their published numbers";
    std::vector<std::size_t> tabLines;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].empty() && lines[i][0] == '\t')
            tabLines.push_back(i + 1);
    // The numbers count from 1, so 17 is the line at index 16. A line added or removed higher up
    // moves each number after it.
    EXPECT_EQ(tabLines, (std::vector<std::size_t>{17, 21, 24, 30, 43, 53, 65, 73, 95}));
}

TEST(shipped_introduction, parts_stand_in_order) {
    const auto lines = Introduction();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "КЛАССИФИКАТОР ОТРАСЛИ НАРОДНОГО ХОЗЯЙСТВА");
    EXPECT_EQ(lines[1], "Утвержден 1 января 1976 года");
    const char* parts[] = {
        "(в ред. Изменений N 1 - 17,", "ВВЕДЕНИЕ", "10000 - Промышленность",
        "90000 - Жилищно - коммунальное хозяйство",
        "По ряду группировок классификатора код установлен в порядке исключения"};
    // The two title lines take 0 and 1, so the first part must start at index 2 or later.
    std::size_t previous = 1;
    for (const char* part : parts) {
        const auto at = Find(lines, part);
        ASSERT_TRUE(at) << part;
        EXPECT_GT(*at, previous) << part;
        previous = *at;
    }
}

TEST(shipped_introduction, amendments_in_order_up_to_24_2000) {
    const auto lines = Introduction();
    std::size_t previous = 0;
    for (const char* number : {"18/95", "19/96", "20/97", "21/97", "22/99", "23/99", "24/2000"}) {
        std::optional<std::size_t> at;
        // Stops at the first line that holds the number, wherever it stands in the line. The
        // letter N and the blank before it keep 118/95 from passing for 18/95.
        for (std::size_t i = 0; i < lines.size() && !at; ++i)
            if (lines[i].find(std::string("N ") + number) != std::string::npos)
                at = i;
        ASSERT_TRUE(at) << number;
        // Each amendment must first appear on a later line than the one before it, so two that
        // first appear on one line fail.
        EXPECT_GT(*at, previous) << number;
        previous = *at;
    }
}

// "10000 - Промышленность": code and name of a branch in the introduction's list. The list and
// the names table each keep their published wording, which differs for some branches, so only
// the codes are checked against the table.
struct ListedBranch {
    std::string code;
    std::string name; // UTF-8
};

std::vector<ListedBranch> BranchList() {
    std::vector<ListedBranch> list;
    for (const auto& line : CompiledIntroduction()) {
        // Five digits and the dash with its blanks make 8 bytes, so a line must be longer than
        // that to hold a name. The size is tested first because the steps after it read the first
        // five characters. «10000 - Промышленность» gives the code 10000 and the name from byte 8
        // on.
        if (line.size() > 8 &&
            std::all_of(line.begin(), line.begin() + 5,
                        [](char c) { return c >= '0' && c <= '9'; }) &&
            line.substr(5, 3) == " - ")
            list.push_back({std::string(line.substr(0, 5)), U8(line.substr(8))});
    }
    return list;
}

TEST(shipped_introduction, branch_list_in_code_order_each_with_a_names_record) {
    const auto list = BranchList();
    ASSERT_FALSE(list.empty());
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            // Codes of five digits compare as text in the order of their numbers, and the strict
            // comparison also rejects a code listed twice.
            EXPECT_LT(list[i - 1].code, list[i].code);
        }
        EXPECT_FALSE(FindByCodes(list[i].code, Data().names).empty())
            << list[i].code << " (" << list[i].name << ") has no names record";
    }
}

} // namespace
} // namespace okonh
