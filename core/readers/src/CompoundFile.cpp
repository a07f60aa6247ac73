// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "CompoundFile.h"

#include "okonh/Messages.h"
#include "okonh/readers/Readers.h"

#include <cstdint>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>
#include <mutex>
#include <vector>

namespace okonh::readers::detail {

bool LooksLikeCompoundFile(std::string_view bytes) {
    return bytes.substr(0, 8) == "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
}

namespace {

void SayNothing(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

void Initialise() {
    gsf_init();
    // A damaged file makes libgsf log its failed assertions, with a pid and in English, on the
    // terminal; the reader refuses that file in its own words, so the library's go unsaid.
    constexpr auto kAll =
        static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION);
    for (const char* domain : {"libgsf", "libgsf:msole"})
        g_log_set_handler(domain, kAll, SayNothing, nullptr);
}

std::uint32_t U32(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + k])) << (8 * k);
    return v;
}

// Whether every sector the allocation table chains to, and the table's own sectors, lie in the
// file. A file cut short chains to sectors it no longer has; libgsf asserts on those (an abort
// under G_DEBUG=fatal-criticals), so such a file is refused before it is handed over.
bool SectorsInFile(std::string_view bytes) {
    if (bytes.size() < 512)
        return false;
    const unsigned shift = static_cast<unsigned char>(bytes[0x1E]);
    if (shift != 9 && shift != 12)
        return false;
    const std::size_t sector = std::size_t{1} << shift;
    const std::size_t blocks = (bytes.size() + sector - 1) / sector - 1;
    constexpr std::uint32_t kSpecial = 0xFFFFFFFA; // and above: end of chain, free, table marks
    const auto inFile = [&](std::uint32_t id) { return id >= kSpecial || id < blocks; };
    const auto at = [&](std::uint32_t id) { return (static_cast<std::size_t>(id) + 1) * sector; };
    std::vector<std::uint32_t> tables;
    const std::uint32_t count = U32(bytes, 0x2C);
    if (count > blocks)
        return false;
    for (std::size_t i = 0; i < 109 && tables.size() < count; ++i)
        tables.push_back(U32(bytes, 0x4C + 4 * i));
    std::uint32_t next = U32(bytes, 0x44);
    for (std::size_t hops = 0; tables.size() < count && next < kSpecial; ++hops) {
        if (hops > blocks || !inFile(next) || at(next) + sector > bytes.size())
            return false;
        for (std::size_t i = 0; i + 1 < sector / 4 && tables.size() < count; ++i)
            tables.push_back(U32(bytes, at(next) + 4 * i));
        next = U32(bytes, at(next) + sector - 4);
    }
    if (tables.size() < count || !inFile(U32(bytes, 0x30)))
        return false;
    for (const std::uint32_t table : tables) {
        if (table >= kSpecial || !inFile(table) || at(table) + sector > bytes.size())
            return false;
        for (std::size_t i = 0; i < sector / 4; ++i)
            if (!inFile(U32(bytes, at(table) + 4 * i)))
                return false;
    }
    return true;
}

} // namespace

CompoundFile::CompoundFile(std::string_view bytes) : m_size(bytes.size()) {
    static std::once_flag initialised;
    std::call_once(initialised, Initialise);
    if (!LooksLikeCompoundFile(bytes))
        throw ReadError(Msg("not an old Office document (XLS or DOC): no compound-file header"));
    if (!SectorsInFile(bytes))
        throw ReadError(
            Msg("the old Office document (XLS or DOC) is damaged and cannot be opened"));
    m_input = gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.data()),
                                   static_cast<gsf_off_t>(bytes.size()), FALSE);
    GError* error = nullptr;
    if (m_input != nullptr)
        m_file = gsf_infile_msole_new(m_input, &error);
    if (error != nullptr)
        g_error_free(error);
    if (m_file == nullptr) {
        if (m_input != nullptr)
            g_object_unref(m_input);
        throw ReadError(
            Msg("the old Office document (XLS or DOC) is damaged and cannot be opened"));
    }
}

CompoundFile::~CompoundFile() {
    g_object_unref(m_file);
    g_object_unref(m_input);
}

bool CompoundFile::Stream(const char* name, std::string& bytes) const {
    GsfInput* stream = gsf_infile_child_by_name(m_file, name);
    if (stream == nullptr)
        return false;
    const gsf_off_t size = gsf_input_size(stream);
    const bool fits = size >= 0 && static_cast<std::size_t>(size) <= m_size;
    const guint8* data = nullptr;
    if (fits) {
        bytes.resize(static_cast<std::size_t>(size));
        data = size == 0 ? reinterpret_cast<const guint8*>("")
                         : gsf_input_read(stream, static_cast<std::size_t>(size),
                                          reinterpret_cast<guint8*>(bytes.data()));
    }
    g_object_unref(stream);
    if (data == nullptr)
        throw ReadError(Msg(
            "the document's stream %1$s points outside the file or is damaged; not read", name));
    return true;
}

} // namespace okonh::readers::detail
