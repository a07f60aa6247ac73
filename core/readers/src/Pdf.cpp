// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// PDF documents with a text layer, through poppler's C++ interface: each page's text in its
// physical layout, so that the columns of a table stay apart as blanks, then the text reader.
#include "Documents.h"
#include "okonh/Messages.h"

#include <climits>
#include <memory>
#include <mutex>
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

namespace okonh::readers::detail {
namespace {

// A classifier runs to some dozens of pages; this leaves room many times over.
constexpr int kMostPages = 5000;

void Quiet(const std::string&, void*) {}

} // namespace

bool LooksLikePdf(std::string_view bytes) {
    return bytes.substr(0, 1024).find("%PDF-") != std::string_view::npos;
}

void ReadPdf(std::string_view bytes, const ReadOptions& options, ReadResult& result) {
    // poppler writes its complaints about damaged files to standard error otherwise.
    static std::once_flag quiet;
    std::call_once(quiet, [] { poppler::set_debug_error_function(Quiet, nullptr); });
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
        throw ReadError(Msg("the PDF document is too large"));
    std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
    if (!document)
        throw ReadError(Msg("the PDF document is damaged and cannot be read"));
    if (document->is_locked())
        throw ReadError(Msg("the PDF document is protected by a password: save it without one"));
    result.encoding = TextEncoding::Utf8;
    const int pages = document->pages();
    if (pages > kMostPages)
        throw ReadError(Msg("the PDF document has more than %1$s pages, far more than the "
                            "classifier takes",
                            kMostPages));
    std::vector<std::string> lines;
    bool anyText = false;
    for (int i = 0; i < pages; ++i) {
        std::unique_ptr<poppler::page> page(document->create_page(i));
        if (!page)
            continue;
        const poppler::byte_array utf8 =
            page->text(page->page_rect(), poppler::page::physical_layout).to_utf8();
        std::string text(utf8.begin(), utf8.end());
        for (std::size_t from = 0; from <= text.size();) {
            auto end = text.find_first_of("\n\f", from);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(from, end - from);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            anyText = anyText || line.find_first_not_of(" \t") != std::string::npos;
            lines.push_back(std::move(line));
            CheckBound(lines.size(), kMostLines, OKONH_N_("lines"));
            from = end + 1;
        }
    }
    if (!anyText)
        throw ReadError(Msg("the PDF document has no text layer, only pictures of its pages (a "
                            "scan): its text would have to be recognised first"));
    ReadDocumentText(ParagraphLines(lines), options, result);
}

} // namespace okonh::readers::detail
