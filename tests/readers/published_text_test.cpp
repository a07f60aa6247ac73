// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Fixtures.h"
#include "okonh/Encoding.h"
#include "okonh/readers/Readers.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace okonh::readers {
namespace {

namespace fs = std::filesystem;

// The published reader's results in UTF-8, so the cases below read as the page does.
struct PublishedRecord {
    std::string code;
    std::string name;
    std::string enterprises;
    // Counts from 1 and names the line the record starts on, even when its list wraps onto later
    // lines.
    std::size_t line = 0;
};

// Holds one of two outcomes. After a refusal `usable` is false, `refusal` has the message,
// `encoding` stays Auto and both lists stay empty, because a throwing ReadClassifier never reaches
// the lines that fill them. Otherwise `records` and `problems` can both have entries, since a
// record left out is reported without stopping the rest.
struct PublishedText {
    bool usable = true;
    std::string refusal; // the ReadError's message when not usable
    TextEncoding encoding = TextEncoding::Auto;
    std::vector<PublishedRecord> records;
    std::vector<ReadProblem> problems;
};

// The table layout is named: a page of names alone would be read as a names list.
PublishedText ParsePublishedText(std::string_view bytes,
                                 const std::map<std::string, std::string>& knownNames,
                                 bool endsWhole = false) {
    ReadOptions options;
    options.layout = Layout::Table;
    // When false, the reader takes the text as possibly cut off, so the last record is reported
    // incomplete instead of returned. Cases that expect their last record back must pass true.
    options.endsWhole = endsWhole;
    // The reader works in Windows-1251, so the names are converted on the way in just as the
    // records are converted back below. A name left in UTF-8 would not match the start of its
    // line.
    for (const auto& [code, name] : knownNames)
        options.knownNames[code] = Utf8ToCp1251(name);
    PublishedText text;
    try {
        const ReadResult read = ReadClassifier(bytes, options);
        // Checked here so that every case also proves the text was recognised as this format. The
        // check is not fatal: the results are still copied and the case goes on to its own checks.
        EXPECT_EQ(read.format, Format::PublishedText);
        text.encoding = read.encoding;
        for (const auto& r : read.records)
            text.records.push_back(
                {r.code, Cp1251ToUtf8(r.name), Cp1251ToUtf8(r.enterprises), r.line});
        text.problems = read.problems;
    } catch (const ReadError& e) {
        // Only ReadError counts as a refusal. Another kind of exception passes through and fails
        // the test that called.
        text.usable = false;
        text.refusal = e.what();
    }
    return text;
}

// Opened in binary so that line endings and non-ASCII bytes arrive untouched. A file that cannot
// be opened gives an empty string and no failure here, so the caller has to notice it.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(fs::path(OKONH_READER_FIXTURES) / name, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// The problem reported at `line`, or an empty text.
std::string ProblemAt(const PublishedText& text, std::size_t line) {
    for (const auto& p : text.problems)
        if (p.line == line)
            return p.message;
    // An empty text makes the callers' find() return npos, so a problem that was never reported
    // fails their EXPECT_NE checks. When a line has several problems, only the first is seen.
    return {};
}

std::string AllProblems(const PublishedText& text) {
    std::string all;
    for (const auto& p : text.problems)
        all += std::to_string(p.line) + ": " + p.message + "\n";
    return all;
}

// Both names are needed. The page's columns have collapsed to single blanks, so without a known
// name the end of the name cannot be found; 51300 would then be reported as ambiguous and not as
// incomplete.
const std::map<std::string, std::string> kPageNames = {{"51222", "лесосплав"},
                                                       {"51300", "авиационный транспорт"}};

TEST(published_page, record_between_cut_ends_comes_out_whole) {
    const auto text = ParsePublishedText(ReadFixture("transport-51221-51300.txt"), kPageNames);
    ASSERT_TRUE(text.usable);
    EXPECT_EQ(text.encoding, TextEncoding::Utf8);
    ASSERT_EQ(text.records.size(), 1u) << AllProblems(text);
    EXPECT_EQ(text.records[0].code, "51222");
    EXPECT_EQ(text.records[0].name, "лесосплав");
    EXPECT_EQ(text.records[0].enterprises, "предприятия по лесосплаву и лесоперевалочные базы");
    EXPECT_EQ(text.records[0].line, 20u);
}

TEST(published_page, cut_ends_are_reported_incomplete) {
    const auto text = ParsePublishedText(ReadFixture("transport-51221-51300.txt"), kPageNames);
    EXPECT_EQ(text.problems.size(), 2u) << AllProblems(text);
    // The page opens inside the list of 51221, whose code is on an earlier page.
    const auto head = ProblemAt(text, 1);
    EXPECT_NE(head.find("incomplete"), std::string::npos) << head;
    EXPECT_NE(head.find("lines 1-19"), std::string::npos) << head;
    EXPECT_NE(head.find("before 51222"), std::string::npos) << head;
    // The page stops inside the list of 51300, after "(объединенные".
    const auto tail = ProblemAt(text, 22);
    EXPECT_NE(tail.find("51300: incomplete"), std::string::npos) << AllProblems(text);
}

TEST(published_page, collapsed_line_without_a_known_name_is_ambiguous) {
    const auto text = ParsePublishedText(ReadFixture("transport-51221-51300.txt"), {});
    EXPECT_TRUE(text.records.empty());
    EXPECT_NE(ProblemAt(text, 20).find("51222: ambiguous"), std::string::npos) << AllProblems(text);
    EXPECT_NE(ProblemAt(text, 22).find("51300: ambiguous"), std::string::npos) << AllProblems(text);
    // Both ways out, and neither asks for a table the installed program's user has not got.
    EXPECT_NE(ProblemAt(text, 20).find("set the columns apart by two blanks or more, or import "
                                       "the name first"),
              std::string::npos)
        << AllProblems(text);
    EXPECT_EQ(AllProblems(text).find("names table"), std::string::npos) << AllProblems(text);
}

// The three variants are a code one digit short, a code run together with its check digit (90002
// and 8), and a code one digit too long.
TEST(published_page, line_beginning_like_a_record_with_a_mistyped_code_is_not_taken_as_a_list) {
    // Taken as the record above going on, the mistyped record's texts would go into its list.
    for (const std::string mistyped : {"9000 2", "900028", "900002 2"}) {
        const std::string page = "90001 3  пробная отрасль первая  предприятия и\n"
                                 "                                 склады\n" +
                                 mistyped +
                                 "  пробная отрасль вторая  базы\n"
                                 "90003 2  проверочное хозяйство   мастерские\n";
        const auto text = ParsePublishedText(page, {}, true);
        ASSERT_EQ(text.records.size(), 1u) << mistyped << "\n" << AllProblems(text);
        EXPECT_EQ(text.records[0].code, "90003");
        EXPECT_NE(ProblemAt(text, 1).find("90001: line 3 begins like a record, but \"" + mistyped +
                                          "\" is no five-digit code"),
                  std::string::npos)
            << AllProblems(text);
    }
    // A list line that merely begins with a number stays the list's.
    const auto text = ParsePublishedText("90001 3  пробная отрасль первая  гостиницы на\n"
                                         "                                 1000 мест и более\n",
                                         {}, true);
    // Unlike the mistyped lines, which start at the left edge, this one is indented below the
    // list, so its 1000 is read as text and joined on with one blank.
    ASSERT_EQ(text.records.size(), 1u) << AllProblems(text);
    EXPECT_EQ(text.records[0].enterprises, "гостиницы на 1000 мест и более");
}

// A known name that contradicts the page is not dropped in favour of guessing a split:
// "лесосплавные работы" shares its first letters with "лесосплав", yet the record is left out.
// 51300 has no known name here and is left out too.
TEST(published_page, known_name_that_the_line_does_not_begin_with_is_reported) {
    const auto text = ParsePublishedText(ReadFixture("transport-51221-51300.txt"),
                                         {{"51222", "лесосплавные работы"}});
    EXPECT_TRUE(text.records.empty());
    EXPECT_NE(ProblemAt(text, 20).find("does not begin with the name"), std::string::npos)
        << AllProblems(text);
}

TEST(published_page, wrong_check_digit_is_reported) {
    std::string page = ReadFixture("transport-51221-51300.txt");
    // Seven bytes replace seven, so the line numbers hold. If the fixture no longer contains
    // "51222 9", find() returns npos and replace() throws std::out_of_range.
    page.replace(page.find("51222 9"), 7, "51222 8");
    const auto text = ParsePublishedText(page, kPageNames);
    EXPECT_TRUE(text.records.empty());
    EXPECT_NE(ProblemAt(text, 20).find("check digit 8 does not match the code (expected 9)"),
              std::string::npos)
        << AllProblems(text);
}

// Both digits agree with weights 1 to 5 from the left, summed modulo 11: 51222 gives 5+2+6+8+10 =
// 31, remainder 9, and 51300 gives 5+2+9 = 16, remainder 5. Pages written inline in these tests
// need matching digits too, or their records are reported and not returned.
TEST(check_digit, matches_the_published_page) {
    EXPECT_EQ(CheckDigit("51222"), '9');
    EXPECT_EQ(CheckDigit("51300"), '5');
}

struct Variant {
    const char* name;
    TextEncoding encoding;
    const char* eol;
};

class column_sample : public testing::TestWithParam<Variant> {};

TEST_P(column_sample, reads_the_same_in_every_encoding_and_line_ending) {
    std::string sample = ReadFixture("column-sample.txt");
    ASSERT_FALSE(sample.empty()) << "fixture column-sample.txt missing";
    sample = fixtures::Encode(sample, GetParam().encoding);
    std::string input;
    // Replacing byte by byte after encoding works because in all four encodings the byte 0x0A is
    // only ever a line feed, never part of a letter.
    for (const char c : sample)
        input += c == '\n' ? std::string(GetParam().eol) : std::string(1, c);

    const auto text = ParsePublishedText(input, {}, true);
    // The encoding is never passed to the reader, so this checks that it was detected from the
    // bytes alone.
    EXPECT_EQ(text.encoding, GetParam().encoding);
    EXPECT_TRUE(text.problems.empty()) << AllProblems(text);
    struct Expected {
        const char* code;
        const char* name;
        const char* enterprises;
        std::size_t line;
    };
    const Expected expected[] = {
        {"10000", "промышленность", "", 1},
        {"51222", "лесосплав", "предприятия по лесосплаву и лесоперевалочные базы", 2},
        {"21241", "птицеводство яичное", "производство яиц", 4}, // split at the list's column
        {"80000", "материально - техническое снабжение и сбыт", "",
         5}, // name wrapped in its column
    };
    ASSERT_EQ(text.records.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(text.records[i].code, expected[i].code);
        EXPECT_EQ(text.records[i].name, expected[i].name);
        EXPECT_EQ(text.records[i].enterprises, expected[i].enterprises);
        EXPECT_EQ(text.records[i].line, expected[i].line);
    }
}

// UTF-8 and Windows-1251 are tried with all three line endings, the other two encodings with one
// each. The names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(variants, column_sample,
                         testing::Values(Variant{"utf8_lf", TextEncoding::Utf8, "\n"},
                                         Variant{"utf8_crlf", TextEncoding::Utf8, "\r\n"},
                                         Variant{"utf8_cr", TextEncoding::Utf8, "\r"},
                                         Variant{"cp1251_lf", TextEncoding::Windows1251, "\n"},
                                         Variant{"cp1251_crlf", TextEncoding::Windows1251, "\r\n"},
                                         Variant{"cp1251_cr", TextEncoding::Windows1251, "\r"},
                                         Variant{"cp866_crlf", TextEncoding::Cp866, "\r\n"},
                                         Variant{"koi8r_lf", TextEncoding::Koi8r, "\n"}),
                         [](const auto& info) { return info.param.name; });

struct Joining {
    const char* name;
    const char* input;
    const char* expectedName;
    const char* expectedList;
};

class joining : public testing::TestWithParam<Joining> {};

TEST_P(joining, wrapped_lines) {
    // The text is said to end whole because its only record is also its last, and would otherwise
    // be reported incomplete.
    const auto text = ParsePublishedText(GetParam().input, {}, true);
    ASSERT_EQ(text.records.size(), 1u) << AllProblems(text);
    EXPECT_EQ(text.records[0].name, GetParam().expectedName);
    EXPECT_EQ(text.records[0].enterprises, GetParam().expectedList);
}

// What stands before the hyphen at a line's end decides the joining: "материально -" keeps a blank
// on both sides, "материально-" takes the next line directly. In the last case \xC2\xA0 is a
// no-break space in UTF-8, mixed with tabs and plain blanks in a single gap.
INSTANTIATE_TEST_SUITE_P(
    cases, joining,
    testing::Values(
        Joining{"spaced_hyphen_keeps_its_blanks", "80000 8  материально -\n         техническое\n",
                "материально - техническое", ""},
        Joining{"hyphen_inside_a_word_joins_without_blank",
                "80000 8  материально-\n         техническое\n", "материально-техническое", ""},
        Joining{"capitalised_name_is_lowered", "51222 9  Лесосплав  предприятия по лесосплаву\n",
                "лесосплав", "предприятия по лесосплаву"},
        Joining{"abbreviation_keeps_its_capitals", "51222 9  ЭВМ  предприятия\n", "ЭВМ",
                "предприятия"},
        Joining{"tab_and_no_break_space_separate_columns",
                "51222 9\tлесосплав\t\xC2\xA0 предприятия по\n\t\t\t\xC2\xA0 лесосплаву\n",
                "лесосплав", "предприятия по лесосплаву"}),
    [](const auto& info) { return info.param.name; });

TEST(published_text, unusable_input) {
    // The length 11 keeps the zero byte and the "y" after it; built from the literal alone, the
    // string would stop at "x".
    EXPECT_FALSE(ParsePublishedText(std::string("51222 9 x\0y", 11), {}).usable);
    EXPECT_FALSE(ParsePublishedText("no codes here\nat all\n", {}).usable);
    EXPECT_FALSE(ParsePublishedText("", {}).usable);
}

TEST(published_text, utf8_with_a_stray_byte_is_refused_not_read_as_windows_1251) {
    // The letter before \xA0 is already complete, so the byte stands alone and breaks the UTF-8.
    // The escape ends there because the next letter is a Cyrillic "а"; a Latin "a" would be read
    // as another hex digit.
    const std::string page = "51222 9  лесосплав  предприятия по лесосплаву\n"
                             "51300 5  авиационный транспорт  предприятия\xA0авиации\n";
    const auto text = ParsePublishedText(page, {}, true);
    EXPECT_FALSE(text.usable);
    EXPECT_TRUE(text.records.empty());
    EXPECT_NE(text.refusal.find("not well-formed UTF-8 at line 2"), std::string::npos)
        << text.refusal;
    // Windows-1251 text, whose letters seldom pair up as UTF-8, is still read as such.
    const auto cp1251 =
        ParsePublishedText(Utf8ToCp1251(page.substr(0, page.find('\n') + 1)), {}, true);
    // Only the first line is converted, as the stray byte is on the second.
    EXPECT_EQ(cp1251.encoding, TextEncoding::Windows1251);
    ASSERT_EQ(cp1251.records.size(), 1u) << AllProblems(cp1251);
    EXPECT_EQ(cp1251.records[0].name, "лесосплав");
}

TEST(published_text, last_record_is_whole_only_when_the_text_is_said_to_end_whole) {
    const std::string page = "51222 9  лесосплав              предприятия по лесосплаву и\n"
                             "                                лесоперевалочные базы\n"
                             "51300 5  авиационный транспорт  предприятия и организации по\n"
                             "                                эксплуатации и обслуживанию\n"
                             "                                гражданской авиации,\n"
                             "                                самостоятельные авиаотряды\n";
    // Nothing in the page itself shows whether the list of 51300 goes on, so the same bytes give
    // one record here and two below, where the caller vouches for the end.
    const auto cut = ParsePublishedText(page, {});
    ASSERT_EQ(cut.records.size(), 1u) << AllProblems(cut);
    EXPECT_EQ(cut.records[0].code, "51222");
    EXPECT_NE(ProblemAt(cut, 3).find("51300: incomplete"), std::string::npos) << AllProblems(cut);
    const auto whole = ParsePublishedText(page, {}, true);
    EXPECT_EQ(whole.records.size(), 2u) << AllProblems(whole);
}

// Columns shown by earlier records do not split a later line whose blanks were collapsed.
struct MixedLayout {
    const char* name;
    const char* line; // follows a record that shows the columns
    std::map<std::string, std::string> known;
    const char* expectedName; // nullptr: reported, not imported
    const char* expectedList;
};

class mixed_layout : public testing::TestWithParam<MixedLayout> {};

TEST_P(mixed_layout, collapsed_line_is_not_cut_at_the_remembered_column) {
    // The list column is 29, as in the column sample.
    std::string page = "51000 7  транспорт           предприятия транспорта\n";
    page += GetParam().line;
    const auto text = ParsePublishedText(page, GetParam().known, true);
    const auto found = std::find_if(text.records.begin(), text.records.end(),
                                    [](const auto& r) { return r.code != "51000"; });
    if (GetParam().expectedName == nullptr) {
        // The streamed text is evaluated only when the check fails, that is, when `found` does
        // point at a record.
        EXPECT_EQ(found, text.records.end()) << found->name << " | " << found->enterprises;
        EXPECT_NE(ProblemAt(text, 2).find("ambiguous"), std::string::npos) << AllProblems(text);
        return;
    }
    ASSERT_NE(found, text.records.end()) << AllProblems(text);
    EXPECT_EQ(found->name, GetParam().expectedName);
    EXPECT_EQ(found->enterprises, GetParam().expectedList);
}

// Cutting at column 29 regardless would go wrong in the collapsed lines: in the 51222 line it
// falls after "предприятия", giving that word to the name, and in the 51221 line it falls inside
// "порты". In the aligned line the name starts at column 9 and takes 19 letters and blanks, so
// after one blank "производство" starts exactly at 29 and the cut is accepted.
INSTANTIATE_TEST_SUITE_P(
    cases, mixed_layout,
    testing::Values(
        MixedLayout{"known_name_settles_it",
                    "51222 9 лесосплав предприятия по лесосплаву и лесоперевалочные базы\n",
                    {{"51222", "лесосплав"}},
                    "лесосплав",
                    "предприятия по лесосплаву и лесоперевалочные базы"},
        MixedLayout{"unknown_name_is_ambiguous",
                    "51222 9 лесосплав предприятия по лесосплаву и лесоперевалочные базы\n",
                    {},
                    nullptr,
                    nullptr},
        MixedLayout{"short_collapsed_line_is_ambiguous",
                    "51221 4 речной транспорт порты\n",
                    {},
                    nullptr,
                    nullptr},
        MixedLayout{"aligned_line_keeps_fixed_positions",
                    "21241 9  птицеводство яичное производство яиц\n",
                    {},
                    "птицеводство яичное",
                    "производство яиц"}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace okonh::readers
