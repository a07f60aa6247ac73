// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Documents.h"

#include "Formats.h"
#include "Zip.h"
#include "okonh/Encoding.h"
#include "okonh/Messages.h"

namespace okonh::readers::detail {

Format ZipFormat(std::string_view bytes) {
    ZipArchive zip(bytes);
    if (IsXlsx(zip))
        return Format::Xlsx;
    if (zip.Has("word/document.xml"))
        return Format::Docx;
    if (zip.Has("mimetype") &&
        zip.Member("mimetype").rfind("application/vnd.oasis.opendocument.spreadsheet", 0) == 0)
        return Format::Ods;
    return Format::Auto;
}

std::vector<TextLine> ParagraphLines(const std::vector<std::string>& utf8) {
    std::vector<TextLine> lines;
    for (const auto& paragraph : utf8) {
        std::size_t from = 0;
        for (;;) {
            const auto end = paragraph.find('\n', from);
            const std::string piece = paragraph.substr(from, end - from);
            lines.push_back({lines.size() + 1, Utf8ToCp1251(piece), !HasCp1251Form(piece)});
            CheckBound(lines.size(), kMostLines, OKONH_N_("lines"));
            if (end == std::string::npos)
                break;
            from = end + 1;
        }
    }
    return lines;
}

void ReadDocumentText(const std::vector<TextLine>& lines, const ReadOptions& options,
                      ReadResult& result) {
    ReadOptions asText = options;
    asText.format = Format::Auto;
    ReadLines(lines, asText, result);
}

} // namespace okonh::readers::detail
