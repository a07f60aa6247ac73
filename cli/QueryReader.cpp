// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "QueryReader.h"

#include "okonh/Encoding.h"

#include <algorithm>
#include <array>
#include <exception>
#include <istream>
#include <ostream>
#include <string>
#include <system_error>

namespace okonh::cli {
namespace {

// Enough UTF-8 for 256 characters of four bytes.
constexpr std::size_t kHeadBytes = 4 * 256;

// The top two bits decide: in the pair D0 90, 0x90 masks to 0x80 and is a continuation byte, while
// 0xD0 masks to 0xC0 and begins a sequence.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// True when `before` converts to Windows-1251 the same apart from the bytes from `next` on as
// joined with them: `next` begins a sequence, or three continuation bytes end `before`, so that
// no sequence begun in it reaches past its end.
bool SplitsCleanly(const std::string& before, char next) {
    if (!IsContinuation(next))
        return true;
    const std::size_t n = before.size();
    return n >= 3 && IsContinuation(before[n - 1]) && IsContinuation(before[n - 2]) &&
           IsContinuation(before[n - 3]);
}

} // namespace

// Hands over the input in pieces cut wherever a read ended, even inside a line or a character, so
// callers keep their state between calls. A failed output also ends the loop with true; callers
// test m_out themselves.
bool QueryReader::Blocks(const std::function<void(std::string_view)>& block) {
    std::streambuf* in = m_in.rdbuf();
    if (!in)
        return false;
    std::array<char, 1 << 16> buffer;
    try {
        while (m_out) {
            std::streamsize ready = in->in_avail();
            if (ready <= 0) {
                // Nothing is known to be ready, so sgetc may wait: the flush has to come before
                // it.
                m_out.flush();
                if (std::istream::traits_type::eq_int_type(in->sgetc(),
                                                           std::istream::traits_type::eof()))
                    break;
                // A stream may still report nothing after sgetc has found a byte. Asking for 1
                // then takes that byte without waiting for more.
                ready = std::max<std::streamsize>(in->in_avail(), 1);
            }
            const std::streamsize n =
                in->sgetn(buffer.data(), std::min<std::streamsize>(ready, buffer.size()));
            if (n <= 0)
                break;
            // The view is into `buffer`, which the next round overwrites.
            block(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
        }
    } catch (const std::ios_base::failure& e) {
        // A file stream reports a failed read by throwing, with the system's error number (a
        // folder: EISDIR) in its code.
        if (e.code().category() == std::system_category() ||
            e.code().category() == std::generic_category())
            m_readError = e.code().value();
        m_in.setstate(std::ios::badbit);
        return false;
    }
    return true;
}

bool QueryReader::ForEachKey(const std::function<void(std::size_t, std::string_view)>& key,
                             const std::function<void(std::size_t, bool)>& lineEnd) {
    std::size_t line = 1;
    std::string run;
    bool keys = false, open = false, afterCr = false;
    // `run` is cleared right after the call, so `key` must copy digits it wants to keep.
    const auto endRun = [&] {
        if (!run.empty()) {
            key(line, run);
            run.clear();
            keys = true;
        }
    };
    const bool read = Blocks([&](std::string_view block) {
        for (const char c : block) {
            // The LF of a CRLF was already counted at its CR. The flag outlives a block, so a pair
            // split between two reads still ends one line.
            if (afterCr && c == '\n') {
                afterCr = false;
                continue;
            }
            afterCr = false;
            if (c >= '0' && c <= '9') {
                run += c;
                open = true;
                continue;
            }
            endRun();
            if (c == '\n' || c == '\r') {
                lineEnd(line++, keys);
                keys = open = false;
                afterCr = c == '\r';
            } else {
                open = true;
            }
        }
    });
    // After a failed output the last line may be incomplete and is dropped. After a failed read it
    // is still reported, before the false return.
    if (m_out) {
        endRun();
        if (open)
            lineEnd(line, keys);
    }
    return read;
}

bool QueryReader::ForEachLine(
    const std::function<void(std::size_t, std::string_view, std::size_t)>& line) {
    std::size_t number = 1;
    std::string head, pending;
    std::size_t restLength = 0; // characters after the head, of the bytes already converted
    bool open = false, afterCr = false, headDone = false;
    const auto end = [&] {
        restLength += Utf8ToCp1251(pending).size();
        line(number++, head, Utf8ToCp1251(head).size() + restLength);
        head.clear();
        pending.clear();
        restLength = 0;
        open = headDone = false;
    };
    const bool read = Blocks([&](std::string_view block) {
        for (const char c : block) {
            if (afterCr && c == '\n') {
                afterCr = false;
                continue;
            }
            afterCr = c == '\r';
            if (c == '\n' || c == '\r') {
                end();
                continue;
            }
            open = true;
            if (!headDone) {
                // With 1023 ASCII bytes and D0 in the head, a following 90 is still added, so the
                // head ends at 1025 bytes with its character whole.
                headDone = head.size() >= kHeadBytes && SplitsCleanly(head, c);
                if (!headDone) {
                    head += c;
                    continue;
                }
            }
            // Converting the rest piecewise keeps memory bounded. For 3000 ASCII characters the
            // head holds 1024, one full `pending` adds 1024 and the last 952 are added in `end`.
            if (pending.size() >= kHeadBytes && SplitsCleanly(pending, c)) {
                restLength += Utf8ToCp1251(pending).size();
                pending.clear();
            }
            pending += c;
        }
    });
    if (m_out && open)
        end();
    return read;
}

} // namespace okonh::cli
