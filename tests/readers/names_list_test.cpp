// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Fixtures.h"
#include "ReadExpectations.h"
#include "okonh/Encoding.h"
#include "okonh/readers/Readers.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace okonh::readers {
namespace {

using fixtures::Record;
using test::AllProblems;

std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(OKONH_READER_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Four made-up groupings, long enough for the encoding to be told.
constexpr const char* kFour = "90001 пробная отрасль первая для проверки списка\n"
                              "90002 пробная отрасль вторая для проверки списка\n"
                              "90003 проверочное хозяйство с особыми мастерскими\n"
                              "90004 опытное производство учебных изделий\n";
const std::vector<Record> kFourNames = {
    {"90001", "пробная отрасль первая для проверки списка", ""},
    {"90002", "пробная отрасль вторая для проверки списка", ""},
    {"90003", "проверочное хозяйство с особыми мастерскими", ""},
    {"90004", "опытное производство учебных изделий", ""},
};
const std::vector<Record> kTwoNames = {{"90001", "пробная отрасль первая", ""},
                                       {"90002", "пробная отрасль вторая", ""}};

struct Case {
    const char* name;
    std::string text; // UTF-8, encoded as `encoding`
    TextEncoding encoding = TextEncoding::Utf8;
    Layout layout = Layout::Auto;
    bool endsWhole = false;
    std::map<std::string, std::string> known; // UTF-8
    Format format = Format::NamesList;
    std::vector<Record> records;
    std::size_t problemLine = 0; // 0: no problem expected
    const char* problem = "";
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class names_list : public testing::TestWithParam<Case> {};

TEST_P(names_list, reads_record_for_record) {
    const Case& c = GetParam();
    ReadOptions options;
    options.layout = c.layout;
    options.endsWhole = c.endsWhole;
    for (const auto& [code, name] : c.known)
        options.knownNames[code] = Utf8ToCp1251(name);
    const ReadResult result = ReadClassifier(fixtures::Encode(c.text, c.encoding), options);
    EXPECT_EQ(FormatName(result.format), FormatName(c.format));
    EXPECT_EQ(result.encoding, c.encoding);
    ASSERT_EQ(result.records.size(), c.records.size()) << AllProblems(result);
    for (std::size_t i = 0; i < c.records.size(); ++i) {
        EXPECT_EQ(result.records[i].code, c.records[i].code) << i;
        EXPECT_EQ(Cp1251ToUtf8(result.records[i].name), c.records[i].name) << i;
        EXPECT_EQ(Cp1251ToUtf8(result.records[i].enterprises), c.records[i].enterprises) << i;
    }
    if (c.problemLine == 0) {
        EXPECT_TRUE(result.problems.empty()) << AllProblems(result);
    } else {
        ASSERT_EQ(result.problems.size(), 1u) << AllProblems(result);
        EXPECT_EQ(result.problems[0].line, c.problemLine) << AllProblems(result);
        EXPECT_NE(result.problems[0].message.find(c.problem), std::string::npos)
            << AllProblems(result);
    }
}

Case Names(const char* name, std::string text, std::vector<Record> records = kTwoNames) {
    Case c;
    c.name = name;
    c.text = std::move(text);
    c.records = std::move(records);
    return c;
}

Case Encoded(const char* name, TextEncoding encoding) {
    Case c = Names(name, kFour, kFourNames);
    c.encoding = encoding;
    return c;
}

Case With(Case c, Format format, std::size_t line = 0, const char* problem = "") {
    c.format = format;
    c.problemLine = line;
    c.problem = problem;
    return c;
}

Case Laid(Case c, Layout layout) {
    c.layout = layout;
    return c;
}

// A table's last record may go on overleaf unless the text is known to end whole.
Case Whole(Case c) {
    c.endsWhole = true;
    return c;
}

Case Known(Case c, std::map<std::string, std::string> known) {
    c.known = std::move(known);
    return c;
}

// `count` made-up names, 90011 on, a line each, and their records.
std::string Tail(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text +=
            std::to_string(90011 + i) + " пробная подотрасль номер " + std::to_string(i + 1) + "\n";
    return text;
}
std::vector<Record> TailRecords(std::size_t count) {
    std::vector<Record> records;
    for (std::size_t i = 0; i < count; ++i)
        records.push_back(
            {std::to_string(90011 + i), "пробная подотрасль номер " + std::to_string(i + 1), ""});
    return records;
}
std::vector<Record> Prepended(Record first, std::vector<Record> rest) {
    rest.insert(rest.begin(), std::move(first));
    return rest;
}

INSTANTIATE_TEST_SUITE_P(
    cases, names_list,
    testing::Values(
        Encoded("one_blank_utf8", TextEncoding::Utf8),
        Encoded("one_blank_windows_1251", TextEncoding::Windows1251),
        Encoded("one_blank_cp866", TextEncoding::Cp866),
        Encoded("one_blank_koi8r", TextEncoding::Koi8r),
        Names("hyphen", "90001 - пробная отрасль первая\n90002 - пробная отрасль вторая\n"),
        Names("en_dash", "90001 – пробная отрасль первая\n90002 – пробная отрасль вторая\n"),
        Names("em_dash", "90001—пробная отрасль первая\n90002—пробная отрасль вторая\n"),
        Names("full_stop", "90001. пробная отрасль первая\n90002. пробная отрасль вторая\n"),
        Names("colon", "90001: пробная отрасль первая\n90002: пробная отрасль вторая\n"),
        // A TAB or a ';' between makes it a table of two columns, read as such.
        With(Names("tab", "90001\tпробная отрасль первая\n90002\tпробная отрасль вторая\n"),
             Format::Delimited),
        With(Names("semicolon", "90001; пробная отрасль первая\n90002; пробная отрасль вторая\n"),
             Format::Delimited),
        Names("check_digit", "90001 3 пробная отрасль первая\n90002 8 пробная отрасль вторая\n"),
        Names("check_digit_and_dash",
              "90001 3 - пробная отрасль первая\n90002 8 - пробная отрасль вторая\n"),
        Names("quoted_name", "90001 \"пробная отрасль первая\"\n90002 «пробная отрасль вторая»\n"),
        Names("quoted_code_and_name",
              "\"90001\" \"пробная отрасль первая\"\n\"90002\" \"пробная отрасль вторая\"\n"),
        Names("quotes_inside_stay",
              "90001 пробная отрасль \"первая\"\n90002 пробная отрасль вторая\n",
              {{"90001", "пробная отрасль \"первая\"", ""},
               {"90002", "пробная отрасль вторая", ""}}),
        Names("capital_lowered", "90001 Пробная отрасль первая\n90002 Пробная отрасль вторая\n"),
        Names("title_above_and_blank_lines_between",
              "Пробный список отраслей\n\n90001 пробная отрасль первая\n\n"
              "90002 пробная отрасль вторая\n\n"),
        Names("continuation_joins_the_name",
              "90001 пробная отрасль\n      первая\n90002 пробная отрасль\nвторая\n"
              "90003 материально -\n      техническое\n",
              {{"90001", "пробная отрасль первая", ""},
               {"90002", "пробная отрасль вторая", ""},
               {"90003", "материально - техническое", ""}}),
        Names("hyphenated_word_joins_without_a_blank", "90001 пробная отрасль\nперво-\nначальная\n",
              {{"90001", "пробная отрасль перво-начальная", ""}}),
        Names("last_name_need_not_end_whole", "90001 пробная отрасль первая\n"
                                              "90002 пробная отрасль вторая"),
        // Left out, and said.
        With(Names("wrong_check_digit",
                   "90001 3 пробная отрасль первая\n90002 8 пробная отрасль вторая\n"
                   "90003 5 пробная отрасль третья\n"),
             Format::NamesList, 3, "90003: check digit 5 does not match the code (expected 2)"),
        With(Names("mistyped_code_is_not_joined_to_the_name_above",
                   "90001 пробная отрасль первая\n9002 пробная отрасль лишняя\n"
                   "90002 пробная отрасль вторая\n"),
             Format::NamesList, 2, "\"9002\" begins the line but is no five-digit code"),
        With(Names("stray_lines_after_a_blank_line",
                   "90001 пробная отрасль первая\n90002 пробная отрасль вторая\n\n"
                   "пробная приписка\nв две строки\n"),
             Format::NamesList, 4, "lines 4-5 hold no code"),
        With(Names("code_given_twice",
                   "90001 пробная отрасль первая\n90002 пробная отрасль вторая\n"
                   "90001 пробная отрасль повторная\n"),
             Format::NamesList, 3, "90001: already at line 1"),
        With(Names("cut_off_at_the_end",
                   "90001 пробная отрасль первая\n90002 пробная отрасль вторая\n"
                   "90003 пробная отрасль и\n"),
             Format::NamesList, 3, "90003: incomplete: cut off"),
        // Some line shows a list's column: a table, its collapsed lines refused, with advice
        // that works.
        With(Whole(Names("a_list_column_makes_it_a_table",
                         "90001 3  пробная отрасль первая  пробные склады\n"
                         "90002 8 пробная отрасль вторая\n90003 2  проверочное хозяйство\n",
                         {{"90001", "пробная отрасль первая", "пробные склады"},
                          {"90003", "проверочное хозяйство", ""}})),
             Format::PublishedText, 2, "--layout=names"),
        Laid(Names("names_layout_when_told",
                   "90001 3  пробная отрасль первая  пробные склады\n"
                   "90002 8 пробная отрасль вторая\n",
                   {{"90001", "пробная отрасль первая пробные склады", ""},
                    {"90002", "пробная отрасль вторая", ""}}),
             Layout::Names),
        With(Whole(Laid(Names("table_layout_when_told",
                              "90001 пробная\n"
                              "90002 пробная отрасль вторая\n",
                              {{"90001", "пробная", ""}}),
                        Layout::Table)),
             Format::PublishedText, 2, "ambiguous"),
        // The name the tables hold, with more after it: a list whose column was lost, or a
        // fuller name. No line shows which, so it is left out, never split at the known name.
        With(Whole(Known(Names("known_name_with_more_after_it",
                               "90001 пробная отрасль первая пробные склады\n"
                               "90002 пробная отрасль вторая\n",
                               {{"90002", "пробная отрасль вторая", ""}}),
                         {{"90001", "пробная отрасль первая"}})),
             Format::NamesList, 1, "goes on past the name the names table holds"),
        // Told it is the published table, the known name settles the collapsed line.
        With(Whole(Laid(Known(Names("known_name_with_more_after_it_in_a_table_when_told",
                                    "90001 пробная отрасль первая пробные склады\n"
                                    "90002 пробная отрасль вторая\n",
                                    {{"90001", "пробная отрасль первая", "пробные склады"}}),
                              {{"90001", "пробная отрасль первая"}}),
                        Layout::Table)),
             Format::PublishedText, 2, "ambiguous"),
        // One name runs past the one the tables hold, among plain ones: still a names list, that
        // line left out with the options that read it either way.
        With(Known(Names("one_fuller_name_among_plain_names",
                         "90001 пробная отрасль первая с дополнением\n" + Tail(5), TailRecords(5)),
                   {{"90001", "пробная отрасль первая"}}),
             Format::NamesList, 1, "--layout=names, and if the file is the published table"),
        Laid(Known(Names("names_layout_takes_a_fuller_name_whole",
                         "90001 пробная отрасль первая с дополнением\n" + Tail(5),
                         Prepended({"90001", "пробная отрасль первая с дополнением", ""},
                                   TailRecords(5))),
                   {{"90001", "пробная отрасль первая"}}),
             Layout::Names),
        Known(Names("known_name_alone", "90001 пробная отрасль первая\n"
                                        "90002 пробная отрасль вторая\n"),
              {{"90001", "пробная отрасль первая"}}),
        // The dash form in a table is read too, no longer blamed on the names table.
        With(Whole(Known(Names("dash_form_in_a_table",
                               "90001 3  пробная отрасль первая  пробные склады\n"
                               "90002 - пробная отрасль вторая\n",
                               {{"90001", "пробная отрасль первая", "пробные склады"},
                                {"90002", "пробная отрасль вторая", ""}}),
                         {{"90002", "пробная отрасль вторая"}})),
             Format::PublishedText)),
    [](const auto& info) { return std::string(info.param.name); });

// No line shows a second column, and some lines go on past a name the tables know: a fuller name
// or a list run into it, which only the user can tell. However many they are, none is split
// at the known name (a name's tail stored as a list); each is left out with the options that
// read it either way, and the rest is read as the names it is. Where the text shows itself
// the published table (lists too long for a name) or the user says so, the known names settle
// the collapsed lines as before.
struct PastKnown {
    const char* name;
    std::string text; // UTF-8
    Layout layout;
    const char* fixture; // read instead of `text` when set
    std::map<std::string, std::string> known;
    Format format;
    std::vector<Record> records;
    std::vector<std::size_t> leftOut; // lines
    const char* said;                 // in each of them
};

void PrintTo(const PastKnown& c, std::ostream* os) {
    *os << c.name;
}

class past_known_names : public testing::TestWithParam<PastKnown> {};

TEST_P(past_known_names, are_never_split_at_the_known_name_alone) {
    const PastKnown& c = GetParam();
    ReadOptions options;
    options.layout = c.layout;
    options.endsWhole = true;
    for (const auto& [code, name] : c.known)
        options.knownNames[code] = Utf8ToCp1251(name);
    const ReadResult result =
        ReadClassifier(c.fixture != nullptr ? ReadFixture(c.fixture) : c.text, options);
    EXPECT_EQ(FormatName(result.format), FormatName(c.format));
    ASSERT_EQ(result.records.size(), c.records.size()) << AllProblems(result);
    for (std::size_t i = 0; i < c.records.size(); ++i) {
        EXPECT_EQ(result.records[i].code, c.records[i].code) << i;
        EXPECT_EQ(Cp1251ToUtf8(result.records[i].name), c.records[i].name) << i;
        EXPECT_EQ(Cp1251ToUtf8(result.records[i].enterprises), c.records[i].enterprises) << i;
    }
    std::vector<std::size_t> lines;
    for (const auto& p : result.problems) {
        lines.push_back(p.line);
        EXPECT_NE(p.message.find(c.said), std::string::npos) << p.message;
    }
    EXPECT_EQ(lines, c.leftOut) << AllProblems(result);
}

// Made up: five lines of one blank each, two going on past the names held.
constexpr const char* kFivePast = "90001 пробная отрасль добавка\n"
                                  "90002 пробная отрасль вторая пробное продолжение\n"
                                  "90003 пробное имя три\n"
                                  "90004 пробное имя четыре\n"
                                  "90005 пробное имя пять\n";
const std::map<std::string, std::string> kFiveKnown = {{"90001", "пробная отрасль"},
                                                       {"90002", "пробная отрасль вторая"}};

// `count` lines of made-up names, 90011 on, the first `past` of them going on past their names
// held; the known names and the records a names list takes.
std::string LongText(std::size_t count, std::size_t past) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += std::to_string(90011 + i) + " пробная подотрасль номер " + std::to_string(i + 1) +
                (i < past ? " пробное продолжение\n" : "\n");
    return text;
}
std::map<std::string, std::string> LongKnown(std::size_t count) {
    std::map<std::string, std::string> known;
    for (std::size_t i = 0; i < count; ++i)
        known[std::to_string(90011 + i)] = "пробная подотрасль номер " + std::to_string(i + 1);
    return known;
}
std::vector<Record> LongNames(std::size_t count, std::size_t past) {
    std::vector<Record> records = TailRecords(count);
    records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(past));
    return records;
}
std::vector<std::size_t> FirstLines(std::size_t count) {
    std::vector<std::size_t> lines;
    for (std::size_t i = 1; i <= count; ++i)
        lines.push_back(i);
    return lines;
}

INSTANTIATE_TEST_SUITE_P(
    cases, past_known_names,
    testing::Values(
        PastKnown{"five_lines_two_past_known_names",
                  kFivePast,
                  Layout::Auto,
                  nullptr,
                  kFiveKnown,
                  Format::NamesList,
                  {{"90003", "пробное имя три", ""},
                   {"90004", "пробное имя четыре", ""},
                   {"90005", "пробное имя пять", ""}},
                  {1, 2},
                  "if the file is the published table with its columns run together, with "
                  "--layout=table"},
        PastKnown{"five_lines_told_table_split_at_the_known_names",
                  kFivePast,
                  Layout::Table,
                  nullptr,
                  kFiveKnown,
                  Format::PublishedText,
                  {{"90001", "пробная отрасль", "добавка"},
                   {"90002", "пробная отрасль вторая", "пробное продолжение"}},
                  {3, 4, 5},
                  "ambiguous"},
        PastKnown{"long_file_a_few_past_known_names", LongText(20, 3), Layout::Auto, nullptr,
                  LongKnown(20), Format::NamesList, LongNames(20, 3), FirstLines(3),
                  "goes on past the name the names table holds"},
        PastKnown{"long_file_most_past_known_names", LongText(20, 12), Layout::Auto, nullptr,
                  LongKnown(20), Format::NamesList, LongNames(20, 12), FirstLines(12),
                  "goes on past the name the names table holds"},
        // A page of the published table: its lists run over more lines than a name does, so the
        // known name settles the collapsed line of 51222 (as the data tables are rebuilt).
        PastKnown{"published_page_split_at_the_known_name",
                  "",
                  Layout::Auto,
                  "transport-51221-51300.txt",
                  {{"51222", "лесосплав"}, {"51300", "авиационный транспорт"}},
                  Format::PublishedText,
                  {{"51222", "лесосплав", "предприятия по лесосплаву и лесоперевалочные базы"}},
                  {1, 22},
                  "incomplete"}),
    [](const auto& info) { return std::string(info.param.name); });

// A page of the published table whose columns were all lost: its lists run over many lines, so
// it is no names list, and its records stay refused rather than stored with lists for names.
TEST(names_list, collapsed_table_page_is_no_names_list) {
    const ReadResult result = ReadClassifier(ReadFixture("transport-51221-51300.txt"), {});
    EXPECT_EQ(result.format, Format::PublishedText);
    EXPECT_TRUE(result.records.empty()) << AllProblems(result);
}

// Read as a table, a plain list loses its lines; each refusal names the option that reads it.
TEST(names_list, a_plain_list_read_as_a_table_points_to_the_names_layout) {
    ReadOptions options;
    options.format = Format::PublishedText;
    const ReadResult result = ReadClassifier(kFour, options);
    ASSERT_FALSE(result.problems.empty());
    for (const auto& p : result.problems) {
        const auto at = p.message.find("--layout=names");
        EXPECT_NE(at, std::string::npos) << p.message;
        EXPECT_EQ(p.message.find("--layout=names", at + 1), std::string::npos)
            << "said once: " << p.message;
    }
}

// Told to read a plain list as CSV, the reader finds no fields; its refusal names what reads it,
// not a column of codes the list does not have.
TEST(names_list, read_as_csv_points_to_what_reads_a_plain_list) {
    for (const char* column : {"", "1"}) {
        ReadOptions options;
        options.format = Format::Delimited;
        options.columns.code = column;
        try {
            ReadClassifier(kFour, options);
            ADD_FAILURE() << "read, code column \"" << column << "\"";
        } catch (const ReadError& e) {
            const std::string why = e.what();
            EXPECT_NE(why.find("import it without --input-format, or with --layout=names"),
                      std::string::npos)
                << why;
            EXPECT_EQ(why.find("--code-column"), std::string::npos) << why;
        }
    }
    // A table whose codes are elsewhere keeps the advice that finds them.
    ReadOptions options;
    options.format = Format::Delimited;
    try {
        ReadClassifier("имя;код\nпробная отрасль;9001\n", options);
        ADD_FAILURE() << "read";
    } catch (const ReadError& e) {
        EXPECT_NE(std::string(e.what()).find("--code-column"), std::string::npos) << e.what();
    }
}

TEST(names_list, layout_option_values) {
    ReadOptions options;
    std::string error;
    EXPECT_TRUE(SetReadOption("--layout", "names", options, error));
    EXPECT_EQ(options.layout, Layout::Names);
    EXPECT_TRUE(SetReadOption("--layout", "TABLE", options, error));
    EXPECT_EQ(options.layout, Layout::Table);
    EXPECT_FALSE(SetReadOption("--layout", "columns", options, error));
    EXPECT_NE(error.find("use auto, table or names"), std::string::npos) << error;
}

} // namespace
} // namespace okonh::readers
