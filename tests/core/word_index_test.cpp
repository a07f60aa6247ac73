// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "FindAgreement.h"
#include "Fixture.h"
#include "RandomTables.h"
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

// Made for these tests: the words are chosen for their forms, the codes for their prefixes.
ClassifierTable Names() {
    // 21240 and 21241 share a word that 21241 follows with one more, and three names hold a form
    // of «хозяйство»; the ranking cases rest on these likenesses. Later tests count offsets in the
    // name of 21241.
    return MakeTable({{"10000", "промышленность"},
                      {"11000", "обувная промышленность"},
                      {"11100", "ремонт обуви"},
                      {"20000", "сельское хозяйство"},
                      {"21240", "птицеводство"},
                      {"21241", "птицеводство яичное"},
                      {"21242", "Ёлочные хозяйства"},
                      {"21300", "инкубаторные станции"},
                      {"30000", "лесное хозяйство"},
                      {"51222", "лесосплав"}});
}

// The list of 21241 holds «птицефабрики» at 0, «птицефабрикам» at 36 inside brackets and «яиц» at
// 75. A letter added before one of these shifts the spans that later tests expect.
ClassifierTable Lists() {
    return MakeTable({{"11100", "мастерские по ремонту обуви, обувные ателье"},
                      {"21241", "птицефабрики, инкубаторные станции (птицефабрикам приданные), "
                                "производство яиц"},
                      {"51222", "предприятия по лесосплаву и лесоперевалочные базы"}});
}

// Tests that call this share one index, built on the first call, so a search must leave it fit for
// the next one.
const WordIndex& Index() {
    static const ClassifierTable names = Names();
    static const ClassifierTable lists = Lists();
    static const WordIndex index(names, lists);
    return index;
}

// Keeps the order of the answer, so comparing codes checks the ranking along with the set of
// branches found.
std::vector<std::string> Codes(const std::vector<FoundBranch>& found) {
    std::vector<std::string> codes;
    for (const FoundBranch& f : found)
        codes.push_back(f.code);
    return codes;
}

struct Case {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    const char* query; // UTF-8
    std::vector<std::string> codes;
    QueryEnd end = QueryEnd::Whole;
};

class word_index : public testing::TestWithParam<Case> {};

TEST_P(word_index, finds) {
    // Whole vectors are compared, so an extra branch or two branches swapped fail as surely as a
    // missing one. Cp turns the UTF-8 of this source into text of one byte a letter.
    EXPECT_EQ(Codes(Index().Find(Cp(GetParam().query), GetParam().end)), GetParam().codes);
}

using V = std::vector<std::string>;

// Worked ranking: «птицеводство» leaves no other word in the name of 21240 and one in that of
// 21241, so 21240 leads. «хозяйство» leaves one in each of 20000, 21242 and 30000, so the codes
// decide. «обуви» puts 11100 before 11000, against code order, because the first name holds a form
// of the word and the second only a word of its root.
INSTANTIATE_TEST_SUITE_P(
    cases, word_index,
    testing::Values(
        // Forms of one word find the same lists.
        Case{"plural_form", "птицефабрики", V{"21241"}},
        Case{"singular_form", "птицефабрика", V{"21241"}},
        Case{"dative_plural_form", "птицефабрикам", V{"21241"}},
        Case{"stem_shorter_than_the_text_word", "лесосплаву", V{"51222"}},
        Case{"form_of_the_name_found_in_the_list", "ремонт", V{"11100"}},
        Case{"upper_case_query", "ПТИЦЕВОДСТВО", V{"21240", "21241"}},
        Case{"upper_case_text", "ёлочное", V{"21242"}},
        Case{"e_for_yo_in_the_query", "елочные", V{"21242"}},
        Case{"yo_for_yo", "ЁЛОЧНЫЕ", V{"21242"}},
        Case{"every_word_must_be_found", "птицеводство яичное", V{"21241"}},
        Case{"words_in_any_order", "яичное птицеводство", V{"21241"}},
        Case{"one_word_in_name_one_in_list", "птицеводство яиц", V{"21241"}},
        Case{"word_missing_from_every_branch", "птицеводство обуви", V{}},
        // Ranking: a word in the name first, then fewer other words in the name, then codes.
        Case{"name_before_list", "инкубаторные", V{"21300", "21241"}},
        Case{"fewer_unmatched_words_first", "птицеводство", V{"21240", "21241"}},
        Case{"ties_in_code_order", "хозяйство", V{"20000", "21242", "30000"}},
        Case{"form_before_word_of_its_root", "обуви", V{"11100", "11000"}},
        // Digits keep the codes that begin with them.
        Case{"digits_as_a_prefix", "2 хозяйство", V{"20000", "21242"}},
        Case{"digits_after_the_word", "хозяйство 3", V{"30000"}},
        Case{"longer_prefix", "хозяйство 212", V{"21242"}},
        Case{"two_prefixes_both_hold", "2 21 хозяйство", V{"21242"}},
        Case{"prefix_of_no_code", "4 хозяйство", V{}}, Case{"six_digits", "212420 хозяйства", V{}},
        Case{"number_with_a_comma", "2,1 хозяйство", V{}},
        // Words are compared whole: «и» is not the beginning of «инкубаторные».
        Case{"one_letter_word", "и", V{"51222"}}, Case{"two_letters_typed_whole", "ин", V{}},
        Case{"two_letters_being_typed", "ин", V{"21300", "21241"}, QueryEnd::Typing},
        Case{"blank_after_the_word_ends_it", "ин ", V{}, QueryEnd::Typing},
        Case{"only_the_last_word_is_being_typed", "ин станции", V{}, QueryEnd::Typing},
        // Input that finds nothing.
        Case{"unknown_word", "космонавтика", V{}}, Case{"latin_letters", "abc", V{}},
        Case{"digits_only", "21", V{}}, Case{"punctuation_only", "!?, ... -- ;", V{}},
        Case{"blank", "   ", V{}}, Case{"empty", "", V{}},
        // A Latin «p» reads as «р», which is not «п».
        Case{"latin_p_among_cyrillic", "pтицеводство", V{}},
        Case{"latin_word_stays_latin", "pticevodstvo", V{}},
        Case{"stray_signs_are_ignored", "«птицеводство», яичное?", V{"21241"}}),
    [](const auto& info) { return info.param.name; });

TEST(word_index, places_of_each_word_in_name_and_list) {
    // Both words are in the tables, but «ёлочных» fits only 21242 and «птицефабрикам» only 21241;
    // a branch must hold both, so none is left.
    const auto found = Index().Find(Cp("ёлочных птицефабрикам"));
    EXPECT_TRUE(found.empty());
    const auto eggFarms = Index().Find(Cp("птицеводство птицефабрикам"));
    ASSERT_EQ(eggFarms.size(), 1u);
    const FoundBranch& f = eggFarms.front();
    EXPECT_EQ(U8(f.name), "птицеводство яичное");
    ASSERT_EQ(f.words.size(), 2u);
    EXPECT_EQ(f.words[0].inName, (std::vector<TextSpan>{{0, 12}}));
    EXPECT_TRUE(f.words[0].inList.empty());
    EXPECT_TRUE(f.words[1].inName.empty());
    // «птицефабрики» at 0 and «птицефабрикам» inside the brackets.
    EXPECT_EQ(f.words[1].inList, (std::vector<TextSpan>{{0, 12}, {36, 13}}));
    EXPECT_EQ(U8(f.list.substr(36, 13)), "птицефабрикам");
    EXPECT_TRUE(f.inName);
    // The name has two words and the query accounts for one, which leaves «яичное».
    EXPECT_EQ(f.unmatchedInName, 1u);
    std::vector<TextSpan> shown;
    // Whole items are kept, so the second comes with its brackets and the words around the match.
    EXPECT_EQ(U8(MatchedListItems(f, &shown)),
              "птицефабрики, инкубаторные станции (птицефабрикам приданные)");
    EXPECT_EQ(shown, (std::vector<TextSpan>{{0, 12}, {36, 13}}));
    // The third item holds no word; an item after a skipped one is placed in the shorter text.
    const auto eggs = Index().Find(Cp("яиц"));
    ASSERT_EQ(eggs.size(), 1u);
    EXPECT_EQ(U8(MatchedListItems(eggs.front(), &shown)), "производство яиц");
    // In the full list the word is at 75; in the item alone «производство» and a blank come before
    // it, 12 + 1 = 13. The two spans left in the vector by the call above must be gone.
    EXPECT_EQ(shown, (std::vector<TextSpan>{{13, 3}}));
}

TEST(word_index, spans_of_repeated_words_are_merged) {
    const auto found = Index().Find(Cp("птицеводство ПТИЦЕВОДСТВО яичное"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front().words.size(), 3u);
    EXPECT_EQ(found.front().words[0].inName, found.front().words[1].inName);
    // Three entries give two spans, because those of the first two are equal; «яичное» begins
    // after 12 letters and a blank.
    EXPECT_EQ(NameSpans(found.front()), (std::vector<TextSpan>{{0, 12}, {13, 6}}));
    EXPECT_EQ(found.front().words[2].inName, (std::vector<TextSpan>{{13, 6}}));
    // «яиц» is of the root of «яичное».
    EXPECT_EQ(ListSpans(found.front()), (std::vector<TextSpan>{{75, 3}}));
    // The name holds the word itself and the list only a word of its root; the kind reported is
    // that of the closer match.
    EXPECT_EQ(found.front().words[2].kind, MatchKind::Lemma);
    EXPECT_EQ(U8(MatchedListItems(found.front())), "производство яиц");
}

TEST(word_index, a_repeated_word_counts_once_in_the_ranking) {
    // Typing a word twice must not rank the branches that hold it above those holding another.
    const auto found = Index().Find(Cp("птицеводство ПТИЦЕВОДСТВО яичное"));
    ASSERT_EQ(found.size(), 1u);
    // Three words were typed but only two differ, and both are in the name.
    EXPECT_EQ(found.front().wordsInName, 2u);
    EXPECT_EQ(found.front().related, 0u);
}

// Repeated stretches between blanks are broken into words once; each place must still be its own.
TEST(word_index, places_of_a_stretch_repeated_across_texts) {
    // The stretch «ремонт,ремонт-обуви» begins at 7 in the second name and at 12 in the list.
    // Inside it the words begin at 0, 7 and 14, so «обуви» is expected at 7 + 14 = 21 and at 12 +
    // 14 = 26. The double blank in the name must count as two bytes.
    const ClassifierTable names =
        MakeTable({{"10000", "ремонт обуви"}, {"20000", "обуви  ремонт,ремонт-обуви"}});
    const ClassifierTable lists = MakeTable({{"10000", "мастерские; ремонт,ремонт-обуви"}});
    const WordIndex index(names, lists);
    const auto at = [](const std::vector<FoundBranch>& found, const std::string& code) {
        for (const FoundBranch& f : found)
            if (f.code == code)
                return f.words.at(0);
        // A code that was not found gives empty places, so the comparison of spans fails instead
        // of reading past the answer.
        return WordPlaces{};
    };
    const auto repair = index.Find(Cp("ремонт"));
    ASSERT_EQ(repair.size(), 2u);
    EXPECT_EQ(at(repair, "10000").inName, (std::vector<TextSpan>{{0, 6}}));
    EXPECT_EQ(at(repair, "10000").inList, (std::vector<TextSpan>{{12, 6}, {19, 6}}));
    EXPECT_EQ(at(repair, "20000").inName, (std::vector<TextSpan>{{7, 6}, {14, 6}}));
    const auto shoes = index.Find(Cp("обуви"));
    EXPECT_EQ(at(shoes, "10000").inList, (std::vector<TextSpan>{{26, 5}}));
    EXPECT_EQ(at(shoes, "20000").inName, (std::vector<TextSpan>{{0, 5}, {21, 5}}));
}

// The index takes in the codes of both tables, so a list without a name still makes a branch,
// whose name is empty.
TEST(word_index, list_whose_code_has_no_name_is_found) {
    const ClassifierTable names = MakeTable({{"10000", "промышленность"}});
    const ClassifierTable lists = MakeTable({{"12345", "сыроварни"}});
    const WordIndex index(names, lists);
    const auto found = index.Find(Cp("сыроварня"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front().code, "12345");
    EXPECT_EQ(found.front().name, "");
    EXPECT_FALSE(found.front().inName);
}

TEST(word_index, keeps_its_copy_when_the_tables_are_replaced) {
    ClassifierTable names = Names();
    ClassifierTable lists = Lists();
    const WordIndex index(names, lists);
    // Both tables lose the text the index was built from. An index that held views into them would
    // now read replaced strings, so the search below must work from its own copy.
    names = MakeTable({{"10000", "другое"}});
    lists = ClassifierTable();
    const auto found = index.Find(Cp("птицефабрики"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(U8(found.front().list.substr(0, 12)), "птицефабрики");
}

TEST(word_index, empty_tables_find_nothing) {
    const ClassifierTable none;
    const WordIndex index(none, none);
    EXPECT_EQ(index.BranchCount(), 0u);
    EXPECT_TRUE(index.Find(Cp("птица")).empty());
    EXPECT_TRUE(index.Find(Cp("п"), QueryEnd::Typing).empty());
}

TEST(word_index, long_queries_end_with_a_clear_answer) {
    std::string manyWords, oneWord, mixed;
    while (manyWords.size() < 10000)
        manyWords += Cp("птицеводство ");
    oneWord.assign(10000, Cp("ж")[0]);
    // The raw bytes are added after Cp because a lone 0x98 is not valid UTF-8.
    while (mixed.size() < 10000)
        mixed += Cp("птица bird 鳥 ") + "\x98\x01 , 7";
    EXPECT_EQ(Codes(Index().Find(manyWords)), (V{"21240", "21241"}));
    EXPECT_TRUE(Index().Find(oneWord).empty());
    EXPECT_TRUE(Index().Find(oneWord, QueryEnd::Typing).empty());
    EXPECT_TRUE(Index().Find(mixed).empty());
    // Every byte value at once, including NUL and the one byte Windows-1251 leaves unassigned.
    std::string bytes;
    // The counter is an int because a byte could not reach 256 to end the loop.
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    EXPECT_TRUE(Index().Find(bytes).empty());
}

TEST(word_index, query_of_many_distinct_words_names_each_unfound) {
    // More distinct words than the index keeps between searches.
    const std::string letters = Cp("бвгджзклмн");
    std::string query;
    for (int i = 0; i < 300; ++i) {
        // Each word is «ы» followed by the digits of i as letters, the last digit first. 12 gives
        // «ыгв» and 0 gives «ы» alone, so no two words are alike.
        query += Cp("ы");
        for (int n = i; n > 0; n /= 10)
            query += letters[static_cast<std::size_t>(n % 10)];
        query += ' ';
    }
    std::vector<UnfoundWord> unfound;
    EXPECT_TRUE(Index().Find(query, QueryEnd::Whole, &unfound).empty());
    EXPECT_EQ(unfound.size(), 300u);
    EXPECT_EQ(Codes(Index().Find(Cp("птицеводство"))), (V{"21240", "21241"}));
}

TEST(word_forms, splits_folds_and_stems) {
    WordForms forms;
    const auto words = forms.Split(Cp("Ёлки, 12 и «ПТИЦЕ-фабрики»"));
    std::vector<std::string> folded;
    for (const TextWord& w : words)
        folded.push_back(U8(w.folded));
    EXPECT_EQ(folded, (V{"елки", "12", "и", "птице", "фабрики"}));
    EXPECT_TRUE(words[1].number);
    EXPECT_FALSE(words[0].number);
    // Offsets count from the start of the text as given: «Ёлки» with its comma and blank takes 6
    // bytes, the number and its blank 3, «и» and its blank 2, the quotation mark 1.
    EXPECT_EQ(words[3].offset, 12u);
    EXPECT_EQ(words[3].length, 5u);
    EXPECT_EQ(U8(forms.Stem(Cp("птицефабрикам"))), "птицефабрик");
    EXPECT_EQ(forms.Stem(""), "");
    // «µ» folds to a Greek letter that Windows-1251 lacks.
    EXPECT_EQ(U8(std::string{WordForms::Fold(Cp("Ё")[0]), WordForms::Fold(Cp("Ж")[0]),
                             WordForms::Fold('Q'), WordForms::Fold(Cp("µ")[0])}),
              "ежqµ");
}

TEST(word_forms, folding_moves_no_word_break) {
    // The index breaks the folded copy of its texts into words, not the texts themselves.
    std::string text;
    // Each byte is set beside itself, a Latin letter, a Cyrillic one (0xE0), a blank, a full stop
    // and a digit, because a word break depends on what stands on both sides.
    for (int b = 1; b < 256; ++b)
        for (const int next : {b, int{'a'}, 0xE0, int{' '}, int{'.'}, int{'1'}}) {
            text += static_cast<char>(b);
            text += static_cast<char>(next);
        }
    std::string folded;
    WordForms::Fold(text, folded);
    // Folding must change text byte for byte; only then does an offset in the folded copy hold in
    // the text itself.
    ASSERT_EQ(folded.size(), text.size());
    WordForms forms;
    const auto raw = forms.Split(text);
    const auto fromFolded = forms.Split(folded);
    ASSERT_EQ(raw.size(), fromFolded.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        EXPECT_EQ(raw[i].offset, fromFolded[i].offset) << i;
        EXPECT_EQ(raw[i].length, fromFolded[i].length) << i;
        EXPECT_EQ(raw[i].number, fromFolded[i].number) << i;
    }
}

TEST(word_forms, a_blank_or_line_break_ends_a_word_whatever_stands_beside_it) {
    // The index breaks the stretches between blanks into words one by one, not whole texts.
    std::string text;
    // Among the neighbours, 0xAD is the soft hyphen of Windows-1251. Groups follow one another
    // with nothing between them, so words also run across their edges.
    for (int b = 1; b < 256; ++b)
        for (const int next : {b, int{'a'}, 0xE0, 0xAD, int{'1'}, int{'.'}})
            for (const char blank : {' ', '\n'}) {
                text += static_cast<char>(b);
                text += blank;
                text += static_cast<char>(next);
                text += static_cast<char>(b);
            }
    WordForms forms;
    std::vector<TextWord> byStretch;
    for (std::size_t i = 0; i < text.size();) {
        // After the last blank find_first_of gives npos, and the smaller value is then the end of
        // the text.
        const std::size_t end = std::min(text.find_first_of(" \n", i), text.size());
        for (TextWord w : forms.Split(std::string_view(text).substr(i, end - i))) {
            // Split counts from the start of the stretch; adding i makes the offset one in the
            // whole text.
            w.offset += i;
            byStretch.push_back(std::move(w));
        }
        i = end + 1;
    }
    const auto whole = forms.Split(text);
    ASSERT_EQ(whole.size(), byStretch.size());
    for (std::size_t i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(whole[i].offset, byStretch[i].offset) << i;
        EXPECT_EQ(whole[i].length, byStretch[i].length) << i;
        EXPECT_EQ(whole[i].number, byStretch[i].number) << i;
    }
}

// What --find prints for the branches it finds, against scans, on made-up tables of every shape
// the data check accepts.
TEST(word_index, found_branches_answer_as_a_scan_does_on_random_tables) {
    WordForms forms;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        // Puts the seed in each failure message, so that it is clear which tables failed.
        SCOPED_TRACE("test::MakeRandomTables(" + std::to_string(seed) + ")");
        const test::RandomTables made = test::MakeRandomTables(seed);
        // Tables that break the data rules would make a disagreement mean nothing, so they stop
        // the test first.
        ASSERT_EQ(test::CheckFaults(made), "");
        const ClassifierTable names = test::TableOf(made.names);
        const ClassifierTable enterprises = test::TableOf(made.enterprises);
        const std::string disagreement = test::FindDisagreement(
            names, enterprises, test::KindsOf(made.names), test::KindsOf(made.enterprises),
            test::QueriesOf(names, enterprises, forms, 30), forms);
        EXPECT_TRUE(disagreement.empty()) << disagreement;
    }
}

} // namespace
} // namespace okonh
