// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// Every pair and OKVED name here is made up for the test; none is taken from the real key.
#include "DocumentFixtures.h"
#include "Fixture.h"
#include "Fixtures.h"
#include "TempFolder.h"
#include "okonh/KeyReader.h"

#include <gtest/gtest.h>

namespace okonh {
namespace {

using test::Cp;
using test::TempFolder;
using test::U8;
using test::WriteText;

// "okonh>okved[=name]" for each pair, in the file's order.
std::vector<std::string> Pairs(const KeyFileContent& c) {
    std::vector<std::string> out;
    // The name is read only when there is one, so a pair without a name has no equals sign at all.
    // The parentheses are needed because + binds more tightly than the condition.
    for (const auto& p : c.pairs)
        out.push_back(p.okonh + ">" + p.okved + (p.name ? "=" + U8(*p.name) : ""));
    return out;
}

std::vector<std::string> Names(const KeyFileContent& c) {
    // These are names that came without an OKONH code, from a file that lists only OKVED codes. A
    // name beside a pair is shown with the pair instead.
    std::vector<std::string> out;
    for (const auto& n : c.names)
        out.push_back(n.okved + "=" + U8(n.name));
    return out;
}

std::vector<std::size_t> ProblemLines(const KeyFileContent& c) {
    // One entry for each problem, not for each line, so a line with two problems appears twice.
    std::vector<std::size_t> out;
    for (const auto& p : c.problems)
        out.push_back(p.line);
    return out;
}

// One file and all that must be read from it. The pairs and names are written as the helpers above
// write them, so a whole list can be compared at once, order and repeats included.
struct Layout {
    const char* name;
    std::string bytes; // UTF-8 unless the case says otherwise
    std::vector<std::string> pairs;
    std::vector<std::string> names;
    std::vector<std::size_t> problemLines;
    // The editions of OKVED that the file's heading names; empty when it names none.
    std::vector<OkvedEdition> heading;
};

const OkvedEdition k2001 = OkvedEdition::Ok029_2001;
const OkvedEdition k2014 = OkvedEdition::Ok029_2014;

const std::vector<Layout>& Layouts() {
    // Made on the first call. Codes come out in one form: 0124 and "01 .24" both become 01.24. A
    // line with a blank OKONH cell, or a text line without that code, goes on with the last OKONH
    // code read; with none before it, the line is a problem and is left out. Among the bad codes,
    // 1.24 and "нет" give two problems each, as their lines are left with no pair, while 01.2.4
    // gives one, as 01.26 beside it is still taken. One name beside two codes belongs to neither,
    // so it is dropped and reported.
    static const std::vector<Layout> layouts = {
        {"one_pair_a_line_csv",
         "Переходной ключ ОКОНХ - ОКВЭД (ОК 029-2001)\n"
         "21241;01.24\n21241;01.25\n11100;0124\n",
         {"21241>01.24", "21241>01.25", "11100>01.24"},
         {},
         {},
         {k2001}},
        {"one_pair_a_line_text",
         "ОКВЭД 2\n21241 01.24\n11100 01.2\n",
         {"21241>01.24", "11100>01.2"},
         {},
         {},
         {k2014}},
        {"many_okved_in_one_cell",
         "ОКОНХ\tОКВЭД\n21241\t\"01.24, 01.25; 01.24.1\"\n11100\t01 .24 / 0125\n",
         {"21241>01.24", "21241>01.25", "21241>01.24.1", "11100>01.24", "11100>01.25"},
         {},
         {},
         {}},
        {"many_okved_on_one_text_line",
         "21241 01.24, 01.25\n",
         {"21241>01.24", "21241>01.25"},
         {},
         {},
         {}},
        {"one_okonh_on_several_lines_blank_cell",
         "Код ОКОНХ;Код ОКВЭД\n21241;01.24\n;01.25\n;01.24.1\n11100;01.11\n",
         {"21241>01.24", "21241>01.25", "21241>01.24.1", "11100>01.11"},
         {},
         {},
         {}},
        {"one_okonh_on_several_text_lines",
         "21241 01.24\n      01.25\n11100 01.11\n",
         {"21241>01.24", "21241>01.25", "11100>01.11"},
         {},
         {},
         {}},
        {"names_beside",
         "Код ОКОНХ;Наименование ОКОНХ;Код ОКВЭД;Наименование ОКВЭД\n"
         "21241;пробная отрасль;01.24;пробное имя один\n"
         ";;01.25;пробное имя два\n",
         {"21241>01.24=пробное имя один", "21241>01.25=пробное имя два"},
         {},
         {},
         {}},
        {"names_beside_found_by_content",
         "21241,01.24,пробное имя один\n11100,01.25,пробное имя два\n",
         {"21241>01.24=пробное имя один", "11100>01.25=пробное имя два"},
         {},
         {},
         {}},
        {"names_beside_on_text_lines",
         "21241 01.24 пробное имя один\n11100 0125 пробное имя два\n",
         {"21241>01.24=пробное имя один", "11100>01.25=пробное имя два"},
         {},
         {},
         {}},
        {"one_name_beside_several_codes_is_left_out",
         "21241;01.24, 01.25;пробное имя\n",
         {"21241>01.24", "21241>01.25"},
         {},
         {1},
         {}},
        {"names_in_a_file_of_their_own_csv",
         "Код;Наименование\n01.24;пробное имя один\n0125;пробное имя два\n",
         {},
         {"01.24=пробное имя один", "01.25=пробное имя два"},
         {},
         {}},
        {"names_in_a_file_of_their_own_text",
         "ОК 029-2014\n01.24 пробное имя один\n01.25.1 пробное имя два\n",
         {},
         {"01.24=пробное имя один", "01.25.1=пробное имя два"},
         {},
         {k2014}},
        {"bad_okved_codes_are_left_out_and_said",
         "21241;01.24\n21242;1.24\n21243;01.2.4, 01.26\n21244;нет\n21245;\n",
         {"21241>01.24", "21243>01.26"},
         {},
         {2, 2, 3, 4, 4, 5},
         {}},
        {"a_continuation_with_no_okonh_before_it",
         ";01.24\n21241;01.25\n",
         {"21241>01.25"},
         {},
         {1},
         {}},
        {"html_table",
         "<html><body><h1>ОК 029-2001</h1><table><tr><th>ОКОНХ</th><th>ОКВЭД</th></tr>"
         "<tr><td>21241</td><td>01.24</td></tr><tr><td></td><td>01.25</td></tr></table>"
         "</body></html>",
         {"21241>01.24", "21241>01.25"},
         {},
         {},
         {}},
    };
    return layouts;
}

class key_layouts : public testing::TestWithParam<Layout> {};

TEST_P(key_layouts, read_pair_for_pair) {
    const Layout& l = GetParam();
    const KeyFileContent c = ReadKeyContent(l.bytes, {});
    EXPECT_EQ(Pairs(c), l.pairs);
    EXPECT_EQ(Names(c), l.names);
    EXPECT_EQ(ProblemLines(c), l.problemLines);
    // Only the presence of a message is required, so its wording can change without touching the
    // cases.
    for (const auto& p : c.problems)
        EXPECT_FALSE(p.message.empty());
    EXPECT_EQ(c.headingNames, l.heading);
}

// The list is copied into the suite. The name of each layout ends up in a test name, so it must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(cases, key_layouts, testing::ValuesIn(Layouts()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(key_reader, reads_every_encoding_the_classifier_import_reads) {
    const std::string utf8 = "Код ОКОНХ;Код ОКВЭД;Наименование ОКВЭД\n21241;01.24;пробное имя\n";
    // The same table as UTF-8 and as Windows-1251; both must give the same pair, with the name
    // read correctly.
    for (const auto& bytes : {utf8, Cp(utf8)}) {
        const KeyFileContent c = ReadKeyContent(bytes, {});
        EXPECT_EQ(Pairs(c), std::vector<std::string>{"21241>01.24=пробное имя"});
    }
}

TEST(key_reader, reads_the_key_in_every_form_the_classifier_import_reads) {
    namespace fx = readers::fixtures;
    using readers::TextEncoding;
    // The readers' fixtures lay out classifier tables: as a key, their names column holds the
    // OKVED codes and their lists column the OKVED names.
    const std::vector<fx::Record> rows = {{"21241", "01.24", "пробное имя один"},
                                          {"11100", "0125", "пробное имя два"}};
    // The encoding has a default, so the forms that report none can leave it out.
    const struct {
        const char* name;
        std::string bytes;
        const char* encodingName = ""; // as the report names it: none for a Unicode form
    } forms[] = {
        {"csv", fx::MakeDelimited(rows, TextEncoding::Utf8, {';', true, false, false}), "UTF-8"},
        {"tsv_koi8r", fx::MakeDelimited(rows, TextEncoding::Koi8r, {'\t', false, true, true}),
         "KOI8-R"},
        {"dbf_cp866", fx::MakeDbf(rows, TextEncoding::Cp866, 0x26), "CP866"},
        {"html", fx::MakeHtml(rows, TextEncoding::Windows1251, true), "Windows-1251"},
        {"xlsx", fx::MakeXlsx(rows)},
        {"ods", fx::MakeOds(rows)},
        {"xls", fx::MakeXls(rows)},
        {"docx", fx::MakeDocx(rows)},
        {"rtf", fx::MakeRtf(rows), "Windows-1251"},
        {"doc", fx::MakeDoc(rows)},
        {"pdf", fx::MakePdf(rows)},
    };
    for (const auto& form : forms) {
        // An exception would end the test at the first form that cannot be read. Caught here, it
        // becomes a failure with the form's name, and the remaining forms are still tried.
        try {
            const KeyFileContent c = ReadKeyContent(form.bytes, {});
            // The second code is written 0125 in the rows and must come out as 01.25. The extra
            // parentheses keep the commas inside the braces from splitting the macro's arguments.
            EXPECT_EQ(Pairs(c), (std::vector<std::string>{"21241>01.24=пробное имя один",
                                                          "11100>01.25=пробное имя два"}))
                << form.name;
            EXPECT_EQ(c.encodingName, form.encodingName) << form.name;
        } catch (const readers::ReadError& e) {
            ADD_FAILURE() << form.name << ": " << e.what();
        }
    }
}

TEST(key_reader, refuses_what_holds_no_pair_and_no_name) {
    // The first text has no codes, the second has an OKONH code with only a name beside it, and
    // the third has numbers too short for either kind of code.
    for (const std::string bytes : {"просто текст\nбез кодов\n", "21241;птицеводство\n", "1;2\n"})
        EXPECT_THROW(ReadKeyContent(bytes, {}), readers::ReadError) << bytes;
}

TEST(key_reader, tells_a_key_from_a_classifier) {
    // OKVED codes mark a key, either beside OKONH codes or alone under a heading that names an
    // edition. OKONH codes followed only by words make a classifier, in columns or in plain lines.
    EXPECT_TRUE(LooksLikeKey("21241;01.24\n11100;01.25\n"));
    EXPECT_TRUE(LooksLikeKey("Ключ (ОК 029-2001)\n01.24 пробное имя\n"));
    EXPECT_FALSE(LooksLikeKey("21241;птицеводство;производство\n11100;отрасль;заводы\n"));
    EXPECT_FALSE(LooksLikeKey("21241 птицеводство\n11100 отрасль\n"));
}

TEST(key_import, takes_the_edition_from_the_option_the_heading_or_the_pairs_beside) {
    // The folder is declared first, so it outlives every import that reads from it.
    TempFolder home;
    WriteText(home / "pairs.csv", "ОК 029-2001\n21241;01.24\n");
    WriteText(home / "bare.csv", "21241;01.24\n");
    WriteText(home / "names.txt", "01.24 пробное имя\n");
    // Names both editions in its heading, so the heading cannot decide between them.
    WriteText(home / "both.txt", "ОК 029-2001 и ОКВЭД 2\n21241 01.24\n");
    // The option wins over the heading: pairs.csv names 2001 but is stored as 2014 when told so.
    // names.txt has no heading and takes 2001 from pairs.csv imported with it; alone it is
    // refused. No edition and two editions are refused alike. In a refused row the stored edition
    // stays unset.
    const struct {
        const char* name;
        std::vector<std::string> files;
        std::optional<OkvedEdition> option;
        bool refused;
        std::optional<OkvedEdition> stored;
        std::size_t names;
    } rows[] = {
        {"heading", {"pairs.csv"}, std::nullopt, false, k2001, 0},
        {"option", {"bare.csv"}, k2014, false, k2014, 0},
        {"option_over_heading", {"pairs.csv"}, k2014, false, k2014, 0},
        {"none_named", {"bare.csv"}, std::nullopt, true, std::nullopt, 0},
        {"names_take_the_pairs_edition", {"pairs.csv", "names.txt"}, std::nullopt, false, k2001, 1},
        {"names_alone_need_one", {"names.txt"}, std::nullopt, true, std::nullopt, 0},
        {"two_in_the_heading", {"both.txt"}, std::nullopt, true, std::nullopt, 0},
    };
    for (const auto& row : rows) {
        std::vector<std::string> paths;
        for (const auto& f : row.files)
            paths.push_back(home / f);
        const KeyImportRun run = ImportKeyFiles(paths, row.option, {}, "2026-04-05");
        EXPECT_EQ(run.refused, row.refused) << row.name;
        // After a refusal there is nothing more to compare. An expected one has no stored edition
        // to read, and an unexpected one has already been recorded as a failure by the line above.
        if (row.refused || run.refused)
            continue;
        // Must stop the test, since the next line reads the first pair. Each file list that is not
        // refused holds exactly one pair.
        ASSERT_EQ(run.key.Pairs().size(), 1u) << row.name;
        // The edition is set in every row that gets this far, so it can be read without a test.
        EXPECT_EQ(run.key.Pairs()[0].edition, *row.stored) << row.name;
        EXPECT_EQ(run.key.Names().size(), row.names) << row.name;
        // Each imported file leaves a citation of its own, even one that brings only names, and it
        // carries the date given to the import.
        EXPECT_EQ(run.key.Citations().size(), row.files.size()) << row.name;
        EXPECT_EQ(run.key.Citations()[0].date, "2026-04-05");
    }
}

} // namespace
} // namespace okonh
