// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "DocumentFixtures.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <zip.h>

namespace okonh::readers::fixtures {
namespace {

// Builds small test documents in memory, as XLSX, ODS, DOCX, RTF and PDF byte strings, from one
// list of records. For the workbooks and the DOCX tables, Layout first turns records and style
// into tables of cells, then each writer puts those cells into its own XML and hands the parts to
// MakeZip. RTF and PDF skip that grid: MakeRtf writes its rows directly, and the two PDF makers
// pass Windows-1251 lines to PdfOfPages. ZipMembers goes the other way and unpacks a ZIP into
// names and contents. Nothing is kept between calls, and ZIP trouble is reported by
// std::runtime_error.
struct Cell {
    std::string text;
    bool number = false;
    std::size_t down = 1;   // rows it is merged over
    std::size_t across = 1; // columns it spans
    bool continues = false; // under a cell merged down
};
// A cell's place in its row is its column, so cells under a merge must be present as placeholders.
// Rows may differ in length.
struct Table {
    std::string name;
    std::vector<std::vector<Cell>> rows;
    // Zero-based index of the column to hide. The largest std::size_t means none, and it equals no
    // real column index when compared.
    std::size_t hidden = static_cast<std::size_t>(-1);
};

// Each character is replaced once in a single pass, so the & of a new entity is not escaped again:
// a<b gives a&lt;b. UTF-8 bytes pass unchanged. Apostrophes pass too, so attribute values must
// stand in double quotes.
std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text)
        out += c == '&'   ? "&amp;"
               : c == '<' ? "&lt;"
               : c == '>' ? "&gt;"
               : c == '"' ? "&quot;"
                          : std::string(1, c);
    return out;
}

// Takes a zero-based column and counts in base 26 without a zero digit, hence the minus one in
// both places. 0 gives A and 25 gives Z; 26 becomes 27, yields A, leaves 1, yields A again, so AA.
std::string ColumnName(std::size_t column) {
    std::string name;
    for (++column; column > 0; column = (column - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (column - 1) % 26));
    return name;
}

// Decides what stands in which cell for all three table writers, so a change here shows in XLSX,
// ODS and DOCX alike. Tables come back in sheet order, the main one first.
std::vector<Table> Layout(const std::vector<Record>& records, WorkbookStyle style) {
    const auto code = [&](const Record& r) { return Cell{r.code, style.codesAsNumbers}; };
    const std::size_t width = style.hiddenColumn ? 4 : 3;
    Table main{style.listsOnOwnSheet ? "Отрасли" : "ОКОНХ", {}};
    if (style.hiddenColumn)
        main.hidden = 1;
    if (style.title) {
        Cell title{"Общесоюзный классификатор, пробная выборка"};
        title.across = width;
        main.rows.push_back({title});
    }
    std::vector<Cell> header{{"Код"}};
    // The hidden column goes between code and name, at index 1 as set in main.hidden, which moves
    // the current name to index 2. The rows below must insert their cell at the same place.
    if (style.hiddenColumn)
        header.push_back({"Наименование прежнее"});
    header.push_back({"Наименование"});
    if (!style.listsOnOwnSheet)
        header.push_back({"Перечень предприятий"});
    main.rows.push_back(header);
    // Built in every case but returned only with listsOnOwnSheet.
    Table lists{"Предприятия", {{{"Код"}, {"Перечень предприятий"}}}};
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        std::vector<Cell> row{code(r)};
        if (style.hiddenColumn)
            row.push_back({"устаревшее название " + std::to_string(i)});
        row.push_back({r.name});
        std::string second;
        std::string list = r.enterprises;
        // Splits the first record's list at its first comma and blank to make a cell merged over
        // two rows. "A, B, C" leaves "A," in this row, comma kept, and puts "B, C" in the next.
        if (style.mergedList && !style.listsOnOwnSheet && i == 0 &&
            list.find(", ") != std::string::npos) {
            second = list.substr(list.find(", ") + 2);
            list = list.substr(0, list.find(", ") + 1);
            // The row does not yet hold the list cell, so code and name get merged down while the
            // list stays as two separate cells.
            for (auto& cell : row)
                cell.down = 2;
        }
        if (style.listsOnOwnSheet) {
            // A record without enterprises gets no row on the list sheet, so the two sheets can
            // differ in row count and must be matched by code.
            if (!r.enterprises.empty())
                lists.rows.push_back({code(r), {r.enterprises}});
        } else {
            row.push_back({list});
        }
        main.rows.push_back(row);
        if (!second.empty() && !style.listsOnOwnSheet) {
            // The second row is as long as the first: its leading cells are empty placeholders
            // under the merge, and the last takes the rest of the list.
            std::vector<Cell> next(row.size());
            for (std::size_t k = 0; k + 1 < next.size(); ++k)
                next[k].continues = true;
            next.back().text = second;
            main.rows.push_back(next);
        }
    }
    // Two blank rows part the notes from the data. The signature lies two columns past the usual
    // width: with width 3 the row has five cells and the text is in the fifth, column E.
    if (style.notesUnder) {
        main.rows.emplace_back(width);
        main.rows.emplace_back(width);
        main.rows.push_back({{}, {kNoteUnder}});
        std::vector<Cell> signature(width + 2);
        signature.back().text = kSignatureUnder;
        main.rows.push_back(signature);
    }
    std::vector<Table> tables{main};
    if (style.listsOnOwnSheet) {
        tables.push_back(lists);
        tables.push_back({"Пояснения", {{{"Выборка составлена для проверки"}}}});
    }
    return tables;
}

const char* const kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>";

} // namespace

// Members are written in the order given, which matters to callers whose format wants a certain
// part first.
std::string MakeZip(const std::vector<std::pair<std::string, std::string>>& members) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error);
    // The opened archive takes over one reference to the source and drops it on close. This extra
    // one keeps the buffer alive so that the finished bytes can be read afterwards.
    zip_source_keep(source);
    zip_t* zip = zip_open_from_source(source, ZIP_TRUNCATE, &error);
    if (zip == nullptr)
        throw std::runtime_error("fixture ZIP cannot be made");
    for (const auto& [name, bytes] : members) {
        // With 0 as the last argument libzip neither copies nor frees the data, and it reads it as
        // late as zip_close. The loop binds by reference, so the pointers go to the caller's
        // strings, which outlive that.
        zip_source_t* member = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        const zip_int64_t index = zip_file_add(zip, name.c_str(), member, ZIP_FL_ENC_UTF_8);
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
    }
    // Compression and writing into the source happen here, so the source has its final size and
    // content from this point on.
    if (zip_close(zip) != 0)
        throw std::runtime_error("fixture ZIP not written");
    std::string out;
    zip_stat_t stat;
    if (zip_source_stat(source, &stat) != 0 || zip_source_open(source) != 0)
        throw std::runtime_error("fixture ZIP not kept");
    out.resize(stat.size);
    zip_source_read(source, out.data(), out.size());
    zip_source_close(source);
    // Gives back the reference taken by zip_source_keep.
    zip_source_free(source);
    zip_error_fini(&error);
    return out;
}

// Returns the members in the archive's own order, which lets tests check order as well as content.
// One unreadable member makes the whole call throw.
std::vector<std::pair<std::string, std::string>> ZipMembers(const std::string& bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    // Once open, the archive owns the source, so zip_discard below frees both. A null archive
    // stands for either failure, of the source or of the opening.
    zip_t* zip = source == nullptr ? nullptr : zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (zip == nullptr)
        throw std::runtime_error("fixture ZIP cannot be opened");
    std::vector<std::pair<std::string, std::string>> members;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        zip_file_t* file =
            zip_stat_index(zip, index, 0, &stat) == 0 ? zip_fopen_index(zip, index, 0) : nullptr;
        if (file == nullptr)
            throw std::runtime_error("fixture ZIP member cannot be read");
        // The stat size is the uncompressed one, so the string has its full length before reading.
        std::string text(stat.size, '\0');
        zip_fread(file, text.data(), text.size());
        zip_fclose(file);
        // The name in stat belongs to the archive and is copied into a string here, before
        // zip_discard ends its life.
        members.emplace_back(stat.name, std::move(text));
    }
    zip_discard(zip);
    return members;
}

// The smallest workbook part: one sheet, bound by rId1 to the relation in XlsxRelsXml. The id must
// stay the same in both.
std::string XlsxWorkbookXml() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
           "<sheets><sheet name=\"Лист1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
}

// The target is relative to the folder of the workbook part, so a test that packs the workbook as
// xl/workbook.xml must name the sheet xl/worksheets/sheet1.xml.
std::string XlsxRelsXml() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
           "2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
}

// Every table adds a sheet part, a workbook entry and a relation, joined by the same rId. Shared
// strings are gathered across all sheets, so their part can be written only after the last sheet.
std::string MakeXlsx(const std::vector<Record>& records, WorkbookStyle style) {
    const auto tables = Layout(records, style);
    std::vector<std::string> strings;
    std::vector<std::pair<std::string, std::string>> members{
        {"[Content_Types].xml", kContentTypes}};
    std::string sheets, rels;
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const Table& table = tables[t];
        const std::string id = std::to_string(t + 1);
        // Sheet files named unlike their order, as the relations allow.
        const std::string file = "worksheets/data" + std::to_string(7 - t) + ".xml";
        sheets += "<sheet name=\"" + Escaped(table.name) + "\" sheetId=\"" + id + "\" r:id=\"rId" +
                  id + "\"/>";
        rels += "<Relationship Id=\"rId" + id +
                "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                "worksheet\" Target=\"" +
                file + "\"/>";
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                          "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/"
                          "2006/main\">";
        // The format wants cols ahead of sheetData and counts columns from 1, so hidden index 1 is
        // written as min and max 2.
        if (table.hidden != static_cast<std::size_t>(-1))
            xml += "<cols><col min=\"" + std::to_string(table.hidden + 1) + "\" max=\"" +
                   std::to_string(table.hidden + 1) + "\" width=\"0\" hidden=\"1\"/></cols>";
        xml += "<sheetData>";
        // Collected while cells are written, because mergeCells has to follow sheetData.
        std::string merges;
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            const std::string number = std::to_string(r + 1);
            // Wholly blank rows are left out, but r still counts them. The row numbers then jump,
            // as they do before the notes, and a reader must go by the r attribute.
            if (std::all_of(table.rows[r].begin(), table.rows[r].end(), [](const Cell& cell) {
                    return cell.text.empty() && cell.down == 1 && cell.across == 1;
                }))
                continue;
            xml += "<row r=\"" + number + "\">";
            for (std::size_t c = 0; c < table.rows[r].size(); ++c) {
                const Cell& cell = table.rows[r][c];
                const std::string ref = ColumnName(c) + number;
                // r is zero-based and the reference one-based, so r + down is the last row: r = 1
                // with down = 2 in column 0 gives A2:A3. A title across three columns gives A1:C1.
                if (cell.down > 1 || cell.across > 1)
                    merges += "<mergeCell ref=\"" + ref + ":" + ColumnName(c + cell.across - 1) +
                              std::to_string(r + cell.down) + "\"/>";
                // Checked after the merge is noted, so an empty merged cell would still be
                // recorded. Cells under a merge have no text and are simply absent.
                if (cell.text.empty())
                    continue;
                // A numeric code is stored with a decimal part, so 12345 stands in the file as
                // 12345.0. The text goes in unescaped and must be plain digits.
                if (cell.number) {
                    xml += "<c r=\"" + ref + "\"><v>" + cell.text + ".0</v></c>";
                } else if (style.inlineStrings) {
                    xml += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + Escaped(cell.text) +
                           "</t></is></c>";
                } else {
                    // Repeated texts are not joined: each cell gets its own entry, and its index
                    // is the one just added.
                    strings.push_back(cell.text);
                    xml += "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string(strings.size() - 1) +
                           "</v></c>";
                }
            }
            xml += "</row>";
        }
        xml += "</sheetData>";
        if (!merges.empty())
            xml += "<mergeCells>" + merges + "</mergeCells>";
        xml += "</worksheet>";
        members.push_back({"xl/" + file, xml});
    }
    std::string sst = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    for (std::size_t i = 0; i < strings.size(); ++i) {
        // Some strings as rich text, in runs, as a formatted cell has them.
        const std::string& s = strings[i];
        const auto blank = s.find(' ');
        // Odd entries with a blank are cut after the first one: "Перечень предприятий" becomes the
        // runs "Перечень " and "предприятий". xml:space keeps the trailing blank. The rPh text is
        // a phonetic hint and no part of the cell's value.
        if (i % 2 == 1 && blank != std::string::npos)
            sst += "<si><r><rPr><b/></rPr><t xml:space=\"preserve\">" +
                   Escaped(s.substr(0, blank + 1)) + "</t></r><r><t>" +
                   Escaped(s.substr(blank + 1)) + "</t></r><rPh><t>ФОНЕТИКА</t></rPh></si>";
        else
            sst += "<si><t>" + Escaped(s) + "</t></si>";
    }
    sst += "</sst>";
    // Written even with inlineStrings, when the list is empty.
    members.push_back({"xl/sharedStrings.xml", sst});
    members.push_back(
        {"xl/workbook.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships\"><sheets>" +
             sheets + "</sheets></workbook>"});
    members.push_back(
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
             rels + "</Relationships>"});
    return MakeZip(members);
}

// ODS cells carry no references; place follows from order alone. Blank rows and cells must
// therefore be written out here, where MakeXlsx leaves them out.
std::string MakeOds(const std::vector<Record>& records, WorkbookStyle style) {
    const auto tables = Layout(records, style);
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.3\">"
        "<office:body><office:spreadsheet>";
    for (const Table& table : tables) {
        xml += "<table:table table:name=\"" + Escaped(table.name) + "\">";
        // Four single columns and the 1020 repeated ones make 1024. When no column is hidden,
        // table.hidden matches none of the indexes.
        for (std::size_t c = 0; c < 4; ++c)
            xml += c == table.hidden ? "<table:table-column table:visibility=\"collapse\"/>"
                                     : "<table:table-column/>";
        xml += "<table:table-column table:number-columns-repeated=\"1020\"/>";
        for (const auto& row : table.rows) {
            xml += "<table:table-row>";
            for (const Cell& cell : row) {
                // A cell under a merge needs a covered cell in its place, or the later cells of
                // the row would move left.
                if (cell.continues) {
                    xml += "<table:covered-table-cell/>";
                    continue;
                }
                std::string attributes;
                if (cell.down > 1)
                    attributes +=
                        " table:number-rows-spanned=\"" + std::to_string(cell.down) + "\"";
                if (cell.across > 1)
                    attributes +=
                        " table:number-columns-spanned=\"" + std::to_string(cell.across) + "\"";
                // A numeric code keeps its digits in office:value while the shown text has a blank
                // after the second: value 12345, text "12 345". Such a code needs at least two
                // characters, since substr(2) throws on a shorter one.
                if (cell.text.empty())
                    xml += "<table:table-cell" + attributes + "/>";
                else if (cell.number)
                    xml += "<table:table-cell office:value-type=\"float\" office:value=\"" +
                           cell.text + "\"" + attributes + "><text:p>" + cell.text.substr(0, 2) +
                           " " + cell.text.substr(2) + "</text:p></table:table-cell>";
                else
                    xml += "<table:table-cell office:value-type=\"string\"" + attributes +
                           "><text:p>" + Escaped(cell.text) + "</text:p></table:table-cell>";
                // A span over three columns is followed by two covered cells, which keeps the
                // column count right.
                for (std::size_t k = 1; k < cell.across; ++k)
                    xml += "<table:covered-table-cell/>";
            }
            xml += "<table:table-cell table:number-columns-repeated=\"1020\"/></table:table-row>";
        }
        // Filler up to the size of a full sheet. A reader that expanded the repeats would build
        // over a billion empty cells.
        xml += "<table:table-row table:number-rows-repeated=\"1048000\"><table:table-cell "
               "table:number-columns-repeated=\"1024\"/></table:table-row>";
        xml += "</table:table>";
    }
    xml += "</office:spreadsheet></office:body></office:document-content>";
    // OpenDocument expects mimetype as the first member, so the order of this list matters.
    return MakeZip(
        {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", xml}});
}

// With paragraphs set, each record is one paragraph parted by tabs and the style plays no part;
// otherwise every table from Layout becomes a Word table.
std::string MakeDocx(const std::vector<Record>& records, WorkbookStyle style, bool paragraphs) {
    // No hidden mark is written for Word tables, so the old names would show as an ordinary
    // column. The style is a copy, and the caller's stays as it was.
    style.hiddenColumn = false;
    std::string body =
        "<w:p><w:r><w:t>Классификатор: пробная выборка для проверки</w:t></w:r></w:p>";
    if (paragraphs) {
        // The tabs sit inside the name's run, one before and one after its text, so a reader must
        // take tabs in their order among the texts. The code is not escaped and must hold no XML
        // characters.
        for (const auto& r : records)
            body += "<w:p><w:r><w:t>" + r.code + "</w:t></w:r><w:r><w:tab/><w:t>" +
                    Escaped(r.name) + "</w:t><w:tab/></w:r><w:r><w:t>" + Escaped(r.enterprises) +
                    "</w:t></w:r></w:p>";
    } else {
        for (const Table& table : Layout(records, style)) {
            body += "<w:tbl><w:tblPr/><w:tblGrid/>";
            for (const auto& row : table.rows) {
                body += "<w:tr>";
                for (const Cell& cell : row) {
                    std::string pr;
                    // A cell across several columns is written once with gridSpan, without
                    // placeholders after it. For merges down, vMerge with restart opens the merge
                    // and a bare vMerge continues it.
                    if (cell.across > 1)
                        pr += "<w:gridSpan w:val=\"" + std::to_string(cell.across) + "\"/>";
                    if (cell.down > 1)
                        pr += "<w:vMerge w:val=\"restart\"/>";
                    if (cell.continues)
                        pr += "<w:vMerge/>";
                    body += "<w:tc><w:tcPr>" + pr + "</w:tcPr><w:p><w:r><w:t>" +
                            Escaped(cell.text) + "</w:t></w:r></w:p></w:tc>";
                }
                body += "</w:tr>";
            }
            // The empty paragraph keeps neighbouring tables apart; Word joins tables that follow
            // each other directly.
            body += "</w:tbl><w:p/>";
        }
    }
    const std::string document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:body>" +
        body + "<w:sectPr/></w:body></w:document>";
    return MakeZip({{"[Content_Types].xml", kContentTypes}, {"word/document.xml", document}});
}

namespace {

// A text as RTF writes it: ASCII as it is (\, { and } escaped), other characters as the style
// says.
std::string RtfText(const std::string& utf8, RtfStyle style) {
    std::string out;
    if (style.text == RtfStyle::Unicode) {
        for (std::size_t i = 0; i < utf8.size();) {
            const auto b = static_cast<unsigned char>(utf8[i]);
            char32_t cp = b;
            std::size_t length = 1;
            if (b >= 0xF0)
                cp = b & 0x07, length = 4;
            else if (b >= 0xE0)
                cp = b & 0x0F, length = 3;
            else if (b >= 0xC0)
                cp = b & 0x1F, length = 2;
            for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
                cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
            i += length;
            if (cp < 0x80) {
                if (cp == '\\' || cp == '{' || cp == '}')
                    out += '\\';
                out += static_cast<char>(cp);
            } else {
                // Two fallback characters, as \uc2 says: one byte escaped, one plain.
                const long n = cp > 32767 ? static_cast<long>(cp) - 65536 : static_cast<long>(cp);
                out += "\\u" + std::to_string(n) + "\\'3f?";
            }
        }
        return out;
    }
    static const char* const kHex = "0123456789abcdef";
    for (const char c : Encode(utf8, TextEncoding::Windows1251)) {
        // Made unsigned first, as a negative char would fail the test below and give a wrong table
        // index. К is CA in Windows-1251 and comes out as \'ca.
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80) {
            out += "\\'";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            if (c == '\\' || c == '{' || c == '}')
                out += '\\';
            out += c;
        }
    }
    return out;
}

} // namespace

// Paragraph style returns early, so mergedList and notesUnder count only for the table form.
std::string MakeRtf(const std::vector<Record>& records, RtfStyle style) {
    const auto text = [&](const std::string& utf8) { return RtfText(utf8, style); };
    std::string out = "{\\rtf1\\ansi";
    // Without CodePage1251 the header names 1252, yet escaped bytes are still Windows-1251. What
    // tells a reader so is \fcharset204 on font 0, and the text therefore selects \f0 over the
    // default \f1.
    out += style.text == RtfStyle::CodePage1251 ? "\\ansicpg1251" : "\\ansicpg1252";
    if (style.text == RtfStyle::Unicode)
        out += "\\uc2";
    // Title, generator, bookmark and picture lie in groups of their own and are not body text. The
    // title starts with a number, so a reader that let it through could take it for a record.
    out += "\\deff1{\\fonttbl{\\f0\\froman\\fcharset204 Times New Roman Cyr;}"
           "{\\f1\\fswiss\\fcharset0 Arial;}}\n"
           "{\\colortbl;\\red0\\green0\\blue0;}\n{\\stylesheet{\\s0\\snext0 Normal;}}\n"
           "{\\info{\\title 90009 " +
           text("скрытая запись в свойствах") +
           "}}\n{\\*\\generator Hand 1.0;}\n"
           "{\\*\\bkmkstart top}{\\pict\\pngblip 3930303039}\n"
           "\\pard\\plain\\f0 " +
           text("Классификатор, пробная выборка") + "\\par\n";
    if (style.paragraphs) {
        for (const auto& r : records)
            out += "\\pard\\f0 " + r.code + "\\tab " + text(r.name) + "\\tab " +
                   text(r.enterprises) + "\\par\n";
        return out + "}\n";
    }
    // Appends one row to out. The definitions must hold one \cellx, a right edge, for each cell,
    // with merge words ahead of the \cellx they belong to.
    const auto row = [&](const std::vector<std::string>& cells, const char* definitions) {
        out += "\\trowd\\trgaph108" + std::string(definitions) + "\n\\pard\\intbl\\f0 ";
        for (const auto& cell : cells)
            out += text(cell) + "\\cell ";
        out += "\\row\n";
    };
    row({"Код", "Наименование", "Перечень предприятий"}, "\\cellx1000\\cellx5000\\cellx9000");
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        const auto comma = r.enterprises.find(", ");
        // \clvmgf opens the merge for code and name, and \clvmrg continues it in the next row,
        // where both cells are still written but empty. "A, B" gives "A," above and "B" below.
        if (style.mergedList && i == 0 && comma != std::string::npos) {
            row({r.code, r.name, r.enterprises.substr(0, comma + 1)},
                "\\clvmgf\\cellx1000\\clvmgf\\cellx5000\\cellx9000");
            row({"", "", r.enterprises.substr(comma + 2)},
                "\\clvmrg\\cellx1000\\clvmrg\\cellx5000\\cellx9000");
        } else {
            row({r.code, r.name, r.enterprises}, "\\cellx1000\\cellx5000\\cellx9000");
        }
    }
    if (style.notesUnder) {
        row({"", "", ""}, "\\cellx1000\\cellx5000\\cellx9000");
        row({"", "", ""}, "\\cellx1000\\cellx5000\\cellx9000");
        row({"", kNoteUnder, ""}, "\\cellx1000\\cellx5000\\cellx9000");
        row({"", "", kSignatureUnder}, "\\cellx1000\\cellx5000\\cellx9000");
    }
    return out + "\\pard\\par\n}\n";
}

namespace {

// A PDF in Courier of pages of Windows-1251 lines, each piece of a line (where two blanks or
// more part it) placed at its column; `scanned`: one page with no text at all.
std::string PdfOfPages(const std::vector<std::vector<std::string>>& pages, bool scanned) {
    // Object n is at index n - 1. Numbers 1 to 4 are fixed as catalog, page tree, font and
    // character map, and other objects refer to them by number, so the order of these pushes must
    // hold.
    std::vector<std::string> objects; // from object 1
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back(""); // the pages, once their numbers are known
    std::string widths;
    // 224 equal widths, one for each code from FirstChar to LastChar.
    for (int c = 32; c <= 255; ++c)
        widths += "600 ";
    objects.push_back(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding "
        "/FirstChar 32 /LastChar 255 /Widths [" +
        widths + "] /ToUnicode 4 0 R >>");
    // The font claims WinAnsi, so the Cyrillic meaning comes from this map alone: CA lies 0x0A
    // past C0 and gives U+041A, К. Ё and ё lie outside that range and have entries of their own.
    // Each count must match its entries.
    const std::string cmap =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def /CMapType 2 def\n"
        "1 begincodespacerange <00> <FF> endcodespacerange\n"
        "2 beginbfrange <20> <7E> <0020> <C0> <FF> <0410> endbfrange\n"
        "2 beginbfchar <A8> <0401> <B8> <0451> endbfchar\n"
        "endcmap CMapName currentdict /CMap defineresource pop end end";
    objects.push_back("<< /Length " + std::to_string(cmap.size()) + " >>\nstream\n" + cmap +
                      "\nendstream");
    std::string kids;
    const std::size_t pageCount = scanned ? 1 : pages.size();
    for (std::size_t p = 0; p < pageCount; ++p) {
        std::string content;
        if (scanned) {
            content = "q 0.5 g 36 36 500 500 re f Q";
        } else {
            for (std::size_t l = 0; l < pages[p].size(); ++l) {
                const std::string& line = pages[p][l];
                // Single blanks stay inside a piece; two or more end it and are skipped. In "12345
                // Name" the pieces start at columns 0 and 7.
                for (std::size_t i = 0; i < line.size();) {
                    if (line[i] == ' ') {
                        ++i;
                        continue;
                    }
                    auto stop = line.find("  ", i);
                    if (stop == std::string::npos)
                        stop = line.size();
                    std::string escaped;
                    for (const char c : line.substr(i, stop - i)) {
                        if (c == '(' || c == ')' || c == '\\')
                            escaped += '\\';
                        escaped += c;
                    }
                    char at[64];
                    // 5.4 is one Courier character at 9 points, 0.6 of the size, so column 7 lands
                    // at 36 + 37.8 = 73.8. Lines go down by 11 points: the 48th stands at 43,
                    // still on the page.
                    std::snprintf(at, sizeof at, "%.1f %.1f", 36 + 5.4 * static_cast<double>(i),
                                  560 - 11.0 * static_cast<double>(l));
                    // Each piece has its own BT and ET, which resets the position, so Td counts
                    // from the page origin and not from the piece before.
                    content += "BT /F1 9 Tf " + std::string(at) + " Td (" + escaped + ") Tj ET\n";
                    i = stop;
                }
            }
        }
        // A page and its content are pushed as a pair, which is why the content is number + 1: the
        // first page is 5 and its content 6.
        const std::size_t number = objects.size() + 1;
        kids += std::to_string(number) + " 0 R ";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 842 595] /Resources << "
                          "/Font << /F1 3 0 R >> >> /Contents " +
                          std::to_string(number + 1) + " 0 R >>");
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" +
                          content + "\nendstream");
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pageCount) + " >>";
    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // The cross-reference table needs byte offsets from the start of the file, so each is
        // taken just before its object is added.
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const auto offset : offsets) {
        char entry[32];
        // An entry must be exactly 20 bytes, which the blank before the line end makes up. Readers
        // find entries by multiplying.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        out += entry;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

} // namespace

std::string MakePdf(const std::vector<Record>& records, bool scanned) {
    // The published layout's lines, 48 a page.
    constexpr std::size_t kLinesAPage = 48;
    std::vector<std::vector<std::string>> pages;
    // Encoded before splitting, so one byte is one character and PdfOfPages can use byte positions
    // as columns. In UTF-8 a Cyrillic letter would count twice.
    const std::string published =
        Encode(MakePublished(records, TextEncoding::Utf8), TextEncoding::Windows1251);
    // A newline at the end adds no empty last line: "a\nb\n" gives two lines. A last line without
    // a newline is still taken.
    for (std::size_t from = 0, l = 0; from < published.size(); ++l) {
        auto end = published.find('\n', from);
        if (end == std::string::npos)
            end = published.size();
        if (l % kLinesAPage == 0)
            pages.emplace_back();
        pages.back().push_back(published.substr(from, end - from));
        from = end + 1;
    }
    return PdfOfPages(pages, scanned);
}

// The caller sets pages and lines, and nothing is wrapped or moved on: a page with too many lines
// runs off the bottom. Runs of blanks in a line set the columns.
std::string MakeLaidOutPdf(const std::vector<std::vector<std::string>>& pages) {
    std::vector<std::vector<std::string>> encoded;
    for (const auto& page : pages) {
        encoded.emplace_back();
        for (const auto& line : page)
            encoded.back().push_back(Encode(line, TextEncoding::Windows1251));
    }
    return PdfOfPages(encoded, false);
}

} // namespace okonh::readers::fixtures
