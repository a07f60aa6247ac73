// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Fixtures.h"
#include "ReadExpectations.h"
#include "okonh/Encoding.h"
#include "okonh/readers/Readers.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace okonh::readers {
namespace {

namespace fs = std::filesystem;
using fixtures::Record;
using test::AllProblems;
using test::ExpectRecords;
using test::ExpectRefused;

std::string ProblemAt(const ReadResult& result, std::size_t line) {
    for (const auto& p : result.problems)
        if (p.line == line)
            return p.message;
    // An empty string serves both kinds of check: comparing with "" asserts that the line has no
    // problem, and find() on it yields npos, so a test expecting some wording fails when the
    // problem is absent.
    return {};
}

// --- every format in every encoding ------------------------------------------------------

struct Made {
    const char* name;
    Format format;
    TextEncoding encoding;
    // The bytes are built when the test body calls this, so a case holds a recipe and no file
    // contents while the suite is being registered.
    std::function<std::string()> make;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it the
// struct would be shown as a dump of its raw bytes.
void PrintTo(const Made& made, std::ostream* os) {
    *os << made.name;
}

class each_format : public testing::TestWithParam<Made> {};

// Reads with default options, so format and encoding must both be worked out from the bytes. The
// same sample goes in whatever the container, and the same records must come out with no problem
// reported. A reader that recovers the records but complains about a row still fails here.
TEST_P(each_format, reads_the_records_and_tells_format_and_encoding) {
    const ReadResult result = ReadClassifier(GetParam().make(), {});
    EXPECT_EQ(result.format, GetParam().format);
    EXPECT_EQ(result.encoding, GetParam().encoding);
    EXPECT_TRUE(result.problems.empty()) << AllProblems(result);
    ExpectRecords(result, fixtures::Sample());
}

using fixtures::MakeDbf;
using fixtures::MakeDelimited;
using fixtures::MakeHtml;
using fixtures::Sample;
// Short names for the encodings, so that a row of the case tables below stays readable and the
// tests can name an encoding both as input and as expected result.
constexpr auto kUtf8 = TextEncoding::Utf8;
constexpr auto k1251 = TextEncoding::Windows1251;
constexpr auto k866 = TextEncoding::Cp866;
constexpr auto kKoi8 = TextEncoding::Koi8r;

// The lambda captures by value because both the encoding and the style are parameters that are
// gone once this function returns, while the maker runs later. The encoding is used twice: to
// write the bytes and as the value the read must report.
Made Csv(const char* name, TextEncoding e, fixtures::DelimitedStyle style) {
    return {name, Format::Delimited, e, [=] { return MakeDelimited(Sample(), e, style); }};
}

// The HTML cases with false as the last argument carry no charset statement, so the encoding has
// to be detected from the letters. In the DBF cases the last number is the driver byte: 0x26 and
// 0x65 must both lead to CP866 and 0xC9 to Windows-1251, while 0x00 settles nothing and leaves the
// choice to detection. GoogleTest needs the case names to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    cases, each_format,
    testing::Values(
        Csv("csv_semicolon_utf8", kUtf8, {';', true, true, false}),
        Csv("csv_semicolon_1251", k1251, {';', true, true, false}),
        Csv("csv_comma_cp866", k866, {',', true, true, false}),
        Csv("csv_comma_koi8r_all_quoted", kKoi8, {',', true, true, true}),
        Csv("tsv_utf8_no_header", kUtf8, {'\t', false, true, false}),
        Csv("tsv_1251_no_check_digits", k1251, {'\t', true, false, false}),
        Csv("csv_koi8r_no_header_no_check_digits", kKoi8, {';', false, false, false}),
        Made{"html_utf8_meta", Format::Html, kUtf8, [] { return MakeHtml(Sample(), kUtf8, true); }},
        Made{"html_1251_meta", Format::Html, k1251, [] { return MakeHtml(Sample(), k1251, true); }},
        Made{"html_koi8r_meta", Format::Html, kKoi8,
             [] { return MakeHtml(Sample(), kKoi8, true); }},
        Made{"html_koi8r_detected", Format::Html, kKoi8,
             [] { return MakeHtml(Sample(), kKoi8, false); }},
        Made{"html_cp866_detected", Format::Html, k866,
             [] { return MakeHtml(Sample(), k866, false); }},
        Made{"dbf_cp866_by_driver_0x26", Format::Dbf, k866,
             [] { return MakeDbf(Sample(), k866, 0x26); }},
        Made{"dbf_cp866_by_driver_0x65", Format::Dbf, k866,
             [] { return MakeDbf(Sample(), k866, 0x65); }},
        Made{"dbf_1251_by_driver_0xc9", Format::Dbf, k1251,
             [] { return MakeDbf(Sample(), k1251, 0xC9); }},
        Made{"dbf_koi8r_detected", Format::Dbf, kKoi8,
             [] { return MakeDbf(Sample(), kKoi8, 0x00); }},
        Made{"dbf_deleted_records_skipped", Format::Dbf, k1251,
             [] {
                 // The fourth argument adds a record marked as deleted. The test still expects
                 // exactly the sample with no problems, so 90009 must be neither imported nor
                 // reported.
                 return MakeDbf(Sample(), k1251, 0xC9, {{"90009", "удалённая пробная запись", ""}});
             }}),
    [](const auto& info) { return info.param.name; });

// --- encodings ---------------------------------------------------------------------------

TEST(encoding, koi8r_page_is_read_as_koi8r_not_as_windows_1251) {
    // Two blanks separate the columns here and the check digit follows the code after one, which
    // is the published layout, not a delimited table. The name itself holds single blanks, so a
    // column may end only at the wider gap.
    const std::string text = fixtures::Encode("90001 3  пробная отрасль первая  предприятия\n"
                                              "90002 8  пробная отрасль вторая\n",
                                              kKoi8);
    ReadOptions options;
    options.endsWhole = true;
    const auto result = ReadClassifier(text, options);
    EXPECT_EQ(result.encoding, kKoi8);
    // ASSERT rather than EXPECT, because the next line indexes the first record and would read
    // past the end of an empty vector.
    ASSERT_EQ(result.records.size(), 2u) << AllProblems(result);
    // Records keep their texts in Windows-1251, whereas the literals in this source are UTF-8.
    // Names are converted before they are compared, which also makes a failure message legible.
    EXPECT_EQ(Cp1251ToUtf8(result.records[0].name), "пробная отрасль первая");
}

// Each input is read twice. With default options the contradiction between the stated code page
// and the letters must throw, and the message must give both the encoding the text appears to be
// in and the option that settles it. With that encoding given, the statement in the file is
// overruled and the full sample is read.
TEST(encoding, stated_code_page_that_the_letters_belie_is_refused_until_one_is_given) {
    // A DBF that states CP866 but holds Windows-1251 text, as some converters leave them, and a
    // page whose meta tag names the wrong charset.
    const std::string dbf = MakeDbf(Sample(), k1251, 0x26);
    std::string page = MakeHtml(Sample(), k1251, true);
    // 12 is the length of "windows-1251". Only the name in the tag changes and the text stays in
    // Windows-1251. Were the name not found, replace() would throw std::out_of_range, so the test
    // cannot pass on an unaltered page.
    page.replace(page.find("windows-1251"), 12, "koi8-r");
    const std::string* inputs[] = {&dbf, &page};
    for (const auto* bytes : inputs) {
        try {
            ReadClassifier(*bytes, {});
            // ADD_FAILURE lets the loop go on to the second input, where FAIL would leave the test
            // at the first.
            ADD_FAILURE() << "read in the stated encoding";
        } catch (const ReadError& e) {
            EXPECT_NE(std::string(e.what()).find("but the text reads as Windows-1251"),
                      std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find("with --encoding"), std::string::npos)
                << "names the option: " << e.what();
        }
    }
    // The encoding chosen here wins over the DBF driver byte and over the meta tag alike, and the
    // result reports the chosen one, not the one the file states.
    ReadOptions options;
    options.encoding = k1251;
    for (const auto* bytes : inputs) {
        const auto result = ReadClassifier(*bytes, options);
        EXPECT_EQ(result.encoding, k1251);
        ExpectRecords(result, Sample());
    }
}

TEST(encoding, text_in_an_encoding_it_cannot_tell_is_refused) {
    // ISO-8859-5 Cyrillic: not among the encodings read.
    const std::string iso = "90001;\xDF\xE0\xDE\xD1\xDD\xD0\xEF \xDE\xE2\xE0\xD0\xE1\xDB\xEC;\n"
                            "90002;\xDF\xE0\xDE\xD1\xDD\xD0\xEF \xD2\xE2\xDE\xE0\xD0\xEF;\n";
    // Both rows have a proper code and separators, so the structure gives no ground for refusal.
    // The encoding alone must cause it, and the message has to point to the option by which the
    // user can name one.
    try {
        ReadClassifier(iso, {});
        FAIL() << "read";
    } catch (const ReadError& e) {
        EXPECT_NE(std::string(e.what()).find("name it with --encoding"), std::string::npos)
            << e.what();
    }
}

TEST(encoding, text_named_utf8_that_is_not_is_refused_naming_its_line) {
    // The user named the wrong encoding: every letter would be a character without a
    // Windows-1251 form, every row a problem, or no column of names found at all.
    ReadOptions options;
    // Naming UTF-8 switches detection off for these inputs, which would otherwise be recognised as
    // Windows-1251.
    options.encoding = TextEncoding::Utf8;
    // One explicit encoding is tried on three layouts. Texts are located by line and a DBF by
    // record number, because a table has no lines, and the wording differs accordingly between
    // "the text's own encoding" and "the table's own encoding".
    ExpectRefused(
        {
            {"csv", MakeDelimited(Sample(), k1251, {';', true, true, false}),
             "not well-formed UTF-8 at line 1; name the text's own encoding with --encoding"},
            {"published text", fixtures::MakePublished(Sample(), k1251),
             "not well-formed UTF-8 at line 1"},
            {"dbf", MakeDbf(Sample(), k1251, 0xC9),
             "not well-formed UTF-8 in record 1; name the table's own encoding with --encoding"},
        },
        options);
}

// Windows-1251 capitals are KOI8-R small letters: the charset detector alone takes such a text
// for KOI8-R. Capitals are told where the letters' frequencies agree, refused where they do not.
struct Capitals {
    const char* name;
    TextEncoding written;
    // Tells which branch the test takes: true means the default options must read the text in its
    // own encoding, false means they must refuse it and reading must work once the encoding is
    // named.
    bool read;
    // The long two-row text, its first name and its record count are defaults that belong
    // together. A case that brings its own text must override all three, as the short ones do.
    const char* csv = "90001;ПРОБНАЯ ОТРАСЛЬ ПЕРВАЯ;ПРЕДПРИЯТИЯ ДЛЯ ПРОВЕРКИ\n"
                      "90002;ПРОБНАЯ ОТРАСЛЬ ВТОРАЯ;\n";
    const char* first = "ПРОБНАЯ ОТРАСЛЬ ПЕРВАЯ";
    std::size_t records = 2;
};

class capitals : public testing::TestWithParam<Capitals> {};

// Two outcomes are accepted, a correct read or a refusal, depending on the case. A read that
// returns letters of the wrong encoding fails in both branches.
TEST_P(capitals, are_read_in_their_encoding_or_refused_never_garbled) {
    const std::string bytes = fixtures::Encode(GetParam().csv, GetParam().written);
    // A refusal must not be a dead end, so the same bytes are read again with their encoding
    // named. at(0) throws when no record came back, which GoogleTest reports as a failure instead
    // of undefined behaviour.
    if (!GetParam().read) {
        EXPECT_THROW(ReadClassifier(bytes, {}), ReadError);
        ReadOptions options;
        options.encoding = GetParam().written;
        EXPECT_EQ(Cp1251ToUtf8(ReadClassifier(bytes, options).records.at(0).name),
                  GetParam().first);
        return;
    }
    const auto result = ReadClassifier(bytes, {});
    EXPECT_EQ(result.encoding, GetParam().written);
    ASSERT_EQ(result.records.size(), GetParam().records) << AllProblems(result);
    EXPECT_EQ(Cp1251ToUtf8(result.records[0].name), GetParam().first);
}

// The two short cases hold the same word and the same code and differ in letter case alone. In
// capitals the Windows-1251 text must be refused, in mixed case it must be read, so a change to
// the letter statistics that shifts this border shows up here.
INSTANTIATE_TEST_SUITE_P(cases, capitals,
                         testing::Values(Capitals{"windows_1251_refused", k1251, false},
                                         Capitals{"cp866_read", k866, true},
                                         Capitals{"koi8r_read", kKoi8, true},
                                         // Too few letters to judge, but they point elsewhere.
                                         Capitals{"short_windows_1251_refused", k1251, false,
                                                  "90001;ПТИЦЕФАБРИКА\n", "ПТИЦЕФАБРИКА", 1},
                                         Capitals{"short_mixed_case_windows_1251_read", k1251, true,
                                                  "90001;Птицефабрика\n", "Птицефабрика", 1}),
                         [](const auto& info) { return info.param.name; });

TEST(encoding, character_without_a_windows_1251_form_is_a_problem_on_its_line) {
    const std::string csv = "90001;3;пробная отрасль первая;\n"
                            "90002;8;пробная отрасль \xE2\x84\x96\xE4\xB8\xAD вторая;\n"
                            "90003;2;проверочное хозяйство;\n";
    const auto result = ReadClassifier(csv, {});
    ASSERT_EQ(result.records.size(), 2u) << AllProblems(result);
    EXPECT_NE(ProblemAt(result, 2).find("no Windows-1251 form"), std::string::npos)
        << AllProblems(result);
}

// --- delimited tables --------------------------------------------------------------------

TEST(delimited, quoted_fields_hold_separators_doubled_quotes_and_line_breaks) {
    const std::string csv = "Код;Наименование;Перечень\n"
                            "90001;\"пробная отрасль; первая\";\"предприятия \"\"Проба\"\" и\n"
                            "склады\"\n"
                            "90002;пробная отрасль вторая;\n";
    const auto result = ReadClassifier(csv, {});
    ExpectRecords(result, {{"90001", "пробная отрасль; первая", "предприятия \"Проба\" и склады"},
                           {"90002", "пробная отрасль вторая", ""}});
    // Line numbers count lines of the file, not rows of the table. Header on 1, a record on 2 and
    // 3, so the second record stands on 4. A row count would give 3.
    EXPECT_EQ(result.records[1].line, 4u);
}

// okonh's own TSV escapes a TAB, a line break and a backslash; a TSV from elsewhere holds what
// it shows. Made-up texts; the header is the export's own.
struct Escaped {
    // The name also becomes the test's suffix through the generator below.
    const char* name;
    // Either the word "own", which the test replaces by the export's real header, or a complete
    // header line of some other program.
    const char* header;
    const char* field; // the name's field as written
    const char* read;  // the name taken (a TAB or a line break read is a blank)
};

class tsv_escapes : public testing::TestWithParam<Escaped> {};

TEST_P(tsv_escapes, are_undone_only_in_okonhs_own_tsv) {
    // Thirteen columns, and both data rows below fill the same thirteen positions. Adding a column
    // here means adding a TAB to each of those rows, or the texts end up under the wrong headings.
    constexpr const char* kOwn = "line\tkey\tcode\tstatus\tlevel\tname\tname_source\tenterprises\t"
                                 "enterprises_source\tparents\tnote\tokved\tokved_note\n";
    // The first letter alone decides, so a foreign header in the case table must not begin with an
    // "o". The one there begins with "n".
    const std::string header = GetParam().header[0] == 'o' ? kOwn : GetParam().header;
    const std::string tsv = header + "1\t90001\t90001\tfound\tотрасль\t" + GetParam().field +
                            "\timported\t\t\t\t\t\t\n"
                            "2\t90002\t90002\tfound\tотрасль\tпробная отрасль\timported\tсклады\t"
                            "imported\t\t\t\t\n";
    // The second row is plain and has a list. It shows that whatever the tested field contains, an
    // opening quote included, does not swallow or shift the row after it.
    const auto result = ReadClassifier(tsv, {});
    EXPECT_EQ(result.format, Format::Delimited);
    ExpectRecords(result, {{"90001", GetParam().read, ""}, {"90002", "пробная отрасль", "склады"}});
}

// In the TAB and line break case the escaped TAB turns into one blank and the escaped CR and LF
// together into one blank, giving three words. An unknown escape and a lone backslash at the end
// stay as written. The foreign header also has thirteen columns with the code, name and
// enterprises columns in the same places, so the difference in reading comes from the header
// texts.
INSTANTIATE_TEST_SUITE_P(
    cases, tsv_escapes,
    testing::Values(
        Escaped{"own_backslash", "own", "пробная \\\\ отрасль", "пробная \\ отрасль"},
        Escaped{"own_tab_line_breaks", "own", "пробная\\tотрасль\\r\\nвторая",
                "пробная отрасль вторая"},
        Escaped{"own_other_backslash_stays", "own", "пробная \\x \\", "пробная \\x \\"},
        // Quotes are no quoting in okonh's TSV: one opening the field is part of the name.
        Escaped{"own_opening_quote_stays", "own", "\"Проба\" и \"склад", "\"Проба\" и \"склад"},
        Escaped{"other_backslash_stays",
                "n\tkey\tcode\tstatus\tlevel\tname\tsource\tenterprises\tsource\tp\tnote\to\ton\n",
                "пробная \\\\ отрасль\\t", "пробная \\\\ отрасль\\t"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(delimited, unclosed_quote_is_reported_and_the_rows_before_kept) {
    const std::string csv = "90001;пробная отрасль первая;предприятия\n"
                            "90002;\"пробная отрасль вторая;\n"
                            "90003;проверочное хозяйство;\n";
    const auto result = ReadClassifier(csv, {});
    ASSERT_EQ(result.records.size(), 1u) << AllProblems(result);
    EXPECT_NE(ProblemAt(result, 2).find("never closed"), std::string::npos) << AllProblems(result);
    // The row after it went into the open field: said, not lost without a word.
    EXPECT_NE(ProblemAt(result, 2).find("the rows after it, to line 3, are read into it"),
              std::string::npos)
        << AllProblems(result);
}

TEST(delimited, wrong_check_digit_duplicate_code_and_row_without_code_are_reported) {
    const std::string csv = "Код;КЧ;Наименование\n"
                            "90001;3;пробная отрасль первая\n"
                            "90002;4;пробная отрасль вторая\n"
                            "90001;3;пробная отрасль повтор\n"
                            ";;строка без кода\n"
                            "90003;2;проверочное хозяйство\n";
    const auto result = ReadClassifier(csv, {});
    ExpectRecords(
        result, {{"90001", "пробная отрасль первая", ""}, {"90003", "проверочное хозяйство", ""}});
    EXPECT_NE(ProblemAt(result, 3).find("check digit 4 does not match"), std::string::npos)
        << AllProblems(result);
    // Of two rows with one code the earlier is kept, and the message gives the line of that
    // earlier row so that the user can compare them.
    EXPECT_NE(ProblemAt(result, 4).find("already at line 2"), std::string::npos);
    EXPECT_NE(ProblemAt(result, 5).find("no code"), std::string::npos);
}

// A blank and a hyphen are both accepted between code and check digit. "90001 3" and "90002-8"
// pass, while "90003 7" is rejected because 2 is the digit for 90003. The message states the
// expected digit.
TEST(delimited, check_digit_in_the_code_cell_is_split_off_and_checked) {
    const std::string csv = "90001 3;пробная отрасль первая\n"
                            "90002-8;пробная отрасль вторая\n"
                            "90003 7;проверочное хозяйство\n";
    const auto result = ReadClassifier(csv, {});
    ExpectRecords(
        result, {{"90001", "пробная отрасль первая", ""}, {"90002", "пробная отрасль вторая", ""}});
    EXPECT_NE(ProblemAt(result, 3).find("check digit 7 does not match the code (expected 2)"),
              std::string::npos)
        << AllProblems(result);
}

TEST(delimited, row_above_the_first_record_with_digits_for_a_code_is_reported_not_the_header) {
    // A first record whose code lost a digit, got its check digit glued on or was written
    // with a thousands blank.
    for (const std::string mistyped : {"9000", "900013", "90 001"}) {
        // The bad code stands directly under the header, before a valid code has been met. This is
        // where a reader looking for the first good code might count the row as part of the
        // heading and lose it silently.
        const std::string csv = "Код;Наименование;Перечень\n" + mistyped +
                                ";пробная отрасль первая;\n"
                                "90002;пробная отрасль вторая;пробные склады\n";
        const auto result = ReadClassifier(csv, {});
        ExpectRecords(result, {{"90002", "пробная отрасль вторая", "пробные склады"}});
        EXPECT_EQ(ProblemAt(result, 1), "") << mistyped << ": the header is no record";
        EXPECT_NE(ProblemAt(result, 2).find("is not a five-digit code"), std::string::npos)
            << mistyped << "\n"
            << AllProblems(result);
    }
    // The row numbering the columns under the header leaves the header's words in force.
    const std::string numbered = "Код;Перечень предприятий;Наименование\n"
                                 "1;2;3\n"
                                 "90001;склады;пробная отрасль первая длинная\n"
                                 "90002;базы;пробная отрасль вторая длинная\n";
    // The header puts the list second and the name third. The row "1;2;3" has digits in the code
    // column and yet is neither reported as a broken code nor allowed to replace the header, since
    // the texts come out in the order the header gives.
    const auto result = ReadClassifier(numbered, {});
    ExpectRecords(result, {{"90001", "пробная отрасль первая длинная", "склады"},
                           {"90002", "пробная отрасль вторая длинная", "базы"}});
}

TEST(delimited, record_whose_texts_go_on_in_rows_without_a_code_is_left_out_not_cut) {
    // The published layout copied with TABs: the wrapped parts come as rows of their own.
    const std::string tsv = "90001\t3\tпробная отрасль\tпредприятия и\n"
                            "\t\tпервая\tсклады\n"
                            "\n"
                            "90002\t8\tпробная отрасль вторая\tбазы\n";
    ReadOptions options;
    // Columns are numbered from 1. Here 1 holds the code and 2 the check digit, so the name is 3
    // and the list is 4.
    options.columns.name = "3";
    options.columns.enterprises = "4";
    const auto result = ReadClassifier(tsv, options);
    ExpectRecords(result, {{"90002", "пробная отрасль вторая", "базы"}});
    EXPECT_NE(ProblemAt(result, 1).find("90001: the rows under it, to line 2, hold no code"),
              std::string::npos)
        << AllProblems(result);
    EXPECT_NE(ProblemAt(result, 2).find("no code in this row"), std::string::npos);
}

// Under a table stand its notes and signatures, set apart by a blank row or in a column of their
// own: passed over, as its title is, and the last record above them taken. Text that may still
// be a record's (right under it, or inside the table past a blank row) keeps leaving the record
// out, with the reason.
TEST(notes_under_the_table, are_passed_over_and_the_last_record_taken) {
    const std::string csv = "Код;Наименование;Перечень предприятий\n"
                            "90001;пробная отрасль первая;склады\n"
                            "90002;пробная отрасль вторая;базы\n";
    const std::string html =
        "<html><head><meta charset=\"utf-8\"></head><body><table>\n"
        "<tr><th>Код</th><th>Наименование</th><th>Перечень</th></tr>\n"
        "<tr><td>90001</td><td>пробная отрасль первая</td><td>склады</td></tr>\n"
        "<tr><td>90002</td><td>пробная отрасль вторая</td><td>базы</td></tr>\n";
    const std::vector<fixtures::Record> both{{"90001", "пробная отрасль первая", "склады"},
                                             {"90002", "пробная отрасль вторая", "базы"}};
    // Expected where the rows underneath may continue 90002: that record is then left out and
    // 90001 alone remains.
    const std::vector<fixtures::Record> first{both[0]};
    const struct {
        const char* name;
        std::string bytes;
        std::vector<fixtures::Record> taken;
        // Pairs of a line and a part of its message. The list has to be complete, because the
        // number of problems is compared as well.
        std::vector<std::pair<std::size_t, std::string>> problems;
        std::size_t notesFrom = 0;
        std::size_t notesTo = 0;
    } cases[] = {
        {"note_in_the_names_column_after_a_blank_row",
         csv + ";;\n;Составил: пробный сотрудник;\n",
         both,
         {},
         5,
         5},
        {"signature_in_a_column_the_table_does_not_use_after_empty_lines",
         csv + "\n\n;;;;Главный бухгалтер: пробная подпись\n",
         both,
         {},
         6,
         6},
        {"note_in_the_code_column_after_a_blank_row",
         csv + ";;\nПримечание: выборка пробная;;\n",
         both,
         {},
         5,
         5},
        {"notes_with_a_blank_row_between_them",
         csv + ";;\n;Составил: пробный сотрудник;\n;;\n;Главный бухгалтер: пробная подпись;\n",
         both,
         {},
         5,
         7},
        {"signature_right_under_in_a_column_the_table_does_not_use",
         csv + ";;;;Составил: пробный сотрудник\n",
         both,
         {},
         4,
         4},
        {"name_going_on_right_under_the_last_record",
         csv + ";и её продолжение;\n",
         first,
         {{3, "90002: the rows under it, to line 4, hold no code"}, {4, "no code in this row"}}},
        {"name_going_on_then_a_blank_row_then_a_note",
         csv + ";и её продолжение;\n;;\n;Составил: пробный сотрудник;\n",
         first,
         {{3, "90002: the rows under it, to line 4, hold no code"}, {4, "no code in this row"}},
         6,
         6},
        {"text_past_a_blank_row_inside_the_table_may_be_the_records",
         csv + ";;\n;пробный раздел;\n90003;проверочное хозяйство;цеха\n",
         {both[0], {"90003", "проверочное хозяйство", "цеха"}},
         {{3, "90002: the rows under it, to line 5, hold no code"}, {5, "no code in this row"}}},
        {"row_holding_a_code_past_the_blank_row_is_no_note",
         csv + ";;\n;Составил: пробный сотрудник;90004\n",
         first,
         {{3, "90002: the rows under it, to line 5, hold no code"}, {5, "no code in this row"}}},
        {"digits_in_the_code_column_past_the_blank_row_are_said",
         csv + ";;\n1. Составил: пробный сотрудник;;\n",
         both,
         {{5, "\"1. Составил: пробный сотрудник\" is not a five-digit code"}}},
        {"html_note_in_the_tables_last_row_after_an_empty_one",
         html + "<tr><td></td><td></td><td></td></tr>\n"
                "<tr><td></td><td>Составил: пробный сотрудник</td><td></td></tr>\n"
                "</table><p>Примечание под таблицей</p></body></html>\n",
         both,
         {},
         6,
         6},
        {"html_name_going_on_in_the_last_row",
         html + "<tr><td></td><td>и её продолжение</td><td></td></tr>\n</table></body></html>\n",
         first,
         {{4, "90002: the rows under it, to line 5, hold no code"}, {5, "no code in this row"}}},
        {"dbf_note_after_an_empty_record",
         fixtures::MakeDbf({both[0], both[1], {}, {"", "Составил: пробный сотрудник", ""}},
                           TextEncoding::Windows1251, 0xC9),
         both,
         {},
         4,
         4},
    };
    for (const auto& c : cases) {
        // Adds the case's name to the failures raised inside the loop, including those from
        // ExpectRecords, which is not told which case it checks.
        SCOPED_TRACE(c.name);
        const ReadResult result = ReadClassifier(c.bytes, {});
        ExpectRecords(result, c.taken);
        EXPECT_EQ(result.problems.size(), c.problems.size()) << AllProblems(result);
        for (const auto& [line, says] : c.problems)
            EXPECT_NE(ProblemAt(result, line).find(says), std::string::npos) << AllProblems(result);
        if (c.notesFrom == 0) {
            // GoogleTest evaluates the streamed part only after a failure, and this check fails
            // only when the list has an element. Reading the first element there is therefore
            // within bounds.
            EXPECT_TRUE(result.passedOver.empty()) << result.passedOver[0].line;
            continue;
        }
        // Checked by hand rather than with ASSERT_EQ, which would leave the test and skip the
        // remaining cases. Going on is also needed to avoid indexing an empty list below.
        if (result.passedOver.size() != 1) {
            ADD_FAILURE() << result.passedOver.size() << " passed over";
            continue;
        }
        EXPECT_EQ(result.passedOver[0].line, c.notesFrom);
        // One line and a run of lines have different wording, and the run names its last line. The
        // full message is compared, so a change of text in the reader has to be repeated here.
        EXPECT_EQ(result.passedOver[0].message,
                  c.notesTo == c.notesFrom ? "a line under the table, holding no code"
                                           : "lines under the table, to line " +
                                                 std::to_string(c.notesTo) + ", holding no code");
        // A note costs no record, in contrast to problems such as an absent memo file, which count
        // the records they affect.
        EXPECT_EQ(result.passedOver[0].records, 0u);
    }
}

TEST(delimited, columns_found_by_content_in_any_order) {
    // Serial number first, list before the name, check digit last: the name is the column
    // filled in every row.
    const std::string tsv = "1\tпредприятия пробной отрасли\t90001\tпробная отрасль первая\t3\n"
                            "2\t\t90002\tпробная отрасль вторая\t8\n";
    // There is no header, so the columns have to be told by what they contain. The second column
    // is a text in row 1 and empty in row 2, while the fourth is filled in both and is taken as
    // the name.
    const auto result = ReadClassifier(tsv, {});
    EXPECT_EQ(result.format, Format::Delimited);
    ExpectRecords(result, {{"90001", "пробная отрасль первая", "предприятия пробной отрасли"},
                           {"90002", "пробная отрасль вторая", ""}});
}

struct Named {
    const char* name;
    // The initialisers below go by position: the first is the code column, the third the name and
    // the fourth the list of enterprises. An empty string leaves that column to be found by the
    // reader.
    ColumnNames columns;
};

void PrintTo(const Named& named, std::ostream* os) {
    *os << named.name;
}

class columns_by_name : public testing::TestWithParam<Named> {};

TEST_P(columns_by_name, settle_what_the_content_cannot) {
    // Both text columns are filled and the list is the shorter one: the content cannot tell.
    const std::string csv = "Код;Текст;Примечание\n"
                            "90001;пробная отрасль первая длинная;склады\n"
                            "90002;пробная отрасль вторая длинная;базы\n";
    // The read without options must fail first. Otherwise the second half would prove nothing,
    // because the columns could have been found without the user's help.
    try {
        ReadClassifier(csv, {});
        FAIL() << "columns guessed";
    } catch (const ReadError& e) {
        EXPECT_NE(std::string(e.what()).find("--name-column"), std::string::npos) << e.what();
    }
    // The same text now has to give the same records whichever way the columns are named, since a
    // single expectation covers all the cases.
    ReadOptions options;
    options.columns = GetParam().columns;
    const auto result = ReadClassifier(csv, options);
    ExpectRecords(result, {{"90001", "пробная отрасль первая длинная", "склады"},
                           {"90002", "пробная отрасль вторая длинная", "базы"}});
}

// The header texts are given in another letter case than in the table, so matching ignores case
// for Cyrillic too. Naming the name column alone is enough, as the remaining text column can then
// be taken for the list.
INSTANTIATE_TEST_SUITE_P(cases, columns_by_name,
                         testing::Values(Named{"header_texts", {"", "", "текст", "ПРИМЕЧАНИЕ"}},
                                         Named{"numbers", {"1", "", "2", "3"}},
                                         Named{"name_alone", {"", "", "2", ""}}),
                         [](const auto& info) { return info.param.name; });

// "Название" is not among the headers, and the reader must not fall back on guessing. The message
// has to quote the headers that do exist, so that the user can copy the right one.
TEST(columns_by_name, unknown_header_is_refused_naming_the_headers) {
    ReadOptions options;
    options.columns.name = "Название";
    try {
        ReadClassifier("Код;Отрасль\n90001;пробная отрасль\n", options);
        FAIL() << "read";
    } catch (const ReadError& e) {
        EXPECT_NE(std::string(e.what()).find("\"Отрасль\""), std::string::npos) << e.what();
    }
}

TEST(delimited, published_text_with_tabs_and_commas_stays_published_text) {
    ReadOptions options;
    options.endsWhole = true;
    // Both a TAB and a comma occur, and a five-digit number stands inside the list. None of this
    // may turn the text into a delimited table or 90002 into a record. The second line has no code
    // and is joined to the list with one blank.
    const auto result = ReadClassifier("90001 3\tпробная отрасль\tпредприятия, 90002, склады\n"
                                       "\t\t\tи базы\n",
                                       options);
    EXPECT_EQ(result.format, Format::PublishedText);
    ExpectRecords(result, {{"90001", "пробная отрасль", "предприятия, 90002, склады и базы"}});
}

// --- web pages ---------------------------------------------------------------------------

TEST(html, cells_with_line_breaks_entities_and_spans) {
    // The header cell "Код и КЧ" spans two columns. Without counting the span, "Наименование"
    // would stand over the check digits and not over the names in column 3.
    const std::string page =
        "<html><head><meta charset=\"utf-8\"></head><body>\n"
        "<table><tr><td colspan=\"2\">Код и КЧ</td><td>Наименование</td><td>Перечень</td></tr>\n"
        "<tr><td>90001</td><td>3</td><td>пробная&nbsp;отрасль<br>первая</td>"
        "<td><p>предприятия</p><p>и склады</p></td></tr>\n"
        "<tr><td>90002</td><td>8</td><td>пробная отрасль &laquo;вторая&raquo;</td><td></td></tr>\n"
        "</table></body></html>";
    const auto result = ReadClassifier(page, {});
    EXPECT_EQ(result.format, Format::Html);
    // The no-break space, the br tag and the border between two paragraphs each become one blank,
    // so words do not run together. The named entities for the quotation marks become characters
    // that Windows-1251 can hold.
    ExpectRecords(result, {{"90001", "пробная отрасль первая", "предприятия и склады"},
                           {"90002", "пробная отрасль «вторая»", ""}});
    EXPECT_EQ(result.records[1].line, 4u);
}

// Rows under a code cell that spans them are its record going on; rows under a code cell that
// does not span them may be texts or a record without its code, and are said, not guessed.
TEST(html, rows_under_a_spanning_code_cell_join_its_record_and_columns_keep_their_places) {
    const std::string page =
        "<html><head><meta charset=\"utf-8\"></head><body><table>\n"
        "<tr><th>Код</th><th>Наименование</th><th>Перечень</th></tr>\n"
        "<tr><td rowspan=\"3\">90001</td><td rowspan=\"2\">пробная отрасль первая</td>"
        "<td>предприятия и</td></tr>\n"
        "<tr><td>склады</td></tr>\n"
        "<tr><td>(кроме</td><td>баз)</td></tr>\n"
        "<tr><td>90002</td><td>пробная отрасль вторая</td><td rowspan=\"2\">базы</td></tr>\n"
        "<tr><td>90003</td><td>проверочное хозяйство</td></tr>\n"
        "<tr><td>90004</td><td>пробная отрасль четвёртая</td><td>цеха и</td></tr>\n"
        "<tr><td></td><td></td><td>мастерские</td></tr>\n"
        "</table></body></html>";
    const auto result = ReadClassifier(page, {});
    // The list cell of 90002 also spans the row of 90003, yet 90003 gets an empty list: the span
    // keeps the column occupied without copying its text. 90004 is missing because the row under
    // it has an empty code cell of its own and not a spanned one.
    ExpectRecords(result, {{"90001", "пробная отрасль первая (кроме", "предприятия и склады баз)"},
                           {"90002", "пробная отрасль вторая", "базы"},
                           {"90003", "проверочное хозяйство", ""}});
    EXPECT_EQ(result.records[0].line, 3u);
    EXPECT_NE(ProblemAt(result, 8).find("90004: the rows under it"), std::string::npos)
        << AllProblems(result);
}

// A page that stops in its last row's text, or in a tag, was cut short: that row is left out
// and said to be. Leaving out end tags (</td>, </tr>, </table>, </body>) is common, and a page
// ending in one is read whole.
TEST(html, a_page_ending_inside_its_last_row_leaves_that_row_out) {
    // A finished header and one finished record, so a cut page still gives one record and the loss
    // can be told from a page in which nothing was found.
    const std::string top =
        "<html><head><meta charset=\"utf-8\"></head><body><table>\n"
        "<tr><th>Код</th><th>Наименование</th><th>Перечень</th></tr>\n"
        "<tr><td>90001</td><td>пробная отрасль</td><td>пробные базы</td></tr>\n";
    // Stops inside the third cell with no end tag. Each case adds its own ending, and that ending
    // alone decides whether the row counts as finished.
    const std::string last = "<tr><td>90002</td><td>пробная подотрасль</td><td>пробные цеха";
    const struct {
        const char* name;
        std::string page;
        // True expects one record and the warning, false expects two records and no problem. A br
        // leaves the cell open and counts as cut, whereas a closing td is enough to accept the
        // row. In the spanning case the whole of 90002 is dropped, although its first row was
        // complete.
        bool cut;
    } cases[] = {
        {"in_the_last_cells_text", top + last, true},
        {"in_the_last_cells_text_then_blanks", top + last + "\n\n", true},
        {"inside_a_tag", top + last + "</t", true},
        {"after_an_opening_tag_in_the_cell", top + last + "<br>", true},
        {"in_the_code_of_the_last_row", top + "<tr><td>900", true},
        {"under_a_spanning_code_cell",
         top + "<tr><td rowspan=\"2\">90002</td><td>пробная подотрасль</td><td>цеха</td></tr>\n"
               "<tr><td>и мастер",
         true},
        {"after_the_cells_end_tag", top + last + "</td>", false},
        {"after_the_rows_end_tag", top + last + "</td></tr>\n", false},
        {"with_its_end_tags_all_left_out_before_the_table_closes",
         top + last + "\n</table></body></html>\n", false},
        {"after_the_table_with_a_comment", top + last + "</td></tr></table><!-- конец -->", false},
    };
    for (const auto& c : cases) {
        // All the pages are valid UTF-8 and state their charset, so what differs between the
        // results comes from the ending.
        const ReadResult result = ReadClassifier(c.page, {});
        const std::string problems = AllProblems(result);
        if (c.cut) {
            ASSERT_EQ(result.records.size(), 1u) << c.name << "\n" << problems;
            EXPECT_NE(problems.find("the file ends inside a table row: it may be cut short"),
                      std::string::npos)
                << c.name << "\n"
                << problems;
        } else {
            EXPECT_EQ(result.records.size(), 2u) << c.name << "\n" << problems;
            // The text of all problems is compared with an empty one, so a page that merely omits
            // end tags must not give even a mild remark.
            EXPECT_EQ(problems, "") << c.name;
        }
    }
}

TEST(html, charset_of_the_meta_tag_reads_what_detection_cannot) {
    // Too few letters for the detector to tell; the page says what it is.
    const auto page = [](bool meta) {
        // The two pages differ by the meta tag and nothing else. The whole page is encoded, but
        // outside the three-letter name it is plain ASCII, so those three letters are all that
        // detection has to go on.
        return fixtures::Encode(std::string("<html><head>") +
                                    (meta ? "<meta charset=\"windows-1251\">" : "") +
                                    "</head><body><table><tr><td>90001</td><td>лес</td></tr>"
                                    "</table></body></html>",
                                k1251);
    };
    const auto result = ReadClassifier(page(true), {});
    EXPECT_EQ(result.encoding, k1251);
    ExpectRecords(result, {{"90001", "лес", ""}});
    // Without the statement the reader must refuse and not pick a likely encoding, because a wrong
    // guess would store a garbled name.
    EXPECT_THROW(ReadClassifier(page(false), {}), ReadError);
}

TEST(html, page_without_a_table_of_codes_is_refused) {
    // The page does have a table, but no cell in it holds a code. This must be an error, since an
    // empty result would look like a successful import of nothing.
    EXPECT_THROW(
        ReadClassifier("<html><body><table><tr><td>меню</td></tr></table></body></html>", {}),
        ReadError);
    // The published layout in a page, no table at all: read as a text, the markup and the
    // entities would go into the records.
    const std::string pre = "<!DOCTYPE html>\n<html><body><pre>\n"
                            "90001 3  пробная отрасль первая  предприятия &quot;Проба&quot;\n"
                            "90002 8  пробная отрасль вторая  склады &amp; базы\n"
                            "</pre></body></html>\n";
    // Set as for the other published texts in this file, so that the refusal comes from the markup
    // and not from how the input ends.
    ReadOptions options;
    options.endsWhole = true;
    try {
        const auto result = ReadClassifier(pre, options);
        // Says what the page was taken for, which is the first thing to know when this check
        // fails.
        ADD_FAILURE() << "read as " << FormatName(result.format) << "\n" << AllProblems(result);
    } catch (const ReadError& e) {
        EXPECT_NE(std::string(e.what()).find("save it from the browser as text"), std::string::npos)
            << e.what();
    }
}

TEST(dbf, columns_named_by_field_name_and_a_table_cut_short) {
    ReadOptions options;
    options.columns.name = "pred"; // any case
    options.columns.enterprises = "Naim";
    // The two text columns are named the wrong way round on purpose. If the options were ignored,
    // the columns would come out in their normal order and the comparison of the list with the
    // sample's name would fail.
    const auto swapped = ReadClassifier(MakeDbf(Sample(), k1251, 0xC9), options);
    ASSERT_EQ(swapped.records.size(), 3u) << AllProblems(swapped);
    EXPECT_EQ(Cp1251ToUtf8(swapped.records[0].enterprises), Sample()[0].name);
    // The header counts three records; the bytes hold two and a half.
    std::string cut = MakeDbf(Sample(), k1251, 0xC9);
    // The record size is a little-endian 16-bit number at bytes 10 and 11 of the header. The casts
    // to unsigned char matter: with a signed char a byte of 0x80 or more would become negative and
    // spoil the result of the OR.
    const unsigned recordSize =
        static_cast<unsigned char>(cut[10]) | static_cast<unsigned char>(cut[11]) << 8;
    // Removes the byte that follows the records and then half of the last record. The record count
    // in the header stays at three, so the reader has to trust the bytes present and not the
    // count.
    cut.resize(cut.size() - 1 - recordSize / 2);
    ExpectRecords(ReadClassifier(cut, {}), {Sample()[0], Sample()[1]});
}

TEST(dbf, memo_field_left_unread_is_said) {
    // The lists in a memo field: their texts stand in a .dbt file beside the table.
    std::string memo = MakeDbf(Sample(), k866, 0x65);
    // 32 bytes of table header, two field descriptors of 32 bytes before this one, and the type at
    // offset 11 of a descriptor: 32 + 64 + 11 = 107. The assertion on the next line catches a
    // fixture whose layout has changed.
    const std::size_t type = 32 + 2 * 32 + 11; // the third field's type byte
    ASSERT_EQ(memo[type], 'C');
    memo[type] = 'M';
    const auto result = ReadClassifier(memo, {});
    ExpectRecords(result, {{Sample()[0].code, Sample()[0].name, ""},
                           {Sample()[1].code, Sample()[1].name, ""},
                           {Sample()[2].code, Sample()[2].name, ""}});
    EXPECT_NE(ProblemAt(result, 0).find("the memo field PRED is not read"), std::string::npos)
        << AllProblems(result);
    EXPECT_EQ(ProblemAt(ReadClassifier(MakeDbf(Sample(), k866, 0x65), {}), 0), "");
}

// The store's bound ends a read once the records taken pass it, in every form, at the record
// that passed it: a file far too large costs no more than the part read.
TEST(stored_bound, ends_the_read_at_the_record_that_passes_it) {
    const auto records = fixtures::Synthetic(40, 40);
    // A bare list of codes and names without check digits, built by hand because it is a further
    // form of input that must obey the bound.
    std::string names;
    for (const auto& r : records)
        names += r.code + " " + r.name + "\n";
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"csv", MakeDelimited(records, k1251)},
        {"published_text", fixtures::MakePublished(records, kKoi8)},
        {"names_list", names},
        {"dbf", MakeDbf(records, k866, 0x26)},
        {"html", MakeHtml(records, kUtf8, true)},
    };
    ReadOptions options;
    options.endsWhole = true;
    for (const auto& c : cases) {
        // Zero means no bound. This first read shows that the input is sound and gives 40 records,
        // so the later refusal can only come from the limit.
        options.mostStoredBytes = 0;
        const ReadResult whole = ReadClassifier(c.bytes, options);
        options.mostStoredBytes = 1500; // a few records
        ASSERT_EQ(whole.records.size(), records.size()) << c.name;
        try {
            // Passing the bound is an error and not a shortened result, so the caller cannot take
            // a part of a classifier for the whole.
            ReadClassifier(c.bytes, options);
            ADD_FAILURE() << c.name << ": read whole";
        } catch (const ReadError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("already take more than the 1500 bytes the imported tables may "
                                "hold; not read further"),
                      std::string::npos)
                << c.name << ": " << what;
            // Stopped well before the last of the 40 records.
            const auto at = what.find("up to line ");
            ASSERT_NE(at, std::string::npos) << what;
            // 11 is the length of "up to line ", and stoul stops at the first character that is
            // not a digit. The stop must come in the first half of the file. With a generous limit
            // in place of 1500 the check would lose its meaning.
            EXPECT_LT(std::stoul(what.substr(at + 11)), whole.records.back().line / 2)
                << c.name << ": " << what;
        }
    }
}

// The room left is the store's bound less what it already holds; the refusal names the bound
// the user can look up, not that remainder rounded down.
TEST(stored_bound, names_the_stores_own_bound_not_the_room_left) {
    const auto records = fixtures::Synthetic(40, 40);
    const struct {
        const char* name;
        // The full size of the store, which serves the message alone. Both cases stop at the same
        // 1500 bytes, and a zero here makes the message fall back on that number.
        std::size_t limit;
        const char* said;
    } cases[] = {
        {"store_bound_in_mib", std::size_t{16} << 20, "more than the 16 MiB the imported"},
        {"no_store_bound_names_the_room", 0, "more than the 1500 bytes the imported"},
    };
    for (const auto& c : cases) {
        ReadOptions options;
        // Far less than 40 records need, so both reads are refused and the wording is all that
        // differs.
        options.mostStoredBytes = 1500;
        options.storeLimitBytes = c.limit;
        try {
            ReadClassifier(MakeDelimited(records, k1251), options);
            ADD_FAILURE() << c.name << ": read whole";
        } catch (const ReadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
}

// The import bounds a read by what an empty store has left: a few hundred bytes under a whole
// number of MiB, which the message gives as that number, not the one below.
TEST(stored_bound, names_the_bound_to_the_nearest_mib) {
    std::vector<fixtures::Record> records = fixtures::Synthetic(2000, 2000);
    // About 1200 extra bytes a record make roughly 2.4 million bytes over 2000 records, more than
    // the bound of 2,096,852 set below. With the plain synthetic records the bound might not be
    // reached.
    for (auto& r : records)
        r.enterprises += ", " + std::string(1200, 'x');
    ReadOptions options;
    // 300 bytes under 2 MiB. Dividing and dropping the remainder would print 1 MiB, and rounding
    // to the nearest gives the 2 that is expected.
    options.mostStoredBytes = (2u << 20) - 300;
    try {
        ReadClassifier(MakeDelimited(records, kUtf8), options);
        ADD_FAILURE() << "read whole";
    } catch (const ReadError& e) {
        EXPECT_NE(std::string(e.what()).find("already take more than the 2 MiB the imported"),
                  std::string::npos)
            << e.what();
    }
}

// --- refusals of the file --------------------------------------------------------------

class read_file : public testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test processes running side by side apart, and the test's name
        // does the same for tests within one process. Both are needed, as a runner may start one
        // process for each test.
        dir = fs::temp_directory_path() /
              ("okonh-readers-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a crashed run with the same process number may have left, so that a test
        // never meets files it did not write.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // Runs after a failed ASSERT as well, since that merely returns from the test body.
    void TearDown() override { fs::remove_all(dir); }
    // Turns a refusal into its message so that the tests can search it. A successful read gives
    // "(read)", which contains none of the expected phrases and tells in the failure output what
    // happened. Exceptions of other types pass through and fail the test.
    std::string Refusal(const std::string& path) {
        try {
            ReadClassifierFile(path, {});
        } catch (const ReadError& e) {
            return e.what();
        }
        return "(read)";
    }
    fs::path dir;
};

TEST_F(read_file, reads_a_regular_file) {
    // The stream is a temporary and closes at the semicolon, so the bytes are on disk before the
    // next line reads them. Binary mode keeps line ends and single-byte letters exactly as made.
    std::ofstream(dir / "table.csv", std::ios::binary) << MakeDelimited(Sample(), k1251);
    ExpectRecords(ReadClassifierFile(dir / "table.csv", {}), Sample());
}

// The lists in a memo field, read from the memo file beside the table in the table's code page.
TEST_F(read_file, memo_fields_are_read_from_the_file_beside_the_table) {
    using fixtures::MemoKind;
    const struct {
        const char* name;
        MemoKind kind;
        TextEncoding encoding;
        unsigned char driver;
        // Both file names are part of the case, because the memo file is found by the table's
        // name: another extension for FoxPro, and capitals when the table's name is in capitals.
        const char* table;
        const char* memo;
    } cases[] = {
        {"dbase3_cp866", MemoKind::DBase3, k866, 0x26, "table.dbf", "table.dbt"},
        {"dbase4_windows_1251", MemoKind::DBase4, k1251, 0xC9, "table.dbf", "table.dbt"},
        {"foxpro_koi8r_detected", MemoKind::FoxPro, kKoi8, 0x00, "table.dbf", "table.fpt"},
        {"upper_case_names", MemoKind::FoxPro, k866, 0x65, "TABLE.DBF", "TABLE.FPT"},
    };
    for (const auto& c : cases) {
        // The cases reuse the name "table". A .dbt left by an earlier case would lie beside the
        // table of the FoxPro case and could be taken in place of its .fpt.
        fs::remove_all(dir);
        fs::create_directories(dir);
        const auto made = fixtures::MakeDbfWithMemo(Sample(), c.encoding, c.driver, c.kind);
        std::ofstream(dir / c.table, std::ios::binary) << made.dbf;
        std::ofstream(dir / c.memo, std::ios::binary) << made.memo;
        // Only the table's path is handed over. Finding the memo file, recognising its kind and
        // decoding it in the table's encoding are all left to the reader.
        const ReadResult result = ReadClassifierFile(dir / c.table, {});
        EXPECT_EQ(result.encoding, c.encoding) << c.name;
        EXPECT_TRUE(result.problems.empty()) << c.name << ": " << AllProblems(result);
        ExpectRecords(result, Sample());
    }
}

TEST_F(read_file, a_missing_or_broken_memo_file_is_said_and_its_texts_left_out) {
    using fixtures::MemoKind;
    const auto made = fixtures::MakeDbfWithMemo(Sample(), k1251, 0xC9, MemoKind::DBase3);
    std::ofstream(dir / "table.dbf", std::ios::binary) << made.dbf;
    const ReadResult missing = ReadClassifierFile(dir / "table.dbf", {});
    ExpectRecords(missing, {{Sample()[0].code, Sample()[0].name, ""},
                            {Sample()[1].code, Sample()[1].name, ""},
                            {Sample()[2].code, Sample()[2].name, ""}});
    EXPECT_NE(ProblemAt(missing, 0)
                  .find("its memo file, " + (dir / "table").string() + ".dbt or " +
                        (dir / "table").string() + ".fpt, is not beside the table"),
              std::string::npos)
        << AllProblems(missing);
    // Two of the three records hold a list in the memo file; the third's memo is empty.
    ASSERT_EQ(missing.problems.size(), 1u) << AllProblems(missing);
    EXPECT_EQ(missing.problems[0].records, 2u);

    // A block number past the memo file's end is no read past it: that record is left out.
    std::string memo = made.memo;
    // Takes away the last 512 bytes, one block of a dBase III memo. Block 2 would begin at byte
    // 1024, which is now past the end, so 90003 is dropped while the first two records still have
    // what they need.
    memo.resize(memo.size() - 512);
    std::ofstream(dir / "table.dbt", std::ios::binary) << memo;
    const ReadResult cut = ReadClassifierFile(dir / "table.dbf", {});
    ExpectRecords(cut, {Sample()[0], Sample()[1]});
    EXPECT_NE(ProblemAt(cut, 3).find("90003: the memo field PRED: it points at block 2, past "
                                     "the end of the memo file"),
              std::string::npos)
        << AllProblems(cut);

    // A memo file that is a folder refuses the table rather than leave its lists out unsaid.
    fs::remove(dir / "table.dbt");
    // The file of that name has to be removed first, or the folder could not be created. Here
    // something does stand beside the table, so treating it as absent would hide the cause, and
    // the whole read is refused.
    fs::create_directory(dir / "table.dbt");
    EXPECT_NE(Refusal(dir / "table.dbf").find("the memo file"), std::string::npos)
        << Refusal(dir / "table.dbf");
}

// A memo that cannot be read leaves its record out, and the reason says what is wrong with it:
// where its block stands, or how its text overruns the file, once each.
TEST(dbf, a_memo_that_cannot_be_read_leaves_its_record_out_saying_why) {
    using fixtures::MemoKind;
    // The third record's memo: its block number in the table, the block's place in the memo.
    const auto blockField = [](const std::string& dbf) {
        const auto u16 = [&](std::size_t at) {
            return static_cast<std::size_t>(static_cast<unsigned char>(dbf[at]) |
                                            static_cast<unsigned char>(dbf[at + 1]) << 8);
        };
        // Header size from bytes 8 and 9, then two whole records of the size in bytes 10 and 11,
        // then one deletion flag, a code of 5 and a name of 120 characters. The result is where
        // the third record's ten-character block number begins. It has to follow the field widths
        // of the fixture.
        return u16(8) + 2 * u16(10) + 1 + 5 + 120;
    };
    const auto blockOf = [&](const std::string& dbf) {
        // stoul skips the leading blanks with which the number is padded to ten characters.
        return std::stoul(dbf.substr(blockField(dbf), 10));
    };
    // Writes a 32-bit number in either byte order. For the length 4 the bytes are 4, 0, 0, 0 in
    // dBase IV order and 0, 0, 0, 4 in FoxPro order.
    const auto put32 = [](std::string& memo, std::size_t at, std::uint32_t value, bool big) {
        for (std::size_t i = 0; i < 4; ++i)
            memo[at + i] = static_cast<char>(value >> (big ? 24 - 8 * i : 8 * i));
    };
    const struct {
        const char* name;
        MemoKind kind;
        // Gets both files, since some faults lie in the table's pointer and others in the memo
        // itself. The last argument is a byte offset into the memo, not a block number.
        std::function<void(std::string& dbf, std::string& memo, std::size_t blockAt)> damage;
        std::string says; // after "90003: the memo field PRED: "; %1 the block
    } cases[] = {
        {"dbase3_block_past_the_end", MemoKind::DBase3,
         [](std::string&, std::string& memo, std::size_t) { memo.resize(memo.size() - 512); },
         "it points at block %1, past the end of the memo file table.dbt"},
        {"dbase3_text_without_its_end_mark", MemoKind::DBase3,
         [](std::string&, std::string& memo, std::size_t at) {
             // Replaces the end marks from this block to the end of the file. Leaving a later one
             // would let the text run on to it and be read as if it were whole.
             std::replace(memo.begin() + static_cast<std::ptrdiff_t>(at), memo.end(), '\x1A', ' ');
         },
         "its text at block %1 has no end mark in the memo file table.dbt"},
        {"dbase4_length_past_the_end", MemoKind::DBase4,
         [&](std::string&, std::string& memo, std::size_t at) {
             // The length stands 4 bytes into the block. The value is 16 short of 2 to the power
             // 32, so a check that adds it to a position in 32 bits would wrap round to a small
             // number and let the read through.
             put32(memo, at + 4, 0xFFFFFFF0u, false);
         },
         "its text at block %1 runs past the end of the memo file table.dbt"},
        {"dbase4_length_shorter_than_the_blocks_header", MemoKind::DBase4,
         [&](std::string&, std::string& memo, std::size_t at) { put32(memo, at + 4, 4, false); },
         "its text at block %1 gives a length shorter than the block's own header"},
        {"foxpro_length_past_the_end", MemoKind::FoxPro,
         [&](std::string&, std::string& memo, std::size_t at) {
             // The same near-overflowing length as for dBase IV, this time with the high byte
             // first as FoxPro stores it.
             put32(memo, at + 4, 0xFFFFFFF0u, true);
         },
         "its text at block %1 runs past the end of the memo file table.fpt"},
        {"foxpro_block_of_a_picture", MemoKind::FoxPro,
         [&](std::string&, std::string& memo, std::size_t at) { put32(memo, at, 0, true); },
         "block %1 holds no text"},
        {"foxpro_block_inside_the_header", MemoKind::FoxPro,
         [&](std::string& dbf, std::string&, std::size_t) {
             // Nine blanks and a digit fill the ten-character field exactly, so the fields after
             // it do not move. With blocks of 64 bytes, block 1 begins at byte 64, which still
             // belongs to the memo's header.
             dbf.replace(blockField(dbf), 10, "         1");
         },
         "it points at block 1, inside the header of the memo file table.fpt"},
        {"negative_block_number", MemoKind::DBase3,
         [&](std::string& dbf, std::string&, std::size_t) {
             // Eight blanks and two characters, again ten in all. An unsigned conversion would
             // accept the minus sign and give an enormous block number, so the text itself has to
             // be rejected.
             dbf.replace(blockField(dbf), 10, "        -5");
         },
         "its block number, \"-5\", is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto made = fixtures::MakeDbfWithMemo(Sample(), k1251, 0xC9, c.kind);
        // Read before the damage is done, because two of the cases overwrite this very field.
        const std::size_t block = blockOf(made.dbf);
        // Block sizes of the fixture's memo files. They turn the block number into the byte offset
        // that the damage functions need, so block 2 of a dBase IV memo lies at 2048.
        const std::size_t blockSize = c.kind == MemoKind::FoxPro   ? 64
                                      : c.kind == MemoKind::DBase4 ? 1024
                                                                   : 512;
        c.damage(made.dbf, made.memo, block * blockSize);
        const bool fox = c.kind == MemoKind::FoxPro;
        // Handing the memo over in memory lets this test run without a folder. The file name is
        // passed along because the messages quote it.
        const MemoFile memo{fox ? "table.fpt" : "table.dbt", made.memo, true, fox};
        const ReadResult result = ReadClassifier(made.dbf, {}, &memo);
        ExpectRecords(result, {Sample()[0], Sample()[1]});
        std::string says = c.says;
        if (const auto at = says.find("%1"); at != std::string::npos)
            says.replace(at, 2, std::to_string(block));
        // The entire message is compared and not searched for a part, so a reason given twice or
        // an additional remark would fail.
        EXPECT_EQ(ProblemAt(result, 3), "90003: the memo field PRED: " + says + "; not imported")
            << AllProblems(result);
    }
}

TEST_F(read_file, refuses_what_is_not_a_regular_file_of_a_sane_size) {
    // Opening a FIFO for reading normally waits until something writes to it. A reader that opened
    // this one in the usual way would hang the test rather than fail it.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    {
        std::ofstream(dir / "large.csv", std::ios::binary).flush();
        // Sets the length to one byte over the limit without writing the contents, so the test
        // stays quick and checks the border itself.
        fs::resize_file(dir / "large.csv", kMaxInputSize + 1);
        std::ofstream(dir / "empty.csv", std::ios::binary).flush();
    }
    const struct {
        std::string path;
        const char* says;
    } cases[] = {
        {(dir / "fifo").string(), "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {dir.string(), "folder"},
        {(dir / "large.csv").string(), "the file is larger than 64 MiB"},
        {(dir / "absent.csv").string(), "cannot be opened"},
        {(dir / "empty.csv").string(), "empty"},
    };
    for (const auto& c : cases)
        EXPECT_NE(Refusal(c.path).find(c.says), std::string::npos)
            << c.path << ": " << Refusal(c.path);
}

TEST_F(read_file, plain_text_is_decoded_in_its_encoding_with_lossy_lines_marked) {
    // Lines end in CR and LF. The comparison of the second line below fails if the CR is left on
    // its text.
    std::ofstream(dir / "intro.txt", std::ios::binary)
        << fixtures::Encode("Введение\r\nпробный текст для проверки чтения\r\n", kKoi8);
    const DecodedText text = ReadTextFile(dir / "intro.txt", TextEncoding::Auto);
    EXPECT_EQ(text.encoding, kKoi8);
    ASSERT_EQ(text.lines.size(), 2u);
    EXPECT_EQ(Cp1251ToUtf8(text.lines[1].text), "пробный текст для проверки чтения");
    EXPECT_EQ(text.lines[1].number, 2u);
    // In a plain text a line with an inconvertible character is kept and flagged, whereas in a
    // classifier such a row is dropped. The first line stays unflagged, so the mark belongs to the
    // line and not to the text.
    const DecodedText cjk = DecodeText("первая строка\nвторая \xE4\xB8\xAD\n", TextEncoding::Auto);
    ASSERT_EQ(cjk.lines.size(), 2u);
    EXPECT_FALSE(cjk.lines[0].lossy);
    EXPECT_TRUE(cjk.lines[1].lossy);
    EXPECT_THROW(ReadTextFile("/dev/zero", TextEncoding::Auto), ReadError);
}

TEST(read_text, documents_of_other_programs_go_to_their_own_readers_not_the_text_reader) {
    // Their first bytes as the programs write them; the RTF's code lines would otherwise be
    // read as a published text, control words and all.
    ReadOptions options;
    options.endsWhole = true;
    ExpectRefused(
        {
            {"xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0", 10), "old Office document"},
            {"pdf", "%PDF-1.4\n90001 3  пробная отрасль первая  предприятия\n", "PDF document"},
        },
        options);
    // RTF is not refused but recognised as a format of its own. The second name must come out as
    // "vtoraya" alone, without the control word that follows it on the line.
    const auto rtf = ReadClassifier(
        "{\\rtf1\\ansi\\deff0\n90001 3  proba\\par\n90002 8  vtoraya\\par\n}\n", options);
    EXPECT_EQ(rtf.format, Format::Rtf);
    ASSERT_EQ(rtf.records.size(), 2u) << (rtf.problems.empty() ? "" : rtf.problems[0].message);
    EXPECT_EQ(rtf.records[1].name, "vtoraya");
}

TEST(read_text, input_beyond_any_classifiers_size_is_refused_before_it_is_built_up) {
    // Each of these, at the largest file size read, took gigabytes of memory to read.
    constexpr std::uint32_t kLines = 100000, kFields = 1000000;
    const std::string record = "90001;пробная отрасль первая\n";
    // A dBase table of one field one character wide, a record a field.
    std::string dbf("\x03\x63\x01\x01", 4);
    // The record count as four bytes, lowest first: 1,000,001. With one field in a record this is
    // also the number of fields, one more than allowed.
    for (int shift = 0; shift < 32; shift += 8)
        dbf += static_cast<char>(((kFields + 1) >> shift) & 0xFF);
    // 65 is the 32-byte table header, one 32-byte field descriptor and the closing 0x0D. A record
    // takes 2 bytes, the deletion flag and one character.
    dbf += std::string("\x41\x00\x02\x00", 4) + std::string(20, '\0'); // sizes 65 and 2
    // 17 given bytes and 15 zeros make up the 32-byte descriptor. Explicit lengths are needed
    // because of the zero bytes inside.
    dbf += std::string("KOD\0\0\0\0\0\0\0\0C\0\0\0\0\x01", 17) + std::string(15, '\0') + '\x0D';
    // The loop includes its upper bound, so there are as many records as the header counts. Each
    // is a blank flag and a digit.
    for (std::uint32_t i = 0; i <= kFields; ++i)
        dbf += " 9";
    std::string page = "<html><body><table><tr><td>90001</td><td>пробная</td></tr></table>";
    // The tags stand after a valid table with a code, so the page would be readable were it not
    // for their number.
    for (std::uint32_t i = 0; i < kFields; ++i)
        page += "<br>";
    ExpectRefused({
        {"lines", record + std::string(kLines, '\n'), "more than 100000 lines"},
        {"fields", record + std::string(kFields, ';') + "\n", "more than 1000000 fields"},
        {"tags", page, "more than 1000000 tags"},
        {"dbf", dbf, "more than 1000000 fields"},
    });
    // The introduction's plain text has the same bound.
    EXPECT_THROW(DecodeText(record + std::string(kLines, '\n'), TextEncoding::Auto), ReadError);
}

TEST(read_text, binary_input_and_utf8_with_a_stray_byte_are_refused) {
    // Eleven bytes, counted by hand, with the zero byte in the middle. Without the length the
    // string would end before it and the input would look like ordinary text.
    EXPECT_THROW(ReadClassifier(std::string("90001;x\0;y\n", 11), {}), ReadError);
    // A spreadsheet's "Unicode Text": UTF-16 with its byte-order mark, named so.
    for (const std::string bom : {"\xFF\xFE", "\xFE\xFF"}) {
        std::string utf16 = bom;
        // Each ASCII character becomes a pair with a zero byte. The zero comes second after the
        // mark FF FE and first after FE FF.
        for (const char c : std::string("90001\tx\r\n"))
            utf16 += bom[0] == '\xFF' ? std::string{c, '\0'} : std::string{'\0', c};
        // These bytes are full of zeros and would be refused as binary in any case. The test
        // insists on the more helpful message that names UTF-16.
        try {
            ReadClassifier(utf16, {});
            ADD_FAILURE() << "read";
        } catch (const ReadError& e) {
            EXPECT_NE(std::string(e.what()).find("UTF-16"), std::string::npos) << e.what();
        }
        EXPECT_THROW(DecodeText(utf16, TextEncoding::Auto), ReadError);
    }
    EXPECT_THROW(ReadClassifier("90001;пробная отрасль\n90002;пробная\xA0отрасль вторая\n", {}),
                 ReadError);
}

} // namespace
} // namespace okonh::readers
