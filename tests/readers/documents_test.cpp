// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "DocumentFixtures.h"
#include "ReadExpectations.h"
#include "okonh/Encoding.h"
#include "okonh/readers/Readers.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace okonh::readers {
namespace {

namespace fs = std::filesystem;
using fixtures::Sample;
using fixtures::WorkbookStyle;
using test::AllProblems;
using test::ExpectRecords;
using test::ExpectRefused;

// --- every form and layout -----------------------------------------------------------------

struct Made {
    const char* name;
    Format format;
    std::function<std::string()> make;
    std::size_t titleLine = 0; // a title row above the header, reported as holding no code
    bool endsWhole = false;    // a published text's last record is whole
    std::size_t notesFrom = 0; // the notes under the table, passed over: their first row
};

void PrintTo(const Made& made, std::ostream* os) {
    *os << made.name;
}

class each_document : public testing::TestWithParam<Made> {};

TEST_P(each_document, reads_the_records_record_for_record) {
    ReadOptions options;
    options.endsWhole = GetParam().endsWhole;
    const ReadResult result = ReadClassifier(GetParam().make(), options);
    EXPECT_EQ(result.format, GetParam().format);
    for (const auto& p : result.problems)
        EXPECT_TRUE(p.line == GetParam().titleLine && GetParam().titleLine != 0)
            << p.line << ": " << p.message;
    ExpectRecords(result, Sample());
    if (GetParam().notesFrom == 0) {
        EXPECT_TRUE(result.passedOver.empty()) << result.passedOver[0].message;
    } else {
        ASSERT_EQ(result.passedOver.size(), 1u);
        EXPECT_EQ(result.passedOver[0].line, GetParam().notesFrom);
        EXPECT_NE(result.passedOver[0].message.find(
                      "to line " + std::to_string(GetParam().notesFrom + 1) + ", holding no code"),
                  std::string::npos)
            << result.passedOver[0].message;
    }
}

WorkbookStyle Style(void (*set)(WorkbookStyle&)) {
    WorkbookStyle style;
    set(style);
    return style;
}

// Under the header and the sample's records, two blank rows: the notes stand from row 7, a row
// lower below a title or with the first list going on in a row of its own.
std::size_t NotesFrom(WorkbookStyle style) {
    return style.notesUnder ? 7 + (style.title ? 1 : 0) + (style.mergedList ? 1 : 0) : 0;
}
Made Xlsx(const char* name, WorkbookStyle style, std::size_t titleLine = 0) {
    return {name,      Format::Xlsx, [=] { return fixtures::MakeXlsx(Sample(), style); },
            titleLine, false,        NotesFrom(style)};
}
Made Ods(const char* name, WorkbookStyle style, std::size_t titleLine = 0) {
    return {name,      Format::Ods, [=] { return fixtures::MakeOds(Sample(), style); },
            titleLine, false,       NotesFrom(style)};
}
Made Docx(const char* name, WorkbookStyle style, std::size_t titleLine = 0) {
    return {name,      Format::Docx, [=] { return fixtures::MakeDocx(Sample(), style); },
            titleLine, false,        NotesFrom(style)};
}

INSTANTIATE_TEST_SUITE_P(
    cases, each_document,
    testing::Values(
        Xlsx("xlsx_shared_strings_russian_header", {}),
        Xlsx("xlsx_inline_strings", Style([](auto& s) { s.inlineStrings = true; })),
        Xlsx("xlsx_codes_as_numbers", Style([](auto& s) { s.codesAsNumbers = true; })),
        Xlsx("xlsx_list_over_two_rows_under_a_merged_code",
             Style([](auto& s) { s.mergedList = true; })),
        Xlsx("xlsx_hidden_column_of_other_names_left_out",
             Style([](auto& s) { s.hiddenColumn = true; })),
        Xlsx("xlsx_lists_on_a_sheet_of_their_own",
             Style([](auto& s) { s.listsOnOwnSheet = true; })),
        Xlsx("xlsx_title_merged_across", Style([](auto& s) { s.title = true; }), 1),
        Xlsx("xlsx_notes_under_the_table_after_rows_left_out",
             Style([](auto& s) { s.notesUnder = true; })),
        Xlsx("xlsx_notes_under_a_table_with_a_title", Style([](auto& s) {
                 s.title = true;
                 s.notesUnder = true;
             }),
             1),
        Xlsx("xlsx_notes_under_a_table_with_a_record_merged_down",
             Style([](auto& s) { s.notesUnder = s.mergedList = true; })),
        Ods("ods_russian_header", {}),
        Ods("ods_codes_as_numbers_shown_with_a_blank",
            Style([](auto& s) { s.codesAsNumbers = true; })),
        Ods("ods_list_over_two_rows_under_a_spanning_code",
            Style([](auto& s) { s.mergedList = true; })),
        Ods("ods_hidden_column_of_other_names_left_out",
            Style([](auto& s) { s.hiddenColumn = true; })),
        Ods("ods_lists_on_a_sheet_of_their_own", Style([](auto& s) { s.listsOnOwnSheet = true; })),
        Ods("ods_title_spanning_columns", Style([](auto& s) { s.title = true; }), 1),
        Ods("ods_notes_under_the_table_after_empty_rows",
            Style([](auto& s) { s.notesUnder = true; })),
        Docx("docx_table", {}),
        Docx("docx_list_over_two_rows_under_a_vmerge_code",
             Style([](auto& s) { s.mergedList = true; })),
        Docx("docx_title_cell_with_grid_span", Style([](auto& s) { s.title = true; }), 1),
        Docx("docx_notes_in_the_tables_last_rows_after_empty_ones",
             Style([](auto& s) { s.notesUnder = true; })),
        Made{"docx_paragraphs_with_tabs_read_as_text", Format::Docx,
             [] { return fixtures::MakeDocx(Sample(), {}, true); }, 1},
        Made{"rtf_table_in_ansicpg1251", Format::Rtf, [] { return fixtures::MakeRtf(Sample()); }},
        Made{"rtf_table_in_a_cyrillic_font_under_ansicpg1252", Format::Rtf,
             [] { return fixtures::MakeRtf(Sample(), {fixtures::RtfStyle::FontCharset}); }},
        Made{"rtf_table_in_unicode_with_two_fallback_characters", Format::Rtf,
             [] { return fixtures::MakeRtf(Sample(), {fixtures::RtfStyle::Unicode}); }},
        Made{"rtf_list_over_two_rows_under_a_clvmgf_code", Format::Rtf,
             [] {
                 return fixtures::MakeRtf(Sample(), {fixtures::RtfStyle::CodePage1251, true});
             }},
        Made{"rtf_notes_in_the_tables_last_rows_after_empty_ones", Format::Rtf,
             [] {
                 fixtures::RtfStyle style;
                 style.notesUnder = true;
                 return fixtures::MakeRtf(Sample(), style);
             },
             0, false, 7},
        Made{
            "rtf_paragraphs_with_tabs_read_as_text", Format::Rtf,
            [] {
                return fixtures::MakeRtf(Sample(), {fixtures::RtfStyle::CodePage1251, false, true});
            },
            1},
        Made{"xls_shared_strings_russian_header", Format::Xls,
             [] { return fixtures::MakeXls(Sample()); }},
        Made{"xls_codes_as_numbers", Format::Xls,
             [] {
                 return fixtures::MakeXls(Sample(),
                                          Style([](auto& s) { s.codesAsNumbers = true; }));
             }},
        Made{"xls_list_over_two_rows_under_a_merged_code", Format::Xls,
             [] {
                 return fixtures::MakeXls(Sample(), Style([](auto& s) { s.mergedList = true; }));
             }},
        Made{"xls_hidden_column_of_other_names_left_out", Format::Xls,
             [] {
                 return fixtures::MakeXls(Sample(), Style([](auto& s) { s.hiddenColumn = true; }));
             }},
        Made{
            "xls_notes_under_the_table_after_rows_left_out", Format::Xls,
            [] { return fixtures::MakeXls(Sample(), Style([](auto& s) { s.notesUnder = true; })); },
            0, false, 7},
        Made{"xls_excel_5_windows_1251_labels_and_rk_codes", Format::Xls,
             [] { return fixtures::MakeXls5(Sample()); }},
        Made{"doc_table_cells_and_row_ends_by_paragraph_properties", Format::Doc,
             [] { return fixtures::MakeDoc(Sample()); }},
        Made{"doc_8bit_piece_in_windows_1251_then_utf16", Format::Doc,
             [] {
                 return fixtures::MakeDoc(Sample(), {true, false, true});
             }},
        Made{"doc_list_over_two_rows_under_a_merged_code", Format::Doc,
             [] {
                 return fixtures::MakeDoc(Sample(), {true, true, false});
             }},
        Made{"doc_notes_in_the_tables_last_rows_after_empty_ones", Format::Doc,
             [] {
                 fixtures::DocStyle style;
                 style.notesUnder = true;
                 return fixtures::MakeDoc(Sample(), style);
             },
             0, false, 7},
        Made{"doc_paragraphs_with_tabs_read_as_text", Format::Doc,
             [] {
                 return fixtures::MakeDoc(Sample(), {false, false, true});
             },
             1},
        Made{"pdf_columns_placed_apart_read_as_published_text", Format::Pdf,
             [] { return fixtures::MakePdf(Sample()); }, 0, true}),
    [](const auto& info) { return info.param.name; });

// An RTF's outermost group closes at its end; a document that stops with groups open was cut
// short, and what it held last is left out and said to be, never taken as whole.
TEST(rtf, a_document_ending_with_groups_open_is_said_to_be_cut_short) {
    const std::string table = fixtures::MakeRtf(Sample());
    const std::string paragraphs =
        fixtures::MakeRtf(Sample(), {fixtures::RtfStyle::CodePage1251, false, true});
    const std::string merged =
        fixtures::MakeRtf(Sample(), {fixtures::RtfStyle::CodePage1251, true});
    const auto inLast = [](const std::string& rtf, const std::string& code) {
        return rtf.substr(0, rtf.find(code) + code.size() + 4);
    };
    const std::string lastCode = Sample().back().code;
    const struct {
        const char* name;
        std::string bytes;
        std::size_t records;
        const char* said;
    } cases[] = {
        {"table_cut_inside_its_last_row", inLast(table, lastCode), Sample().size() - 1,
         "the file ends inside a table row: it may be cut short; not imported"},
        {"table_cut_after_its_last_row", table.substr(0, table.rfind("\\row") + 4), Sample().size(),
         "the RTF document ends before its groups close: it may be cut short"},
        // The header, 90001's row, then the row its merged cells go on in.
        {"table_cut_inside_a_row_merged_into_its_record",
         merged.substr(0, merged.find("\\row", merged.find("\\row", merged.find("\\row") + 1) + 1)),
         0, "90001: the file ends inside a table row: it may be cut short; not imported"},
        {"paragraphs_cut_inside_the_last", inLast(paragraphs, lastCode), Sample().size() - 1,
         "the file ends inside this paragraph: it may be cut short; not imported"},
        {"table_whole", table, Sample().size(), ""},
    };
    for (const auto& c : cases) {
        const ReadResult result = ReadClassifier(c.bytes, {});
        const std::string problems = AllProblems(result);
        EXPECT_EQ(result.records.size(), c.records) << c.name << "\n" << problems;
        if (*c.said == '\0')
            EXPECT_EQ(problems, "") << c.name;
        else
            EXPECT_NE(problems.find(c.said), std::string::npos) << c.name << "\n" << problems;
    }
}

// The report names the code page an RTF's text was read in, as it does a text file's.
TEST(rtf, names_the_encoding_its_text_was_read_in) {
    const struct {
        const char* name;
        std::string bytes;
        const char* encoding;
    } cases[] = {
        {"bytes_of_ansicpg1251", fixtures::MakeRtf(Sample()), "Windows-1251"},
        {"bytes_of_a_cyrillic_font_under_ansicpg1252",
         fixtures::MakeRtf(Sample(), {fixtures::RtfStyle::FontCharset}), "Windows-1251"},
        {"letters_as_unicode_with_fallbacks",
         fixtures::MakeRtf(Sample(), {fixtures::RtfStyle::Unicode}), ""},
        {"ascii_only_under_ansicpg866", "{\\rtf1\\ansi\\ansicpg866 90001 proba\\par}", "CP866"},
    };
    for (const auto& c : cases) {
        const ReadResult result = ReadClassifier(c.bytes, {});
        EXPECT_EQ(result.encodingName, c.encoding) << c.name;
    }
}

// A text that names no font is in the default font (\deffN), and \plain goes back to it: its
// character set says the code page where the document states none.
TEST(rtf, text_in_the_default_font_is_read_in_that_fonts_character_set) {
    const auto bytes = [](const std::string& utf8) {
        std::string out;
        for (const char c : fixtures::Encode(utf8, TextEncoding::Windows1251)) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x80) {
                out += c;
                continue;
            }
            out += "\\'";
            out += "0123456789abcdef"[b >> 4];
            out += "0123456789abcdef"[b & 15];
        }
        return out;
    };
    const std::string name = bytes("пробная отрасль");
    const std::string list = bytes("пробные склады");
    const std::string fonts = "{\\fonttbl{\\f0\\fcharset204 Times New Roman Cyr;}"
                              "{\\f1\\fcharset0 Arial;}}\n";
    const std::string row = "\\trowd\\cellx1000\\cellx4000\\cellx8000\n\\pard\\intbl ";
    const std::string header =
        row + bytes("Код\\cell Наименование\\cell Перечень предприятий\\cell \\row\n");
    const struct {
        const char* name;
        std::string rtf;
    } cases[] = {
        {"table_in_the_default_cyrillic_font_without_ansicpg",
         "{\\rtf1\\ansi\\deff0" + fonts + header + row + "90001\\cell " + name + "\\cell " + list +
             "\\cell \\row\n}"},
        {"paragraphs_in_the_default_cyrillic_font_without_ansicpg",
         "{\\rtf1\\ansi\\deff0" + fonts + "\\pard " +
             bytes("Код\\tab Наименование\\tab Перечень предприятий\\par\n") +
             "\\pard 90001\\tab " + name + "\\tab " + list + "\\par\n}"},
        {"plain_goes_back_to_the_default_font_after_a_western_one",
         "{\\rtf1\\ansi\\deff0" + fonts + header + row + "\\f1 90001\\cell \\plain " + name +
             "\\cell \\plain " + list + "\\cell \\row\n}"},
        {"default_western_font_keeps_the_documents_code_page",
         "{\\rtf1\\ansi\\ansicpg1251\\deff1" + fonts + header + row + "90001\\cell " + name +
             "\\cell " + list + "\\cell \\row\n}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult result = ReadClassifier(c.rtf, {});
        EXPECT_EQ(result.encodingName, "Windows-1251");
        EXPECT_TRUE(result.problems.empty()) << AllProblems(result);
        ExpectRecords(result, {{"90001", "пробная отрасль", "пробные склады"}});
    }
}

TEST(workbook, form_is_told_from_the_content_and_can_be_named) {
    ReadOptions options;
    ASSERT_TRUE(ParseFormatName("ods", options.format));
    EXPECT_EQ(ReadClassifier(fixtures::MakeOds(Sample()), options).records.size(), 3u);
    ASSERT_TRUE(ParseFormatName("xlsx", options.format));
    EXPECT_THROW(ReadClassifier(fixtures::MakeOds(Sample()), options), ReadError);
    EXPECT_EQ(FormatName(Format::Docx), "DOCX");
}

// Every form a reader reads has a listed name, and the names the messages list are those: a
// reader added without its name, or a list left behind, fails here.
TEST(format_names, every_form_read_is_named_in_the_messages) {
    for (int i = static_cast<int>(Format::Auto); i < static_cast<int>(Format::NamesList); ++i) {
        const auto format = static_cast<Format>(i);
        const auto names = FormatNames();
        EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const FormatNaming& f) {
            return f.listed && f.format == format;
        })) << FormatName(format);
    }
    for (const auto& f : FormatNames()) {
        Format parsed = Format::NamesList;
        ASSERT_TRUE(ParseFormatName(f.name, parsed)) << f.name;
        EXPECT_EQ(parsed, f.format) << f.name;
    }
    const std::string listed = "auto|text|csv|tsv|dbf|html|xls|xlsx|ods|doc|docx|rtf|pdf";
    EXPECT_EQ(ListedFormatNames("|"), listed);
    EXPECT_EQ(RenamedReadOption("--format"),
              "the input format is named with --input-format=" + listed +
                  " (--format is okonh's output form for --per-code, --find and --export)");
    ReadOptions options;
    std::string error;
    EXPECT_FALSE(SetReadOption("--input-format", "xml", options, error));
    EXPECT_EQ(error, "unknown input format \"xml\": use one of auto, text, csv, tsv, dbf, html, "
                     "xls, xlsx, ods, doc, docx, rtf, pdf");
}

// What a record takes once stored, as the readers count it: each text's UTF-8 and its line.
std::size_t Stored(const std::string& utf8) {
    return utf8.empty() ? 0 : utf8.size() + 14;
}

// Workbooks and documents end their read at the store's bound as the text forms do; the sheets
// of one workbook count together, so names on one sheet and lists on another that each fit but
// not both are refused by the reader, not later at the store.
TEST(stored_bound, a_workbook_or_document_too_large_for_the_store_is_refused) {
    const auto records = fixtures::Synthetic(40, 40);
    std::size_t names = 0, lists = 0;
    for (const auto& r : records) {
        names += Stored(r.name);
        lists += Stored(r.enterprises);
    }
    WorkbookStyle ownSheet;
    ownSheet.listsOnOwnSheet = true;
    const struct {
        const char* name;
        std::string bytes;
        std::size_t most;
    } cases[] = {
        {"xlsx", fixtures::MakeXlsx(records), 1500},
        {"ods", fixtures::MakeOds(records), 1500},
        {"xls", fixtures::MakeXls(records), 1500},
        {"docx", fixtures::MakeDocx(records), 1500},
        {"doc", fixtures::MakeDoc(records), 1500},
        {"rtf", fixtures::MakeRtf(records), 1500},
        {"xlsx_sheets_that_fit_each_alone", fixtures::MakeXlsx(records, ownSheet),
         std::max(names, lists) + 1},
        {"ods_sheets_that_fit_each_alone", fixtures::MakeOds(records, ownSheet),
         std::max(names, lists) + 1},
        // The larger sheet alone passes the store: it ends the read, rather than being left out
        // while the other is stored.
        {"xlsx_one_sheet_too_large_alone", fixtures::MakeXlsx(records, ownSheet),
         std::max(names, lists) - 1},
        {"ods_one_sheet_too_large_alone", fixtures::MakeOds(records, ownSheet),
         std::max(names, lists) - 1},
    };
    for (const auto& c : cases) {
        ReadOptions options;
        ASSERT_EQ(ReadClassifier(c.bytes, options).records.size(), records.size()) << c.name;
        options.mostStoredBytes = c.most;
        try {
            ReadClassifier(c.bytes, options);
            ADD_FAILURE() << c.name << ": read whole";
        } catch (const ReadError& e) {
            EXPECT_NE(
                std::string(e.what()).find("already take more than the " + std::to_string(c.most) +
                                           " bytes the imported tables may hold; not read further"),
                std::string::npos)
                << c.name << ": " << e.what();
        }
    }
}

// The archive with its largest member (the one holding the texts) cut short at `share` of it.
std::string CutLargestMember(const std::string& zip, double share) {
    auto members = fixtures::ZipMembers(zip);
    auto largest = std::max_element(members.begin(), members.end(), [](auto& a, auto& b) {
        return a.second.size() < b.second.size();
    });
    largest->second.resize(
        static_cast<std::size_t>(static_cast<double>(largest->second.size()) * share));
    return fixtures::MakeZip(members);
}

std::string Refusal(const std::string& bytes, const ReadOptions& options) {
    try {
        ReadClassifier(bytes, options);
    } catch (const ReadError& e) {
        return e.what();
    }
    return "read whole";
}

// A workbook or document too large for the store is not read past the record that passes it: cut
// short after that point, so that read whole it would be refused as damaged, it is refused for
// the store, at the same line as the whole file.
TEST(stored_bound, a_workbook_or_document_is_read_no_further_than_the_store_takes) {
    const auto records = fixtures::Synthetic(40, 40);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"xlsx", fixtures::MakeXlsx(records)},
        {"xlsx_inline_strings",
         fixtures::MakeXlsx(records, Style([](auto& s) { s.inlineStrings = true; }))},
        {"ods", fixtures::MakeOds(records)},
        {"docx", fixtures::MakeDocx(records)},
    };
    for (const auto& c : cases) {
        ReadOptions options;
        options.mostStoredBytes = 1500;
        const std::string whole = Refusal(c.bytes, options);
        EXPECT_NE(whole.find("already take more than the 1500 bytes"), std::string::npos)
            << c.name << ": " << whole;
        const std::string cut = CutLargestMember(c.bytes, 0.6);
        options.mostStoredBytes = 0;
        EXPECT_NE(Refusal(cut, options).find("not well-formed XML"), std::string::npos) << c.name;
        options.mostStoredBytes = 1500;
        if (std::string_view(c.name) == "xlsx_inline_strings")
            continue; // its texts are in the sheet, read whole before them
        EXPECT_EQ(Refusal(cut, options), whole) << c.name;
    }
}

// Cells holding far more than the store takes do not end the read while the records fit: here a
// code repeated on rows of long lists, each row but the first reported, not stored. The result
// is the one read without a bound.
TEST(stored_bound, a_workbook_whose_cells_pass_the_store_but_whose_records_fit_is_read_whole) {
    auto records = fixtures::Synthetic(4, 4);
    std::size_t stored = 0;
    for (const auto& r : records)
        stored += Stored(r.name) + Stored(r.enterprises);
    const fixtures::Record first = records.front();
    for (int i = 0; i < 30; ++i)
        records.push_back({first.code, first.name,
                           first.enterprises + " и ещё склады номер " + std::to_string(i) +
                               std::string(200, 'x')});
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"xlsx", fixtures::MakeXlsx(records)},
        {"ods", fixtures::MakeOds(records)},
        {"docx", fixtures::MakeDocx(records)},
    };
    for (const auto& c : cases) {
        const ReadResult unbounded = ReadClassifier(c.bytes, {});
        ReadOptions options;
        options.mostStoredBytes = stored + 16;
        ReadResult bounded;
        ASSERT_NO_THROW(bounded = ReadClassifier(c.bytes, options)) << c.name;
        ExpectRecords(bounded, {records.begin(), records.begin() + 4});
        EXPECT_EQ(AllProblems(bounded), AllProblems(unbounded)) << c.name;
        EXPECT_EQ(bounded.problems.size(), 30u) << c.name << AllProblems(bounded);
    }
}

TEST(workbook, refusals_say_why) {
    ExpectRefused({
        {"other_zip", fixtures::MakeZip({{"readme.txt", "90001 пробная"}}), "neither a workbook"},
        {"no_codes", fixtures::MakeXlsx({}, {}),
         "no sheet of the workbook holds a five-digit code"},
        {"damaged_xml", fixtures::MakeZip({{"xl/workbook.xml", "<workbook><sheets><sheet"}}),
         "not well-formed XML"},
        {"cut_archive", fixtures::MakeXlsx(Sample()).substr(0, 200), "damaged"},
    });
}

// A PDF whose cross-reference table sends every object past the end of the file.
std::string PdfPointingOutside() {
    std::string pdf = fixtures::MakePdf(Sample());
    for (std::size_t at = pdf.find("\n0000000000 65535 f \n"); at != std::string::npos;) {
        at = pdf.find(" 00000 n \n", at + 1);
        if (at != std::string::npos)
            pdf.replace(at - 10, 10, "9999999999");
    }
    return pdf;
}

TEST(documents, a_pdf_whose_objects_point_outside_it_is_read_from_its_own_bytes_or_refused) {
    // poppler rebuilds the table from the objects it finds in the file; nothing else is read.
    ReadOptions options;
    options.endsWhole = true;
    try {
        ExpectRecords(ReadClassifier(PdfPointingOutside(), options), Sample());
    } catch (const ReadError& e) {
        EXPECT_NE(std::string(e.what()).find("PDF"), std::string::npos) << e.what();
    }
}

// A table over two pages whose second page begins with the rest of the first page's last list.
// Each page's columns are found on that page; the second may show one more, a column of notes.
struct PdfPages {
    const char* name;
    std::vector<std::string> secondPage;
};

void PrintTo(const PdfPages& pages, std::ostream* os) {
    *os << pages.name;
}

class pdf_table_over_pages : public testing::TestWithParam<PdfPages> {};

TEST_P(pdf_table_over_pages, a_list_going_on_at_the_top_of_a_page_keeps_to_its_record) {
    const std::vector<std::string> firstPage = {
        "Код    Наименование          Перечень",
        "90001  пробная первая        завод первый",
        "90002  пробная вторая        завод второй",
    };
    ReadOptions options;
    options.endsWhole = true;
    const ReadResult result =
        ReadClassifier(fixtures::MakeLaidOutPdf({firstPage, GetParam().secondPage}), options);
    ExpectRecords(result, {
                              {"90001", "пробная первая", "завод первый"},
                              {"90002", "пробная вторая", "завод второй цех"},
                              {"90003", "пробная третья", "завод третий"},
                              {"90004", "пробная четвёртая", "завод четвёртый"},
                          });
}

INSTANTIATE_TEST_SUITE_P(
    layouts, pdf_table_over_pages,
    testing::Values(PdfPages{"same_columns",
                             {
                                 "                             цех",
                                 "90003  пробная третья        завод третий",
                                 "90004  пробная четвёртая     завод четвёртый",
                             }},
                    PdfPages{"one_more_column_than_the_page_before",
                             {
                                 "                             цех                 новая",
                                 "90003  пробная третья        завод третий        новая",
                                 "90004  пробная четвёртая     завод четвёртый     новая",
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

// A table whose cells wrap over lines: whose the lines between two codes are is told by where
// the cells stand, at the top of their row (the code's line first) or at its bottom (last).
struct PdfWrapped {
    const char* name;
    std::vector<std::string> page;
    std::vector<fixtures::Record> taken;
    std::vector<const char*> leftOut; // codes said to be left out
    bool columnsNamed = false;        // by number, as --name-column=2 --enterprises-column=3
};

void PrintTo(const PdfWrapped& table, std::ostream* os) {
    *os << table.name;
}

class pdf_wrapped_cells : public testing::TestWithParam<PdfWrapped> {};

TEST_P(pdf_wrapped_cells, go_to_the_row_their_cells_stand_in) {
    ReadOptions options;
    if (GetParam().columnsNamed) {
        options.columns.name = "2";
        options.columns.enterprises = "3";
    }
    const ReadResult result = ReadClassifier(fixtures::MakeLaidOutPdf({GetParam().page}), options);
    ExpectRecords(result, GetParam().taken);
    ASSERT_EQ(result.problems.size(), GetParam().leftOut.size()) << AllProblems(result);
    for (const char* code : GetParam().leftOut)
        EXPECT_NE(AllProblems(result).find(std::string(code) + ": the page does not tell"),
                  std::string::npos)
            << code << "\n"
            << AllProblems(result);
}

INSTANTIATE_TEST_SUITE_P(
    layouts, pdf_wrapped_cells,
    testing::Values(
        // The first row is one line; the list above 90002 cannot begin under 90001's empty cell
        // and end on a line of its own: it is 90002's first line.
        PdfWrapped{"at_the_bottom_told_by_a_row_with_an_empty_cell",
                   {
                       "Код    Наименование          Перечень",
                       "90001  пробная первая",
                       "                             завод второй и",
                       "90002  пробная вторая        цех второй",
                       "90003  пробная третья        завод третий",
                   },
                   {
                       {"90001", "пробная первая", ""},
                       {"90002", "пробная вторая", "завод второй и цех второй"},
                       {"90003", "пробная третья", "завод третий"},
                   },
                   {}},
        PdfWrapped{"at_the_bottom_told_by_the_first_rows_lines_above_it",
                   {
                       "Код    Наименование          Перечень",
                       "",
                       "       пробная первая,",
                       "90001  названная длинно      завод первый",
                       "       пробная вторая,",
                       "90002  названная длинно      завод второй",
                   },
                   {
                       {"90001", "пробная первая, названная длинно", "завод первый"},
                       {"90002", "пробная вторая, названная длинно", "завод второй"},
                   },
                   {}},
        PdfWrapped{"at_the_top_told_by_the_last_rows_lines_below_it",
                   {
                       "Код    Наименование          Перечень",
                       "90001  пробная первая,       завод первый",
                       "       названная длинно",
                       "90002  пробная вторая,       завод второй",
                       "       названная длинно",
                   },
                   {
                       {"90001", "пробная первая, названная длинно", "завод первый"},
                       {"90002", "пробная вторая, названная длинно", "завод второй"},
                   },
                   {}},
        // A document's table with no header (its columns named), under a line of text that
        // keeps to its columns: that line is no row's first, and, with nothing else to tell,
        // the table keeps to the top.
        PdfWrapped{"under_a_line_of_text_in_a_document_at_the_top",
                   {
                       "       выдержка из перечня",
                       "90001  пробная первая,       завод первый",
                       "       названная длинно",
                       "90002  пробная вторая        завод второй",
                   },
                   {
                       {"90001", "пробная первая, названная длинно", "завод первый"},
                       {"90002", "пробная вторая", "завод второй"},
                   },
                   {},
                   true},
        // Cells set in the middle of their rows: lines above the first row and below the last.
        // Whose the lines between are cannot be told; the rows beside them are left out, and the
        // row with none beside it is taken.
        PdfWrapped{"in_the_middle_cannot_be_told",
                   {
                       "Код    Наименование          Перечень",
                       "       пробная первая,",
                       "90001  названная длинно      завод первый",
                       "       в три строки",
                       "90002  пробная вторая        завод второй",
                       "90003  пробная третья        завод третий",
                       "90004  пробная четвёртая     завод четвёртый",
                       "       пробная пятая,",
                       "90005  названная длинно      завод пятый",
                       "       в три строки",
                   },
                   {
                       {"90003", "пробная третья", "завод третий"},
                   },
                   {"90001", "90002", "90004", "90005"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(documents, refusals_say_why) {
    ExpectRefused({
        {"scanned_pdf", fixtures::MakePdf(Sample(), true), "no text layer"},
        {"doc_piece_past_the_end", fixtures::MakeDoc(Sample(), {true, false, false, true}),
         "points outside the file"},
        {"compound_file_of_neither", fixtures::MakeCompoundFile({{"Contents", "90001 пробная"}}),
         "holds no workbook"},
        {"rtf_nested_beyond_any_document",
         "{\\rtf1 " + std::string(20000, '{') + "90001 пробная" + std::string(20000, '}') + "}",
         "nests its groups deeper"},
    });
}

// --- hostile archives and XML ----------------------------------------------------------------

// Sets the member's sizes in the local header and the central directory (the archive holds
// one member).
std::string Declaring(std::string zip, std::uint32_t size) {
    const auto put = [&](std::size_t at) {
        for (int k = 0; k < 4; ++k)
            zip[at + static_cast<std::size_t>(k)] = static_cast<char>((size >> (8 * k)) & 0xFF);
    };
    put(22); // local header: uncompressed size
    const auto central = zip.find("PK\x01\x02");
    if (central == std::string::npos)
        throw std::runtime_error("no central directory");
    put(central + 24);
    return zip;
}

TEST(zip_bomb, a_member_unpacking_far_beyond_its_packed_size_is_refused) {
    // 40 MiB of one letter packs to some 40 KiB: what a bomb does, scaled down.
    const std::string bomb = fixtures::MakeZip({{"xl/workbook.xml", std::string(40u << 20, 'a')}});
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"declared_as_it_is", bomb},
        {"declared_small", Declaring(bomb, 100)},
        {"declared_huge", Declaring(bomb, 0xFFFFFFF0u)},
    };
    for (const auto& c : cases) {
        ReadOptions options;
        options.format = Format::Xlsx;
        try {
            ReadClassifier(c.bytes, options);
            ADD_FAILURE() << c.name << ": read";
        } catch (const ReadError& e) {
            const std::string what = e.what();
            EXPECT_TRUE(what.find("ZIP bomb") != std::string::npos ||
                        what.find("damaged") != std::string::npos)
                << c.name << ": " << what;
        }
    }
}

// A few bytes of XML may stand for one text many times over: an ODS cell and row repeated, an
// XLSX's shared string in every cell. Unbounded, these ask for gigabytes; they are refused once
// their cells hold more text than a workbook's members may unpack to.
TEST(zip_bomb, a_text_repeated_far_beyond_what_a_workbook_holds_is_refused) {
    const std::string text(70u << 10, 'x'); // a thousand times over, past 64 MiB
    const std::string ods =
        "<office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
        "<office:spreadsheet><table:table table:name=\"a\">";
    const std::string odsEnd = "</table:table></office:spreadsheet></office:body>"
                               "</office:document-content>";
    const std::string cell = "<table:table-cell office:value-type=\"string\"><text:p>" + text +
                             "</text:p></table:table-cell>";
    std::string sheet = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/"
                        "2006/main\"><sheetData>";
    for (int r = 1; r <= 1000; ++r)
        sheet += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) +
                 "\" t=\"s\"><v>0</v></c></row>";
    sheet += "</sheetData></worksheet>";
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"ods_cell_repeated_across",
         fixtures::MakeZip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                            {"content.xml", ods +
                                                "<table:table-row><table:table-cell "
                                                "table:number-columns-repeated=\"1000\"" +
                                                cell.substr(17) + "</table:table-row>" + odsEnd}})},
        {"ods_row_repeated_down",
         fixtures::MakeZip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                            {"content.xml", ods +
                                                "<table:table-row "
                                                "table:number-rows-repeated=\"1000\">" +
                                                cell + "</table:table-row>" + odsEnd}})},
        {"xlsx_string_shared_by_every_cell",
         fixtures::MakeZip(
             {{"xl/workbook.xml", fixtures::XlsxWorkbookXml()},
              {"xl/_rels/workbook.xml.rels", fixtures::XlsxRelsXml()},
              {"xl/worksheets/sheet1.xml", sheet},
              {"xl/sharedStrings.xml",
               "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>" +
                   text + "</t></si></sst>"}})},
    };
    for (const auto& c : cases) {
        try {
            ReadClassifier(c.bytes, {});
            ADD_FAILURE() << c.name << ": read";
        } catch (const ReadError& e) {
            EXPECT_NE(std::string(e.what()).find("holds more than 67108864 bytes of text"),
                      std::string::npos)
                << c.name << ": " << e.what();
        }
    }
}

class xml_entities : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("okonh-entities-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        std::ofstream(dir / "secret.txt") << "СЕКРЕТНЫЙ ТЕКСТ";
        std::ofstream(dir / "secret.dtd") << "<!ENTITY leak \"СЕКРЕТНЫЙ ТЕКСТ\">";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(xml_entities, an_entity_naming_a_local_file_brings_nothing_in) {
    const std::string text = "file://" + (dir / "secret.txt").string();
    const std::string dtd = "file://" + (dir / "secret.dtd").string();
    const struct {
        const char* name;
        std::string doctype;
        const char* reference;
    } cases[] = {
        {"general_entity", "<!DOCTYPE sst [<!ENTITY secret SYSTEM \"" + text + "\">]>", "&secret;"},
        {"parameter_entity", "<!DOCTYPE sst [<!ENTITY % p SYSTEM \"" + dtd + "\"> %p;]>", "&leak;"},
        {"external_dtd", "<!DOCTYPE sst SYSTEM \"" + dtd + "\">", "&leak;"},
    };
    const std::string sheet =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>90001</t></is></c>"
        "<c r=\"B1\" t=\"s\"><v>0</v></c></row>"
        "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>90002</t></is></c>"
        "<c r=\"B2\" t=\"s\"><v>1</v></c></row></sheetData></worksheet>";
    for (const auto& c : cases) {
        const std::string strings =
            "<?xml version=\"1.0\"?>\n" + c.doctype +
            "\n<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
            "<si><t>пробная отрасль " +
            c.reference + "</t></si><si><t>" + c.reference + "</t></si></sst>";
        const std::string xlsx =
            fixtures::MakeZip({{"xl/workbook.xml", fixtures::XlsxWorkbookXml()},
                               {"xl/_rels/workbook.xml.rels", fixtures::XlsxRelsXml()},
                               {"xl/worksheets/sheet1.xml", sheet},
                               {"xl/sharedStrings.xml", strings}});
        // Refused as damaged (an entity left undeclared) or read without it.
        std::string everything;
        try {
            const ReadResult result = ReadClassifier(xlsx, {});
            for (const auto& r : result.records)
                everything += r.code + " " + Cp1251ToUtf8(r.name) + "\n";
            everything += AllProblems(result);
        } catch (const ReadError& e) {
            everything = e.what();
        }
        EXPECT_EQ(everything.find("СЕКРЕТ"), std::string::npos) << c.name << ": " << everything;
    }
}

} // namespace
} // namespace okonh::readers
