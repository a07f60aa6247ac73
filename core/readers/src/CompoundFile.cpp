// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "CompoundFile.h"

#include "okonh/Messages.h"
#include "okonh/readers/Readers.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>
#include <mutex>

namespace okonh::readers::detail {

// Opens an OLE2 compound file held in memory through libgsf and copies its streams out by name.
// The constructor checks the eight-byte signature before it hands the bytes to libgsf, and either
// sets both handles or throws, so Stream and the destructor use them without null checks.
bool LooksLikeCompoundFile(std::string_view bytes) {
    return bytes.substr(0, 8) == "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
}

CompoundFile::CompoundFile(std::string_view bytes) : m_size(bytes.size()) {
    static std::once_flag initialised;
    std::call_once(initialised, gsf_init);
    if (!LooksLikeCompoundFile(bytes))
        throw ReadError(Msg("not an old Office document (XLS or DOC): no compound-file header"));
    // FALSE leaves the buffer with the caller: libgsf reads it in place, so the bytes must outlive
    // this object.
    m_input = gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.data()),
                                   static_cast<gsf_off_t>(bytes.size()), FALSE);
    GError* error = nullptr;
    if (m_input != nullptr)
        m_file = gsf_infile_msole_new(m_input, &error);
    if (error != nullptr)
        g_error_free(error);
    // The destructor does not run when a constructor throws, so the input is released here.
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
    // Compared before the resize, so a damaged size cannot ask for a huge buffer.
    const bool fits = size >= 0 && static_cast<std::size_t>(size) <= m_size;
    const guint8* data = nullptr;
    if (fits) {
        bytes.resize(static_cast<std::size_t>(size));
        // An empty stream gets a non-null pointer, which leaves null to mean failure below.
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
