// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

typedef struct _GsfInfile GsfInfile;
typedef struct _GsfInput GsfInput;

namespace okonh::readers::detail {

// An OLE2 compound file (XLS, DOC) in memory, read through libgsf. Its streams are read only
// from the bytes given: a stream that claims more than the file holds is an error.
class CompoundFile {
public:
    // Throws ReadError when the bytes are not a compound file.
    explicit CompoundFile(std::string_view bytes);
    ~CompoundFile();
    CompoundFile(const CompoundFile&) = delete;
    CompoundFile& operator=(const CompoundFile&) = delete;

    // The stream's bytes; false when the file has no such stream. Throws ReadError when it
    // cannot be read whole.
    bool Stream(const char* name, std::string& bytes) const;

private:
    std::size_t m_size = 0;
    GsfInput* m_input = nullptr;
    GsfInfile* m_file = nullptr;
};

// The first bytes of a compound file.
bool LooksLikeCompoundFile(std::string_view bytes);

} // namespace okonh::readers::detail
