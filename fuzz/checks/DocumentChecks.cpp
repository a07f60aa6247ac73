// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Checks.h"
#include "ReaderCheck.h"

#include <initializer_list>
#include <string>
#include <vector>
#include <zip.h>

namespace okonh::fuzz {
namespace {

// A sheet's rows are numbered as the file says, up to a sheet's last row and the repeats after.
constexpr std::size_t kMostRowNumber = 1u << 22;

// An input that begins as a ZIP archive is one; any other is the archive's members, split at form
// feeds and packed here (stored, so that the fuzzer's changes reach the XML rather than break
// the deflate stream).
std::string Archive(std::string_view input, std::initializer_list<const char*> names) {
    if (input.substr(0, 2) == "PK")
        return std::string(input);
    std::vector<std::string_view> parts;
    for (std::size_t from = 0;;) {
        const auto end = input.find('\f', from);
        parts.push_back(input.substr(from, end - from));
        if (end == std::string_view::npos)
            break;
        from = end + 1;
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(source);
    zip_t* zip = zip_open_from_source(source, ZIP_TRUNCATE, &error);
    std::size_t k = 0;
    for (const char* name : names) {
        if (k >= parts.size())
            break;
        zip_source_t* member = zip_source_buffer(zip, parts[k].data(), parts[k].size(), 0);
        const zip_int64_t index = zip_file_add(zip, name, member, 0);
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        ++k;
    }
    zip_close(zip);
    std::string out;
    zip_stat_t stat;
    if (zip_source_stat(source, &stat) == 0 && zip_source_open(source) == 0) {
        out.resize(stat.size);
        zip_source_read(source, out.data(), out.size());
        zip_source_close(source);
    }
    zip_source_free(source);
    zip_error_fini(&error);
    return out;
}

} // namespace

// The form's own checks, then the store's bound, which these readers end early.
std::string CheckBounded(const std::string& archive, readers::Format format) {
    std::string failed = CheckFormat(archive, format, kMostRowNumber);
    return failed.empty() ? CheckStoreBound(archive, format) : failed;
}

std::string CheckXlsx(std::string_view input) {
    return CheckBounded(
        Archive(input, {"xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml",
                        "xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml"}),
        readers::Format::Xlsx);
}

std::string CheckOds(std::string_view input) {
    return CheckBounded(Archive(input, {"content.xml", "mimetype"}), readers::Format::Ods);
}

std::string CheckDocx(std::string_view input) {
    return CheckBounded(Archive(input, {"word/document.xml"}), readers::Format::Docx);
}

std::string CheckRtf(std::string_view input) {
    return CheckFormat(input, readers::Format::Rtf, kMostRowNumber);
}

std::string CheckXls(std::string_view input) {
    return CheckFormat(input, readers::Format::Xls, kMostRowNumber);
}

std::string CheckDoc(std::string_view input) {
    return CheckFormat(input, readers::Format::Doc, kMostRowNumber);
}

std::string CheckPdf(std::string_view input) {
    return CheckFormat(input, readers::Format::Pdf, kMostRowNumber);
}

} // namespace okonh::fuzz
