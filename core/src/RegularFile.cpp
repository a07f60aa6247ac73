// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/RegularFile.h"

#include "okonh/Messages.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace okonh {
namespace {

std::string SizeName(std::size_t bytes) {
    constexpr std::size_t kMiB = 1024 * 1024;
    if (bytes % kMiB == 0)
        return Msg("%1$s MiB", bytes / kMiB);
    return NMsg("%1$s bytes", "%1$s bytes", bytes, bytes);
}

} // namespace

bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& content,
                     std::string& why) {
    // Not blocking on open: a FIFO with no writer would hang here; the check below refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = Msg("cannot be opened: %1$s", SystemError(errno));
        return false;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        why = Msg("cannot be read: %1$s", SystemError(errno));
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        why = Msg("is a folder, not a file");
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        why = Msg("is not a regular file (a device, a pipe or a socket); only files are read");
        return false;
    }
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        why = Msg("is larger than %1$s, more than any copy of the classifier needs; not read",
                  SizeName(maxBytes));
        return false;
    }
    content.assign(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t got = 0;
    // The file may change while it is read: what is past the size first seen is left, and a
    // file that shrank gives what is there for the parse to judge.
    while (got < content.size()) {
        const ssize_t n = ::read(fd, content.data() + got, content.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            why = Msg("cannot be read: %1$s", SystemError(errno));
            return false;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    content.resize(got);
    return true;
}

} // namespace okonh
