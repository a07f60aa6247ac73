// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// What a Russian reader means by a query, on names and lists written for these tests.
#include "Fixture.h"
#include "okonh/RussianDictionary.h"
#include "okonh/WordIndex.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace okonh {
namespace {

using test::Cp;
using test::MakeTable;
using test::U8;
using V = std::vector<std::string>;

// Made up for these tests; each name is there for a word that a search must find or pass by.
ClassifierTable Names() {
    return MakeTable({{"10000", "промышленность"},
                      {"11000", "ремонт и производство обуви"},
                      {"11200", "производство инструментов и ремонт обуви"},
                      {"12000", "деревообрабатывающая промышленность"},
                      {"14000", "машиностроение и металлообработка"},
                      {"14100", "машиностроительная промышленность"},
                      {"15000", "медицинская промышленность"},
                      {"15100", "производство медикаментов"},
                      {"15200", "медная промышленность"},
                      {"17100", "обувная промышленность"},
                      {"18100", "молочная промышленность"},
                      {"18200", "рыбная промышленность"},
                      {"18300", "колбасное производство"},
                      {"19000", "газовая промышленность"},
                      {"21200", "скотоводство молочного направления"},
                      {"21240", "птицеводство"},
                      {"21241", "птицеводство яичное"},
                      {"21300", "пчеловодство"},
                      {"30000", "лесное хозяйство"},
                      {"51000", "колхозные рынки"},
                      {"52000", "торговля рыбой и рыбными товарами"},
                      {"60000", "издательская деятельность"},
                      {"61000", "издательства газет и журналов"}});
}

ClassifierTable Lists() {
    return MakeTable({{"12000", "столярные мастерские, производство лестниц, оконных блоков"},
                      {"15100", "фармацевтические фабрики"},
                      {"17100", "обувные фабрики, мастерские по ремонту обуви"},
                      {"18100", "молочные заводы, приемка молока"},
                      {"21241", "птицефабрики, производство яиц"},
                      {"21300", "пасеки, производство мёда"},
                      {"30000", "лесхозы, лесничества"},
                      {"61000", "редакции газет"}});
}

RussianDictionary* Dictionary() {
    return RussianDictionary::OfThisRun();
}

const WordIndex& Index() {
    static const ClassifierTable names = Names();
    static const ClassifierTable lists = Lists();
    static const WordIndex index(names, lists, Dictionary());
    return index;
}

std::vector<std::string> Codes(const std::vector<FoundBranch>& found) {
    std::vector<std::string> codes;
    for (const FoundBranch& f : found)
        codes.push_back(f.code);
    return codes;
}

struct Relevance {
    const char* name;
    const char* query; // UTF-8
    V first;           // the codes the answer begins with, in this order
    V absent;          // codes that must not be found
    QueryEnd end = QueryEnd::Whole;
};

// The cases of a table that need the dictionary to mean what they say.
template <class Case> class WithDictionary : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        if (Dictionary() == nullptr)
            GTEST_SKIP() << "no Russian dictionary: " << RussianDictionary::FaultOfThisRun();
    }
};

class word_relevance : public WithDictionary<Relevance> {};

TEST_P(word_relevance, reader_finds_what_they_mean) {
    const Relevance& r = GetParam();
    const V codes = Codes(Index().Find(Cp(r.query), r.end));
    ASSERT_GE(codes.size(), r.first.size()) << testing::PrintToString(codes);
    EXPECT_EQ(V(codes.begin(), codes.begin() + static_cast<std::ptrdiff_t>(r.first.size())),
              r.first)
        << testing::PrintToString(codes);
    for (const std::string& code : r.absent)
        EXPECT_EQ(std::count(codes.begin(), codes.end(), code), 0)
            << code << " in " << testing::PrintToString(codes);
}

INSTANTIATE_TEST_SUITE_P(
    cases, word_relevance,
    testing::Values(
        // Forms the Snowball stems part: a fleeting vowel, «й» for «и», a changed stem.
        Relevance{"eggs_plural_finds_genitive_plural", "яйца", V{"21241"}, V{"21240"}},
        Relevance{"egg_finds_genitive_plural", "яйцо", V{"21241"}, V{"21240"}},
        Relevance{"market_finds_plural_with_fleeting_vowel", "рынок", V{"51000"}, V{}},
        Relevance{"two_words_of_another_number", "колхозный рынок", V{"51000"}, V{}},
        // Words of one root, after the forms of the word itself.
        Relevance{"machine_building_finds_its_adjective", "машиностроение", V{"14000", "14100"},
                  V{}},
        Relevance{"milk_finds_dairy_after_milk", "молоко", V{"18100", "21200"}, V{}},
        Relevance{"fish_form_before_adjective", "рыба", V{"52000", "18200"}, V{}},
        Relevance{"sausage_finds_its_adjective", "колбаса", V{"18300"}, V{}},
        // Found in the list as a form and in the name by its root.
        Relevance{"shoes_in_name_and_list_first", "обувь", V{"17100", "11000", "11200"}, V{}},
        // Words that only begin alike are not found.
        Relevance{"honey_is_not_medicine", "мёд", V{"21300"}, V{"15000", "15100", "15200"}},
        Relevance{"honey_spelt_with_e", "мед", V{"21300"}, V{"15000", "15100", "15200"}},
        Relevance{"copper_is_not_honey", "медь", V{"15200"}, V{"21300"}},
        Relevance{"gas_is_not_newspaper", "газ", V{"19000"}, V{"61000"}},
        Relevance{"newspaper_is_not_gas", "газета", V{"61000"}, V{"19000"}},
        Relevance{"forest_is_not_stairs", "лес", V{"30000"}, V{"12000"}},
        // Stop words.
        Relevance{"lone_stop_word_is_a_word", "и", V{"14000", "11000"}, V{"10000", "60000"}},
        Relevance{"stop_word_beside_a_word_is_left_out", "машиностроение и", V{"14000", "14100"},
                  V{}},
        Relevance{"another_lone_stop_word", "по", V{"17100"}, V{"11000"}},
        // Typing, digits and lookalike letters.
        Relevance{"latin_o_read_as_cyrillic", "птицеводствo", V{"21240", "21241"}, V{}},
        Relevance{"latin_capitals_read_as_cyrillic", "PЫБНАЯ", V{"18200"}, V{}},
        Relevance{"digits_glued_to_a_word", "обувь17", V{"17100"}, V{"11000", "11200"}},
        Relevance{"digits_before_a_word", "15медикаментов", V{"15100"}, V{}},
        Relevance{"whole_words_only_when_typed_whole", "пчел", V{}, V{"21300"}},
        Relevance{"prefix_of_the_word_being_typed", "пчел", V{"21300"}, V{}, QueryEnd::Typing},
        Relevance{"whole_word_before_prefix_while_typing", "газ", V{"19000"}, V{},
                  QueryEnd::Typing},
        Relevance{"only_the_last_word_by_prefix", "пчел производство", V{}, V{"21300"},
                  QueryEnd::Typing},
        // Ranking among branches that hold every word.
        Relevance{"nearer_words_first", "ремонт обуви", V{"11200", "11000", "17100"}, V{}},
        Relevance{"two_words_of_the_list", "производство яиц", V{"21241"}, V{"21240"}},
        Relevance{"word_in_name_before_word_in_list", "ремонт", V{"11000", "11200", "17100"}, V{}}),
    [](const auto& info) { return info.param.name; });

TEST(word_relevance, form_typed_whole_ranks_above_a_longer_word_being_typed) {
    if (Dictionary() == nullptr)
        GTEST_SKIP() << "no Russian dictionary: " << RussianDictionary::FaultOfThisRun();
    // «газ» typed is «газовая» by root and «газет» by prefix: the root first, the prefix after.
    const auto found = Index().Find(Cp("газ"), QueryEnd::Typing);
    ASSERT_EQ(Codes(found), (V{"19000", "61000"}));
    EXPECT_EQ(found[0].words.at(0).kind, MatchKind::Related);
    EXPECT_EQ(found[1].words.at(0).kind, MatchKind::Prefix);
}

TEST(word_relevance, unfound_word_gets_the_nearest_words_of_the_tables) {
    if (Dictionary() == nullptr)
        GTEST_SKIP() << "no Russian dictionary: " << RussianDictionary::FaultOfThisRun();
    std::vector<UnfoundWord> unfound;
    EXPECT_TRUE(Index().Find(Cp("птицевотство яичное"), QueryEnd::Whole, &unfound).empty());
    ASSERT_EQ(unfound.size(), 1u);
    EXPECT_EQ(unfound[0].place, (TextSpan{0, 12}));
    ASSERT_FALSE(unfound[0].nearest.empty());
    EXPECT_EQ(U8(unfound[0].nearest[0]), "птицеводство");
    // A word repeated is named once.
    EXPECT_TRUE(
        Index().Find(Cp("птицевотство яичное ПТИЦЕВОТСТВО"), QueryEnd::Whole, &unfound).empty());
    ASSERT_EQ(unfound.size(), 1u);
    EXPECT_EQ(unfound[0].repeated, (std::vector<TextSpan>{{20, 12}}));
    // A word found elsewhere is not unfound, even when no branch holds both.
    EXPECT_TRUE(Index().Find(Cp("птицеводство газ"), QueryEnd::Whole, &unfound).empty());
    EXPECT_TRUE(unfound.empty());
    // Nothing near: the word is named with no suggestion, and nothing to search instead.
    EXPECT_TRUE(Index().Find(Cp("ксилофон"), QueryEnd::Whole, &unfound).empty());
    ASSERT_EQ(unfound.size(), 1u);
    EXPECT_TRUE(unfound[0].nearest.empty());
    EXPECT_EQ(Index().WithNearestWords(Cp("ксилофон"), unfound), "");
}

struct Suggestion {
    const char* name;
    const char* query;   // UTF-8; finds nothing
    const char* instead; // UTF-8, what is offered to search instead
    V found;             // what searching that finds
    QueryEnd end = QueryEnd::Whole;
};

void PrintTo(const Suggestion& s, std::ostream* os) {
    *os << s.query;
}

class word_suggestion : public WithDictionary<Suggestion> {};

TEST_P(word_suggestion, offered_query_finds_what_it_offers) {
    const Suggestion& s = GetParam();
    std::vector<UnfoundWord> unfound;
    ASSERT_TRUE(Index().Find(Cp(s.query), s.end, &unfound).empty());
    const std::string instead = Index().WithNearestWords(Cp(s.query), unfound);
    EXPECT_EQ(U8(instead), s.instead);
    std::vector<UnfoundWord> again;
    EXPECT_EQ(Codes(Index().Find(instead, s.end, &again)), s.found);
    EXPECT_TRUE(again.empty());
}

INSTANTIATE_TEST_SUITE_P(
    cases, word_suggestion,
    testing::Values(
        Suggestion{"misspelt_word", "птицевотство яичное", "птицеводство яичное", V{"21241"}},
        Suggestion{"repeated_word_replaced_wherever_it_stands", "птицевотство яичное ПТИЦЕВОТСТВО",
                   "птицеводство яичное птицеводство", V{"21241"}},
        Suggestion{"word_glued_to_digits_set_apart", "2124птицевотство", "2124 птицеводство",
                   V{"21240", "21241"}},
        // The mark went with the old word; left beside the new one, it joined it.
        Suggestion{"mark_glued_to_a_word_beside_digits_left_out", "2124птицевотство@",
                   "2124 птицеводство ", V{"21240", "21241"}},
        Suggestion{"marks_between_words_left_out", "«птицевотство», яичное?",
                   "птицеводство яичное ", V{"21241"}},
        Suggestion{"last_word_still_being_typed", "птицевотство яи", "птицеводство яи", V{"21241"},
                   QueryEnd::Typing},
        Suggestion{"blank_after_the_last_word_kept", "яичное птицевотство ", "яичное птицеводство ",
                   V{"21241"}, QueryEnd::Typing}),
    [](const auto& info) { return info.param.name; });

TEST(word_relevance, without_a_dictionary_words_compare_by_stems) {
    const ClassifierTable names = Names();
    const ClassifierTable lists = Lists();
    const WordIndex index(names, lists, nullptr);
    EXPECT_FALSE(index.HasDictionary());
    EXPECT_EQ(Codes(index.Find(Cp("рынки"))), (V{"51000"}));
    EXPECT_EQ(Codes(index.Find(Cp("яиц"))), (V{"21241"}));
    // Stems alone do not make «газовая» a word of the root of «газ».
    EXPECT_EQ(Codes(index.Find(Cp("газ"))), (V{}));
    EXPECT_EQ(Codes(index.Find(Cp("газ"), QueryEnd::Typing)), (V{"19000", "61000"}));
}

} // namespace
} // namespace okonh
