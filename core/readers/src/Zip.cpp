// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Zip.h"

#include "okonh/Messages.h"
#include "okonh/readers/Readers.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <zip.h>

namespace okonh::readers::detail {
namespace {

// Used for both refusals: Open's, from the declared size, and Read's, from the bytes really
// unpacked.
ReadError Bomb(const std::string& name) {
    return ReadError(Msg("the archive's member %1$s unpacks to far more than a workbook or "
                         "document holds (a ZIP bomb?); not read",
                         name));
}

} // namespace

ZipArchive::ZipArchive(std::string_view bytes) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller: libzip neither copies nor frees it, so the bytes
    // must outlive the archive.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source != nullptr) {
        // On success the archive owns the source; on failure it is still ours and has to be freed.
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
    // Closes the archive without trying to write anything back.
    zip_discard(m_zip);
}

bool ZipArchive::Has(const std::string& name) const {
    // Case is ignored here and in Open alike, so a name found here can be opened in the same
    // spelling.
    return zip_name_locate(m_zip, name.c_str(), ZIP_FL_NOCASE) >= 0;
}

ZipArchive::Stream ZipArchive::Open(const std::string& name) {
    const zip_int64_t index = zip_name_locate(m_zip, name.c_str(), ZIP_FL_NOCASE);
    if (index < 0)
        throw ReadError(Msg("the archive has no %1$s: not a workbook or document read here", name));
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_zip, static_cast<zip_uint64_t>(index), 0, &stat) != 0)
        throw ReadError(Msg("the archive's member %1$s cannot be read", name));
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE)
        throw ReadError(Msg("the document is protected by a password: save it without one"));
    // A field of the entry counts only when its `valid` bit is set; an unknown packed size becomes
    // 0 and leaves the member just the floor.
    const std::uint64_t packed = (stat.valid & ZIP_STAT_COMP_SIZE) != 0 ? stat.comp_size : 0;
    Stream stream;
    stream.m_name = name;
    // 2000 packed bytes would allow 400000, so the floor of 1048576 applies; 100000 packed bytes
    // allow 20000000.
    stream.m_most = std::max(kRatioFloor, packed * kMostRatio);
    // Streams of one archive add to the same count through this pointer, so a stream must not
    // outlive its archive.
    stream.m_inflated = &m_inflated;
    // The declared size may lie; it only lets an honest refusal come before any work.
    if ((stat.valid & ZIP_STAT_SIZE) != 0 &&
        (stat.size > stream.m_most || stat.size > kMostInflated - m_inflated))
        throw Bomb(name);
    stream.m_file = zip_fopen_index(m_zip, static_cast<zip_uint64_t>(index), 0);
    if (stream.m_file == nullptr)
        throw ReadError(Msg("the archive's member %1$s cannot be unpacked", name));
    return stream;
}

// The source is left with a null file, so its destructor closes nothing and the file is closed
// once.
ZipArchive::Stream::Stream(Stream&& other) noexcept
    : m_file(std::exchange(other.m_file, nullptr)), m_name(std::move(other.m_name)),
      m_most(other.m_most), m_read(other.m_read), m_inflated(other.m_inflated) {}

ZipArchive::Stream::~Stream() {
    if (m_file != nullptr)
        zip_fclose(m_file);
}

std::size_t ZipArchive::Stream::Read(char* buffer, std::size_t size) {
    const zip_int64_t got = zip_fread(m_file, buffer, size);
    if (got < 0)
        throw ReadError(Msg("the archive's member %1$s is damaged", m_name));
    const auto n = static_cast<std::uint64_t>(got);
    // Tested before the counts grow; the block is already in the buffer, so a bound is overrun by
    // one block at most. Reaching it exactly is allowed.
    if (m_read + n > m_most || *m_inflated + n > kMostInflated)
        throw Bomb(m_name);
    m_read += n;
    *m_inflated += n;
    return static_cast<std::size_t>(n);
}

std::string ZipArchive::Member(const std::string& name) {
    // Each reading counts anew: a member unpacked twice takes its size twice from the archive's
    // total.
    Stream stream = Open(name);
    std::string out;
    char chunk[64 * 1024];
    while (const std::size_t got = stream.Read(chunk, sizeof chunk))
        out.append(chunk, got);
    return out;
}

} // namespace okonh::readers::detail
