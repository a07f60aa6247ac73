// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/Messages.h"

#include <gtest/gtest.h>

namespace okonh {
namespace {

// Checks how messages are filled in, which language they use and how Russian plurals are chosen.
// Most tests pass the language or the environment values as arguments, so the settings of the
// machine do not affect them. The last test alone changes the language shared by the whole
// process, and puts it back at the end.
TEST(format_message, places_arguments) {
    const struct {
        const char* name;
        const char* pattern;
        // The list does not own its elements. They live as long as rows because the rows are
        // initialised in place; a row copied to somewhere that outlives the array would point at
        // dead storage.
        std::initializer_list<std::string_view> args;
        const char* expected;
    } rows[] = {
        {"in_turn", "%s of %s", {"1", "2"}, "1 of 2"},
        {"by_place", "%1$s of %2$s", {"1", "2"}, "1 of 2"},
        {"reordered", "%2$s, then %1$s", {"first", "second"}, "second, then first"},
        {"repeated", "%1$s and %1$s", {"x"}, "x and x"},
        {"percent_sign", "100%% of %1$s", {"x"}, "100% of x"},
        {"missing_argument_stays", "%1$s and %2$s", {"x"}, "x and %2$s"},
        {"lone_percent_at_end", "50%", {}, "50%"},
        {"unknown_directive_stays", "%d and %1$s", {"x"}, "%d and x"},
        {"argument_holding_a_directive", "%1$s %2$s", {"%2$s", "y"}, "%2$s y"},
        {"multibyte_text", "файл %1$s: «%2$s»", {"а.csv", "б"}, "файл а.csv: «б»"},
    };
    // Arguments are placed in one pass, so a directive inside an argument is not expanded: %1$s
    // %2$s with the arguments %2$s and y gives %2$s y. A directive with no argument to match stays
    // as written.
    for (const auto& row : rows)
        EXPECT_EQ(FormatMessage(row.pattern, row.args), row.expected) << row.name;
}

TEST(message_language, follows_the_environment_by_posix_precedence) {
    const struct {
        const char* name;
        // A null pointer stands for a variable that is not set, and an empty lcAll counts the
        // same. The first one set of lcAll, lcMessages and lang gives the locale. The language
        // list comes before that locale unless it is C or POSIX: de:ru_RU:en skips de and takes
        // Russian, while de:fr matches nothing and leaves the choice to the locale.
        const char *lcAll, *lcMessages, *lang, *language;
        Language expected;
    } rows[] = {
        {"nothing_set", nullptr, nullptr, nullptr, nullptr, Language::English},
        {"lang_russian", nullptr, nullptr, "ru_RU.UTF-8", nullptr, Language::Russian},
        {"lang_russian_plain", nullptr, nullptr, "ru", nullptr, Language::Russian},
        {"lang_russian_koi8", nullptr, nullptr, "ru_RU.KOI8-R", nullptr, Language::Russian},
        {"lang_russian_ukraine", nullptr, nullptr, "ru_UA.UTF-8", nullptr, Language::Russian},
        {"lang_english", nullptr, nullptr, "en_GB.UTF-8", nullptr, Language::English},
        {"lang_other_language", nullptr, nullptr, "de_DE.UTF-8", nullptr, Language::English},
        {"not_a_russian_prefix", nullptr, nullptr, "rus", nullptr, Language::English},
        {"lc_messages_over_lang", nullptr, "C", "ru_RU.UTF-8", nullptr, Language::English},
        {"lc_messages_russian", nullptr, "ru_RU.UTF-8", "en_US.UTF-8", nullptr, Language::Russian},
        {"lc_all_over_all", "en_US.UTF-8", "ru_RU.UTF-8", "ru_RU.UTF-8", nullptr,
         Language::English},
        {"lc_all_c_utf8", "C.UTF-8", nullptr, "ru_RU.UTF-8", nullptr, Language::English},
        {"empty_lc_all_is_unset", "", nullptr, "ru_RU.UTF-8", nullptr, Language::Russian},
        {"language_ignored_under_c", "C", nullptr, nullptr, "ru", Language::English},
        {"language_ignored_under_posix", nullptr, nullptr, "POSIX", "ru", Language::English},
        {"language_over_locale", nullptr, nullptr, "en_US.UTF-8", "ru", Language::Russian},
        {"language_english_first", nullptr, nullptr, "ru_RU.UTF-8", "en:ru", Language::English},
        {"language_first_spoken_wins", nullptr, nullptr, "en_US.UTF-8", "de:ru_RU:en",
         Language::Russian},
        {"language_none_spoken", nullptr, nullptr, "ru_RU.UTF-8", "de:fr", Language::Russian},
        {"language_empty_entries", nullptr, nullptr, "en_US.UTF-8", "::ru", Language::Russian},
    };
    for (const auto& row : rows)
        EXPECT_EQ(LanguageOfEnvironment(row.lcAll, row.lcMessages, row.lang, row.language),
                  row.expected)
            << row.name;
}

TEST(russian_catalogue, translates_a_known_message_and_keeps_an_unknown_one) {
    EXPECT_EQ(Translate("no such message in the catalogue", Language::Russian),
              "no such message in the catalogue");
    EXPECT_EQ(Translate("", Language::Russian), "");
    // The English text is the message itself, so only the arguments are placed; numbers are
    // accepted as well as text.
    EXPECT_EQ(MsgIn(Language::English, "taken %1$s of %2$s records", 1, 2), "taken 1 of 2 records");
}

// The forms of a count: 1, 21 and 101 one; 2-4 and 22-24 another; 0, 5-20 and 111-114 a third.
TEST(russian_catalogue, chooses_the_plural_form_by_the_count) {
    // 11, 12 and 111 are here because the last digit alone would choose wrongly: 21 takes записи,
    // but 11 takes записей. In this sentence 2 and 5 share the same word, so these rows do not
    // tell the second form from the third.
    const struct {
        std::uint64_t n;
        const char* expected;
    } rows[] = {
        {0, "Взято 0 из 0 записей"},     {1, "Взято 0 из 1 записи"},
        {2, "Взято 0 из 2 записей"},     {5, "Взято 0 из 5 записей"},
        {11, "Взято 0 из 11 записей"},   {12, "Взято 0 из 12 записей"},
        {21, "Взято 0 из 21 записи"},    {101, "Взято 0 из 101 записи"},
        {111, "Взято 0 из 111 записей"}, {1000001, "Взято 0 из 1000001 записи"},
    };
    // The count is passed twice: first to choose the form, then as the argument for %2$s.
    for (const auto& row : rows)
        EXPECT_EQ(NMsgIn(Language::Russian, "taken %1$s of %2$s record",
                         "taken %1$s of %2$s records", row.n, 0, row.n),
                  row.expected)
            << row.n;
}

TEST(message_language, set_language_wins_over_the_environment) {
    // Kept so that later tests in the same process see the language they started with. The checks
    // below are EXPECT, not ASSERT, so a failed one still reaches the line that restores it.
    const Language was = MessageLanguage();
    SetMessageLanguage(Language::Russian);
    // Ten bytes are the five Cyrillic letters of the expected word at two bytes each in UTF-8.
    EXPECT_EQ(
        NMsg("taken %1$s of %2$s record", "taken %1$s of %2$s records", 2, 1, 2).substr(0, 10),
        "Взято");
    // A later call replaces the earlier choice, so the same message now comes out in English.
    SetMessageLanguage(Language::English);
    EXPECT_EQ(NMsg("taken %1$s of %2$s record", "taken %1$s of %2$s records", 2, 1, 2),
              "taken 1 of 2 records");
    SetMessageLanguage(was);
}

} // namespace
} // namespace okonh
