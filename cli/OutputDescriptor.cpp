// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "OutputDescriptor.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace okonh::cli {

OutputDescriptor::OutputDescriptor(int fd, std::size_t size) : m_fd(fd), m_buffer(size) {
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
}

OutputDescriptor::~OutputDescriptor() {
    Drain();
}

bool OutputDescriptor::WriteAll(const char* data, std::size_t size) {
    while (size > 0 && !m_failed) {
        const ssize_t n = ::write(m_fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_failed = true;
            break;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return !m_failed;
}

bool OutputDescriptor::Drain() {
    const auto size = static_cast<std::size_t>(pptr() - pbase());
    const bool ok = WriteAll(pbase(), size);
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    return ok;
}

OutputDescriptor::int_type OutputDescriptor::overflow(int_type c) {
    if (!Drain())
        return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize OutputDescriptor::xsputn(const char* s, std::streamsize n) {
    const auto size = static_cast<std::size_t>(n);
    const auto room = static_cast<std::size_t>(epptr() - pptr());
    if (size <= room) {
        std::memcpy(pptr(), s, size);
        pbump(static_cast<int>(size));
        return n;
    }
    if (!Drain())
        return 0;
    // A piece the emptied buffer holds waits there for the next block: written alone, each
    // block would cost a second write. Only a piece larger than the buffer goes out uncopied.
    if (size <= m_buffer.size()) {
        std::memcpy(pptr(), s, size);
        pbump(static_cast<int>(size));
        return n;
    }
    if (!WriteAll(s, size))
        return 0;
    return n;
}

int OutputDescriptor::sync() {
    return Drain() ? 0 : -1;
}

} // namespace okonh::cli
