// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// Workbooks and documents saved by the office programs themselves (fixtures/office, remade by
// its make.sh), read record for record against the made-up table they were saved from.
#include "okonh/Encoding.h"
#include "okonh/readers/Readers.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace okonh::readers {
namespace {

const std::string kOffice = std::string(OKONH_READER_FIXTURES) + "/fixtures/office/";

struct Expected {
    const char* code;
    const char* name;
    const char* enterprises;
};

// workbook.fods: sheet «Отрасли», then what sheet «Дополнение» adds (13112's list, 13113).
const std::vector<Expected> kWorkbook = {
    {"10000", "проверочная отрасль первая", ""},
    {"13111", "проверочная подотрасль вторая", "проверочные заводы и проверочные фабрики"},
    {"21241", "проверочное птицеводство", "проверочные птичники, проверочные инкубатории"},
    {"13112", "проверочная подотрасль третья", "проверочные мастерские"},
    {"13113", "проверочная подотрасль четвёртая", "проверочные склады «Проверка»"},
};

// document.fodt's table, in its order.
const std::vector<Expected> kDocument = {
    {"10000", "проверочная отрасль первая", ""},
    {"13111", "проверочная подотрасль вторая", "проверочные заводы и проверочные фабрики"},
    {"21241", "проверочное птицеводство", "проверочные птичники, проверочные инкубатории"},
    {"13113", "проверочная подотрасль четвёртая", "проверочные склады «Проверка»"},
    {"13112", "проверочная подотрасль третья", ""},
};

// names.fodt: paragraphs of a code and a name, one name wrapped onto a paragraph of its own.
const std::vector<Expected> kNames = {
    {"10000", "проверочная отрасль первая", ""},
    {"13111", "проверочная подотрасль вторая", ""},
    {"13112", "проверочная подотрасль третья, названная длинно, чтобы перейти на вторую строку",
     ""},
    {"13113", "проверочная подотрасль четвёртая", ""},
    {"21241", "проверочное птицеводство", ""},
};

// sheet.fods, printed by Calc with its cells at their bottoms and, through make.sh, at their
// tops: names and lists wrapped within their cells, the first row's name over three lines.
const std::vector<Expected> kSheet = {
    {"13121", "ФАЛЬШИВАЯ ОТРАСЛЬ ПЕРВАЯ, НАЗВАННАЯ ДЛИННО, ЧТОБЫ ЗАНЯТЬ В ЯЧЕЙКЕ ТРИ СТРОКИ",
     "фальшивые заводы"},
    {"13122", "ФАЛЬШИВАЯ ОТРАСЛЬ ВТОРАЯ",
     "фальшивые фабрики, фальшивые мастерские и фальшивые склады при них, перенесённые на "
     "вторую строку"},
    {"13123", "ФАЛЬШИВАЯ ОТРАСЛЬ ТРЕТЬЯ, НАЗВАННАЯ НА ДВЕ СТРОКИ", ""},
    {"13124", "ФАЛЬШИВАЯ ОТРАСЛЬ ЧЕТВЁРТАЯ", ""},
    {"13125", "ФАЛЬШИВАЯ ОТРАСЛЬ ПЯТАЯ, ТОЖЕ НА ДВЕ СТРОКИ",
     "фальшивые конторы, фальшивые базы и фальшивые станции, фальшивые пункты приёма и сбыта, "
     "все на трёх строках"},
    {"13126", "ФАЛЬШИВАЯ ОТРАСЛЬ ШЕСТАЯ", "фальшивые цеха"},
};

// sheet-pages.fods: forty-five rows made to one pattern, printed by Calc over three pages.
const std::vector<Expected>& SheetPages() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> out;
        for (int i = 0; i < 45; ++i) {
            const std::string n = std::to_string(i + 1);
            out.push_back(std::to_string(13201 + i));
            out.push_back("ФАЛЬШИВАЯ ОТРАСЛЬ НОМЕР " + n +
                          (i % 3 == 1 ? ", НАЗВАННАЯ ДЛИННО, НА ДВЕ СТРОКИ" : ""));
            out.push_back(
                i % 3 == 0
                    ? std::string()
                    : "фальшивые заводы номер " + n +
                          (i % 3 == 2 ? " и фальшивые мастерские при них, на двух строках" : ""));
        }
        return out;
    }();
    static const std::vector<Expected> records = [] {
        std::vector<Expected> out;
        for (std::size_t i = 0; i + 2 < texts.size(); i += 3)
            out.push_back({texts[i].c_str(), texts[i + 1].c_str(), texts[i + 2].c_str()});
        return out;
    }();
    return records;
}

// pages.fodt: fourteen rows made to the one pattern, a list on two rows of every three.
const std::vector<Expected>& Pages() {
    static const std::vector<std::string> texts = [] {
        const char* const ordinals[] = {"первая", "вторая",  "третья",  "четвёртая", "пятая",
                                        "шестая", "седьмая", "восьмая", "девятая",   "десятая"};
        std::vector<std::string> out;
        for (int i = 0; i < 14; ++i) {
            const std::string series = i < 10 ? "а" : "б";
            out.push_back(std::to_string(13101 + i));
            out.push_back(std::string("проверочная подотрасль ") + ordinals[i % 10] + " из ряда " +
                          series);
            out.push_back(i % 3 == 0
                              ? std::string()
                              : "проверочные заводы ряда " + series + " и " + ordinals[i % 10] +
                                    " группы, проверочные мастерские, склады и базы при "
                                    "них, проверочные конторы по сбыту продукции");
        }
        return out;
    }();
    static const std::vector<Expected> records = [] {
        std::vector<Expected> out;
        for (std::size_t i = 0; i + 2 < texts.size(); i += 3)
            out.push_back({texts[i].c_str(), texts[i + 1].c_str(), texts[i + 2].c_str()});
        return out;
    }();
    return records;
}

// last-row.fodt: the last row's list, eighty kinds made to one pattern, goes on over two page
// breaks.
const std::vector<Expected>& LastRow() {
    static const std::string list = [] {
        const std::string letters = "абвгдежзийклмнопрстуфхцчшщъыьэюя"; // two bytes a letter
        std::string out;
        for (std::size_t k = 0; k < 80; ++k)
            out += std::string(out.empty() ? "" : ", ") + "проверочные цеха вида " +
                   letters.substr(2 * (k % 32), 2) + letters.substr(2 * (k / 32), 2);
        return out;
    }();
    static const std::vector<Expected> records = {
        {"13101", "проверочная подотрасль первая", ""},
        {"13102", "проверочная подотрасль вторая", "проверочные заводы и фабрики"},
        {"13103", "проверочная подотрасль третья", list.c_str()},
    };
    return records;
}

std::string Bytes(const std::string& file) {
    std::ifstream in(kOffice + file, std::ios::binary);
    EXPECT_TRUE(in) << file;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string AllProblems(const ReadResult& result) {
    std::string all;
    for (const auto& p : result.problems)
        all += std::to_string(p.line) + ": " + p.message + "\n";
    return all;
}

void ExpectRecords(const ReadResult& result, const std::vector<Expected>& expected) {
    EXPECT_TRUE(result.problems.empty()) << AllProblems(result);
    ASSERT_EQ(result.records.size(), expected.size()) << AllProblems(result);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].code);
        EXPECT_EQ(result.records[i].code, expected[i].code);
        EXPECT_EQ(Cp1251ToUtf8(result.records[i].name), expected[i].name);
        EXPECT_EQ(Cp1251ToUtf8(result.records[i].enterprises), expected[i].enterprises);
    }
}

struct OfficeFile {
    const char* name;
    const char* file;
    Format format;
    const std::vector<Expected>* expected;
};

void PrintTo(const OfficeFile& file, std::ostream* os) {
    *os << file.name;
}

class office_file : public testing::TestWithParam<OfficeFile> {};

TEST_P(office_file, reads_the_source_table_record_for_record) {
    const OfficeFile& file = GetParam();
    const ReadResult result = ReadClassifierFile(kOffice + file.file, {});
    EXPECT_EQ(result.format, file.format) << FormatName(result.format);
    // Both programs write every text in Unicode, whatever the form (Gnumeric's Excel 95 too).
    EXPECT_EQ(result.encoding, TextEncoding::Utf8) << EncodingName(result.encoding);
    ExpectRecords(result, *file.expected);
}

INSTANTIATE_TEST_SUITE_P(
    saved_by, office_file,
    testing::Values(
        OfficeFile{"libreoffice_excel_97", "workbook.xls", Format::Xls, &kWorkbook},
        OfficeFile{"gnumeric_excel_97", "workbook-gnumeric.xls", Format::Xls, &kWorkbook},
        OfficeFile{"gnumeric_excel_95_in_utf16", "workbook-biff5.xls", Format::Xls, &kWorkbook},
        OfficeFile{"libreoffice_excel_2007", "workbook.xlsx", Format::Xlsx, &kWorkbook},
        OfficeFile{"libreoffice_opendocument_spreadsheet", "workbook.ods", Format::Ods, &kWorkbook},
        OfficeFile{"gnumeric_excel_2007", "workbook-gnumeric.xlsx", Format::Xlsx, &kWorkbook},
        OfficeFile{"gnumeric_opendocument_spreadsheet", "workbook-gnumeric.ods", Format::Ods,
                   &kWorkbook},
        OfficeFile{"libreoffice_word_97", "document.doc", Format::Doc, &kDocument},
        OfficeFile{"libreoffice_word_2007", "document.docx", Format::Docx, &kDocument},
        OfficeFile{"libreoffice_rich_text", "document.rtf", Format::Rtf, &kDocument},
        OfficeFile{"libreoffice_pdf_of_the_document", "document.pdf", Format::Pdf, &kDocument},
        OfficeFile{"libreoffice_pdf_table_without_header_under_a_line_of_text", "no-header.pdf",
                   Format::Pdf, &kDocument},
        OfficeFile{"libreoffice_pdf_table_over_two_pages_each_laid_out_apart", "pages.pdf",
                   Format::Pdf, &Pages()},
        OfficeFile{"libreoffice_pdf_last_list_over_two_page_breaks", "last-row.pdf", Format::Pdf,
                   &LastRow()},
        OfficeFile{"libreoffice_calc_pdf_cells_at_their_bottoms_names_wrapped_upwards", "sheet.pdf",
                   Format::Pdf, &kSheet},
        OfficeFile{"libreoffice_calc_pdf_cells_at_their_tops", "sheet-top.pdf", Format::Pdf,
                   &kSheet},
        OfficeFile{"libreoffice_calc_pdf_over_three_pages_under_a_running_title_and_numbers",
                   "sheet-pages.pdf", Format::Pdf, &SheetPages()},
        OfficeFile{"libreoffice_word_97_names_in_paragraphs", "names.doc", Format::Doc, &kNames},
        OfficeFile{"libreoffice_word_2007_names_in_paragraphs", "names.docx", Format::Docx,
                   &kNames},
        OfficeFile{"libreoffice_rich_text_names_in_paragraphs", "names.rtf", Format::Rtf, &kNames},
        OfficeFile{"libreoffice_pdf_names_in_paragraphs", "names.pdf", Format::Pdf, &kNames}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(office_file_refused, pdf_of_a_scanned_page_says_it_has_no_text_layer) {
    try {
        const ReadResult result = ReadClassifierFile(kOffice + "scan.pdf", {});
        ADD_FAILURE() << "read " << result.records.size() << " record(s)";
    } catch (const ReadError& e) {
        EXPECT_NE(std::string(e.what()).find("no text layer"), std::string::npos) << e.what();
    }
}

// sheet-unclear.fods as Calc prints it: its cells stand at their bottoms, but its first row is
// one line and the second row's wrapped line could as well end the first row's name. Those two
// rows are left out and said to be; the third, with nothing wrapped beside it, is taken.
TEST(office_file_partial, calc_pdf_that_does_not_show_where_its_cells_stand) {
    const ReadResult result = ReadClassifierFile(kOffice + "sheet-unclear.pdf", {});
    ASSERT_EQ(result.records.size(), 1u) << AllProblems(result);
    EXPECT_EQ(result.records[0].code, "13133");
    EXPECT_EQ(Cp1251ToUtf8(result.records[0].name), "ФАЛЬШИВАЯ ОТРАСЛЬ ТРЕТЬЯ");
    EXPECT_EQ(Cp1251ToUtf8(result.records[0].enterprises), "фальшивые склады");
    ASSERT_EQ(result.problems.size(), 2u) << AllProblems(result);
    for (const char* code : {"13131", "13132"})
        EXPECT_NE(AllProblems(result).find(std::string(code) + ": the page does not tell"),
                  std::string::npos)
            << code << "\n"
            << AllProblems(result);
}

// The Word file with its paragraph properties taken away (the size of the table of their pages,
// lcbPlcfBtePapx, set to 0): a cell's end and its row's end are then the same mark.
std::string WithoutParagraphProperties(std::string doc) {
    for (std::size_t at = 512; at + 0x10A <= doc.size(); at += 512)
        if (doc.compare(at, 2, "\xEC\xA5") == 0) {
            doc.replace(at + 0x106, 4, std::string(4, '\0'));
            return doc;
        }
    ADD_FAILURE() << "no Word header in document.doc";
    return doc;
}

TEST(office_file_refused, word_97_table_without_paragraph_properties_is_not_guessed_at) {
    // Its rows end in an empty cell (10000 and 13112 have no list), where a cell mark is
    // followed by the row's: told apart only by the properties.
    try {
        const ReadResult result =
            ReadClassifier(WithoutParagraphProperties(Bytes("document.doc")), {});
        ADD_FAILURE() << "read " << result.records.size() << " record(s)\n" << AllProblems(result);
    } catch (const ReadError& e) {
        EXPECT_NE(std::string(e.what()).find("paragraph properties"), std::string::npos)
            << e.what();
    }
}

// LibreOffice's RTF of the table with its last 400 bytes gone: they hold the last row's end and
// the groups' closing braces.
TEST(office_file_cut_short, rtf_without_its_last_bytes_leaves_its_last_record_out) {
    const std::string whole = Bytes("document.rtf");
    const ReadResult result = ReadClassifier(whole.substr(0, whole.size() - 400), {});
    EXPECT_EQ(result.records.size(), kDocument.size() - 1) << AllProblems(result);
    EXPECT_NE(AllProblems(result).find("it may be cut short"), std::string::npos)
        << AllProblems(result);
    EXPECT_EQ(result.encodingName, "");
}

// What fd 2 receives while `read` runs.
template <typename Read> std::string Stderr(Read read) {
    std::fflush(stderr);
    char name[] = "/tmp/okonh-stderr-XXXXXX";
    const int file = ::mkstemp(name);
    EXPECT_GE(file, 0);
    ::unlink(name);
    const int saved = ::dup(2);
    ::dup2(file, 2);
    read();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::string got;
    char buffer[4096];
    ::lseek(file, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(file, buffer, sizeof buffer)) > 0;)
        got.append(buffer, static_cast<std::size_t>(n));
    ::close(file);
    return got;
}

// A cut old Office file made the compound-file library print its own assertions, with a pid,
// in English, before the refusal the user is meant to read.
TEST(office_file_refused, cut_old_office_file_is_refused_without_a_word_on_stderr) {
    const struct {
        const char* name;
        const char* file;
        std::size_t percent;
    } cases[] = {
        {"half_of_an_excel_97_workbook", "workbook.xls", 50},
        {"half_of_a_word_97_document", "document.doc", 50},
        {"three_quarters_of_a_word_97_document", "document.doc", 75},
    };
    for (const auto& c : cases) {
        const std::string whole = Bytes(c.file);
        const std::string cut = whole.substr(0, whole.size() * c.percent / 100);
        std::string refusal;
        const std::string said = Stderr([&] {
            try {
                const ReadResult result = ReadClassifier(cut, {});
                refusal = "read " + std::to_string(result.records.size()) + " record(s)";
            } catch (const ReadError& e) {
                refusal = e.what();
            }
        });
        EXPECT_EQ(said, "") << c.name;
        EXPECT_NE(refusal.find("damaged"), std::string::npos) << c.name << ": " << refusal;
    }
}

} // namespace
} // namespace okonh::readers
