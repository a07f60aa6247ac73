// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/RegularFile.h"

#include "okonh/Messages.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace okonh {
namespace {

std::string SizeName(std::size_t bytes) {
    constexpr std::size_t kMiB = 1024 * 1024;
    if (bytes % kMiB == 0)
        return Msg("%1$s MiB", bytes / kMiB);
    return NMsg("%1$s bytes", "%1$s bytes", bytes, bytes);
}

} // namespace

namespace {

// Opens `path` for reading when it is a regular file of at most `maxBytes`: its descriptor
// and size, or -1 with `why`.
int OpenRegular(const std::string& path, std::size_t maxBytes, std::size_t& size,
                std::string& why) {
    // Not blocking on open: a FIFO with no writer would hang here; the check below refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = Msg("cannot be opened: %1$s", SystemError(errno));
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        why = Msg("cannot be read: %1$s", SystemError(errno));
    else if (S_ISDIR(info.st_mode))
        why = Msg("is a folder, not a file");
    else if (!S_ISREG(info.st_mode))
        why = Msg("is not a regular file (a device, a pipe or a socket); only files are read");
    else if (static_cast<std::uint64_t>(info.st_size) > maxBytes)
        why = Msg("the file is larger than %1$s, far more than any copy of the classifier takes; "
                  "not read",
                  SizeName(maxBytes));
    else {
        size = static_cast<std::size_t>(info.st_size);
        return fd;
    }
    ::close(fd);
    return -1;
}

// Reads at most `size` bytes into `data`; how many, or -1 with `why`. The file may change
// while it is read: what is past the size first seen is left, and a file that shrank gives
// what is there for the parse to judge.
long ReadInto(int fd, char* data, std::size_t size, std::string& why) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, data + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            why = Msg("cannot be read: %1$s", SystemError(errno));
            return -1;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<long>(got);
}

struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
};

} // namespace

bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& content,
                     std::string& why) {
    std::size_t size = 0;
    const int fd = OpenRegular(path, maxBytes, size, why);
    if (fd < 0)
        return false;
    const Closer closer{fd};
    content.assign(size, '\0');
    const long got = ReadInto(fd, content.data(), content.size(), why);
    if (got < 0)
        return false;
    content.resize(static_cast<std::size_t>(got));
    return true;
}

FileBytes::FileBytes(FileBytes&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_mapped(std::exchange(other.m_mapped, 0)) {}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept {
    if (this != &other) {
        Release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped = std::exchange(other.m_mapped, 0);
    }
    return *this;
}

FileBytes::~FileBytes() {
    Release();
}

void FileBytes::Release() {
    if (m_mapped != 0)
        ::munmap(m_data, m_mapped);
    m_data = nullptr;
    m_size = m_mapped = 0;
}

bool ReadRegularFile(const std::string& path, std::size_t maxBytes, FileBytes& content,
                     std::string& why) {
    content.Release();
    std::size_t size = 0;
    const int fd = OpenRegular(path, maxBytes, size, why);
    if (fd < 0)
        return false;
    const Closer closer{fd};
    if (size == 0)
        return true;
    // Private memory, not the file mapped: a file cut short by another program while it is
    // read must not take this one down with SIGBUS.
    void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (memory == MAP_FAILED) {
        why = Msg("cannot be read: %1$s", SystemError(errno));
        return false;
    }
    content.m_data = static_cast<char*>(memory);
    content.m_mapped = size;
    const long got = ReadInto(fd, content.m_data, size, why);
    if (got < 0) {
        content.Release();
        return false;
    }
    content.m_size = static_cast<std::size_t>(got);
    return true;
}

bool ReadRegularFileLines(const std::string& path, std::size_t maxBytes, std::size_t pieceBytes,
                          const std::function<bool(std::string_view)>& onPiece, std::string& why) {
    std::size_t size = 0;
    const int fd = OpenRegular(path, maxBytes, size, why);
    if (fd < 0)
        return false;
    const Closer closer{fd};
    std::vector<char> buffer(std::max<std::size_t>(pieceBytes, 1));
    std::size_t held = 0, left = size; // held: the start of a line, carried to the next piece
    for (;;) {
        if (held == buffer.size())
            buffer.resize(buffer.size() * 2); // a line longer than the buffer
        const std::size_t want = std::min(buffer.size() - held, left);
        const long got = want == 0 ? 0 : ReadInto(fd, buffer.data() + held, want, why);
        if (got < 0)
            return false;
        left -= static_cast<std::size_t>(got);
        const std::size_t filled = held + static_cast<std::size_t>(got);
        // The size first seen is read, or the file was cut short while read: what is there goes.
        if (left == 0 || static_cast<std::size_t>(got) < want) {
            if (filled > 0)
                onPiece({buffer.data(), filled});
            return true;
        }
        const std::string_view text(buffer.data(), filled);
        const std::size_t end = text.rfind('\n') + 1; // npos + 1: no line ends in it
        if (end > 0) {
            if (!onPiece(text.substr(0, end)))
                return true;
            std::memmove(buffer.data(), buffer.data() + end, filled - end);
        }
        held = filled - end;
    }
}

} // namespace okonh
