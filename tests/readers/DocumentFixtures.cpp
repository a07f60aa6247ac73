// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "DocumentFixtures.h"

#include <cstdio>
#include <stdexcept>
#include <zip.h>

namespace okonh::readers::fixtures {
namespace {

struct Cell {
    std::string text;
    bool number = false;
    std::size_t down = 1;   // rows it is merged over
    std::size_t across = 1; // columns it spans
    bool continues = false; // under a cell merged down
};
struct Table {
    std::string name;
    std::vector<std::vector<Cell>> rows;
    std::size_t hidden = static_cast<std::size_t>(-1);
};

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

std::string ColumnName(std::size_t column) {
    std::string name;
    for (++column; column > 0; column = (column - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (column - 1) % 26));
    return name;
}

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
    if (style.hiddenColumn)
        header.push_back({"Наименование прежнее"});
    header.push_back({"Наименование"});
    if (!style.listsOnOwnSheet)
        header.push_back({"Перечень предприятий"});
    main.rows.push_back(header);
    Table lists{"Предприятия", {{{"Код"}, {"Перечень предприятий"}}}};
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        std::vector<Cell> row{code(r)};
        if (style.hiddenColumn)
            row.push_back({"устаревшее название " + std::to_string(i)});
        row.push_back({r.name});
        std::string second;
        std::string list = r.enterprises;
        if (style.mergedList && !style.listsOnOwnSheet && i == 0 &&
            list.find(", ") != std::string::npos) {
            second = list.substr(list.find(", ") + 2);
            list = list.substr(0, list.find(", ") + 1);
            for (auto& cell : row)
                cell.down = 2;
        }
        if (style.listsOnOwnSheet) {
            if (!r.enterprises.empty())
                lists.rows.push_back({code(r), {r.enterprises}});
        } else {
            row.push_back({list});
        }
        main.rows.push_back(row);
        if (!second.empty() && !style.listsOnOwnSheet) {
            std::vector<Cell> next(row.size());
            for (std::size_t k = 0; k + 1 < next.size(); ++k)
                next[k].continues = true;
            next.back().text = second;
            main.rows.push_back(next);
        }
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

std::string MakeZip(const std::vector<std::pair<std::string, std::string>>& members) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(source);
    zip_t* zip = zip_open_from_source(source, ZIP_TRUNCATE, &error);
    if (zip == nullptr)
        throw std::runtime_error("fixture ZIP cannot be made");
    for (const auto& [name, bytes] : members) {
        zip_source_t* member = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        const zip_int64_t index = zip_file_add(zip, name.c_str(), member, ZIP_FL_ENC_UTF_8);
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
    }
    if (zip_close(zip) != 0)
        throw std::runtime_error("fixture ZIP not written");
    std::string out;
    zip_stat_t stat;
    if (zip_source_stat(source, &stat) != 0 || zip_source_open(source) != 0)
        throw std::runtime_error("fixture ZIP not kept");
    out.resize(stat.size);
    zip_source_read(source, out.data(), out.size());
    zip_source_close(source);
    zip_source_free(source);
    zip_error_fini(&error);
    return out;
}

std::string XlsxWorkbookXml() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
           "<sheets><sheet name=\"Лист1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
}

std::string XlsxRelsXml() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
           "2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
}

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
        if (table.hidden != static_cast<std::size_t>(-1))
            xml += "<cols><col min=\"" + std::to_string(table.hidden + 1) + "\" max=\"" +
                   std::to_string(table.hidden + 1) + "\" width=\"0\" hidden=\"1\"/></cols>";
        xml += "<sheetData>";
        std::string merges;
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            const std::string number = std::to_string(r + 1);
            xml += "<row r=\"" + number + "\">";
            for (std::size_t c = 0; c < table.rows[r].size(); ++c) {
                const Cell& cell = table.rows[r][c];
                const std::string ref = ColumnName(c) + number;
                if (cell.down > 1 || cell.across > 1)
                    merges += "<mergeCell ref=\"" + ref + ":" + ColumnName(c + cell.across - 1) +
                              std::to_string(r + cell.down) + "\"/>";
                if (cell.text.empty())
                    continue;
                if (cell.number) {
                    xml += "<c r=\"" + ref + "\"><v>" + cell.text + ".0</v></c>";
                } else if (style.inlineStrings) {
                    xml += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + Escaped(cell.text) +
                           "</t></is></c>";
                } else {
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
        if (i % 2 == 1 && blank != std::string::npos)
            sst += "<si><r><rPr><b/></rPr><t xml:space=\"preserve\">" +
                   Escaped(s.substr(0, blank + 1)) + "</t></r><r><t>" +
                   Escaped(s.substr(blank + 1)) + "</t></r><rPh><t>ФОНЕТИКА</t></rPh></si>";
        else
            sst += "<si><t>" + Escaped(s) + "</t></si>";
    }
    sst += "</sst>";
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
        for (std::size_t c = 0; c < 4; ++c)
            xml += c == table.hidden ? "<table:table-column table:visibility=\"collapse\"/>"
                                     : "<table:table-column/>";
        xml += "<table:table-column table:number-columns-repeated=\"1020\"/>";
        for (const auto& row : table.rows) {
            xml += "<table:table-row>";
            for (const Cell& cell : row) {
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
                if (cell.text.empty())
                    xml += "<table:table-cell" + attributes + "/>";
                else if (cell.number)
                    xml += "<table:table-cell office:value-type=\"float\" office:value=\"" +
                           cell.text + "\"" + attributes + "><text:p>" + cell.text.substr(0, 2) +
                           " " + cell.text.substr(2) + "</text:p></table:table-cell>";
                else
                    xml += "<table:table-cell office:value-type=\"string\"" + attributes +
                           "><text:p>" + Escaped(cell.text) + "</text:p></table:table-cell>";
                for (std::size_t k = 1; k < cell.across; ++k)
                    xml += "<table:covered-table-cell/>";
            }
            xml += "<table:table-cell table:number-columns-repeated=\"1020\"/></table:table-row>";
        }
        xml += "<table:table-row table:number-rows-repeated=\"1048000\"><table:table-cell "
               "table:number-columns-repeated=\"1024\"/></table:table-row>";
        xml += "</table:table>";
    }
    xml += "</office:spreadsheet></office:body></office:document-content>";
    return MakeZip(
        {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", xml}});
}

std::string MakeDocx(const std::vector<Record>& records, WorkbookStyle style, bool paragraphs) {
    style.hiddenColumn = false;
    std::string body =
        "<w:p><w:r><w:t>Классификатор: пробная выборка для проверки</w:t></w:r></w:p>";
    if (paragraphs) {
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

} // namespace okonh::readers::fixtures
