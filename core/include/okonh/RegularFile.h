// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace okonh {

// Largest data file read (the user's copy of the classifier, a data file of the build); any
// real copy of the classifier is far smaller.
inline constexpr std::size_t kMaxDataFileBytes = 64u << 20;

// Reads a regular file of at most `maxBytes`. A FIFO, a device or a folder is refused without
// reading from it (a FIFO without a writer does not block). False with `why` when the file
// cannot be had: an English phrase without the file's name, to follow "FILE: " ("is a folder,
// not a file").
bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& content,
                     std::string& why);

// A file's bytes in memory of their own, which the system hands over whole when they are read
// rather than a page at a time as they are first written: for a file read once at start-up,
// where taking the pages one by one costs more than reading them.
class FileBytes {
public:
    FileBytes() = default;
    FileBytes(FileBytes&& other) noexcept;
    FileBytes& operator=(FileBytes&& other) noexcept;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes();
    std::string_view View() const { return {m_data, m_size}; }

private:
    friend bool ReadRegularFile(const std::string&, std::size_t, FileBytes&, std::string&);
    void Release();
    char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_mapped = 0;
};

// The same into a FileBytes.
bool ReadRegularFile(const std::string& path, std::size_t maxBytes, FileBytes& content,
                     std::string& why);

// Reads the same file a piece at a time through one buffer of about `pieceBytes`, reused: each
// piece whole lines, but the last when the file does not end in a line break, and a piece as long
// as a line that is longer. `onPiece` returns false to stop reading. For a file that is read once
// and not kept, where fresh memory for all of it costs more than reading it.
bool ReadRegularFileLines(const std::string& path, std::size_t maxBytes, std::size_t pieceBytes,
                          const std::function<bool(std::string_view)>& onPiece, std::string& why);

} // namespace okonh
