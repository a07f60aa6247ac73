// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Zip.h"

#include "okonh/Messages.h"
#include "okonh/readers/Readers.h"

#include <memory>
#include <zip.h>

namespace okonh::readers::detail {
namespace {

struct FileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

} // namespace

ZipArchive::ZipArchive(std::string_view bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source != nullptr) {
        m_zip = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (m_zip == nullptr)
            zip_source_free(source);
    }
    zip_error_fini(&error);
    if (m_zip == nullptr)
        throw ReadError(
            Msg("the ZIP archive (a workbook or a document) is damaged and cannot be opened"));
}

ZipArchive::~ZipArchive() {
    zip_discard(m_zip);
}

bool ZipArchive::Has(const std::string& name) const {
    return zip_name_locate(m_zip, name.c_str(), ZIP_FL_NOCASE) >= 0;
}

std::string ZipArchive::Member(const std::string& name) {
    const zip_int64_t index = zip_name_locate(m_zip, name.c_str(), ZIP_FL_NOCASE);
    if (index < 0)
        throw ReadError(Msg("the archive has no %1$s: not a workbook or document read here", name));
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_zip, static_cast<zip_uint64_t>(index), 0, &stat) != 0)
        throw ReadError(Msg("the archive's member %1$s cannot be read", name));
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE)
        throw ReadError(Msg("the document is protected by a password: save it without one"));
    const std::uint64_t packed = (stat.valid & ZIP_STAT_COMP_SIZE) != 0 ? stat.comp_size : 0;
    const std::uint64_t mostHere = std::max(kRatioFloor, packed * kMostRatio);
    const auto bomb = [&] {
        return ReadError(Msg("the archive's member %1$s unpacks to far more than a workbook or "
                             "document holds (a ZIP bomb?); not read",
                             name));
    };
    // The declared size may lie; it only lets an honest refusal come before any work.
    if ((stat.valid & ZIP_STAT_SIZE) != 0 &&
        (stat.size > mostHere || stat.size > kMostInflated - m_inflated))
        throw bomb();
    std::unique_ptr<zip_file_t, FileClose> file(
        zip_fopen_index(m_zip, static_cast<zip_uint64_t>(index), 0));
    if (!file)
        throw ReadError(Msg("the archive's member %1$s cannot be unpacked", name));
    std::string out;
    char chunk[64 * 1024];
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), chunk, sizeof chunk);
        if (got < 0)
            throw ReadError(Msg("the archive's member %1$s is damaged", name));
        if (got == 0)
            break;
        const auto size = static_cast<std::uint64_t>(got);
        if (out.size() + size > mostHere || m_inflated + size > kMostInflated)
            throw bomb();
        m_inflated += size;
        out.append(chunk, static_cast<std::size_t>(size));
    }
    return out;
}

} // namespace okonh::readers::detail
