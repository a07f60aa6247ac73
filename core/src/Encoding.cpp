// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/Encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace okonh {
namespace {

// Unicode code points of Windows-1251 bytes 0x80..0xFF; 0 marks the one unassigned byte (0x98).
constexpr std::array<char16_t, 128> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F};

// The UTF-8 of each byte 0x80..0xFF (U+FFFD for the unassigned one): its length, then its
// bytes.
struct HighUtf8 {
    unsigned char size;
    std::array<char, 3> bytes;
};
constexpr std::array<HighUtf8, 128> MakeHighUtf8() {
    std::array<HighUtf8, 128> table{};
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        const char32_t cp = kHigh[i] == 0 ? U'\uFFFD' : kHigh[i];
        if (cp < 0x800)
            table[i] = {
                2, {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F)), 0}};
        else
            table[i] = {3,
                        {static_cast<char>(0xE0 | (cp >> 12)),
                         static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                         static_cast<char>(0x80 | (cp & 0x3F))}};
    }
    return table;
}
constexpr std::array<HighUtf8, 128> kHighUtf8 = MakeHighUtf8();

int ToCp1251(char32_t cp) {
    if (cp < 0x80)
        return static_cast<int>(cp);
    // А..я lie in one run in both; the table search is left for the rest.
    if (cp >= 0x0410 && cp <= 0x044F)
        return static_cast<int>(cp - 0x0410 + 0xC0);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] != 0 && kHigh[i] == cp)
            return static_cast<int>(0x80 + i);
    return -1;
}

// Decodes one UTF-8 sequence at `pos`; returns -1 (and consumes one byte) when malformed.
long DecodeUtf8(std::string_view s, std::size_t& pos) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    int len = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
        ++pos;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        ++pos;
        return -1;
    }
    if (pos + len > s.size()) {
        ++pos;
        return -1;
    }
    for (int i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return -1;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return -1;
    }
    pos += len;
    return static_cast<long>(cp);
}

// The Windows-1251 byte of the character at `pos` when it is ASCII or one of А..я, the run
// that nearly all the classifier's text is, stepping `pos` over it; -1, with `pos` unchanged,
// for anything else. The tables and every query go through here.
int FastCp1251(std::string_view s, std::size_t& pos) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    if (pos + 1 >= s.size())
        return -1;
    const auto b1 = static_cast<unsigned char>(s[pos + 1]);
    if (b0 == 0xD0 && b1 >= 0x90 && b1 <= 0xBF) {
        pos += 2;
        return b1 - 0x90 + 0xC0; // А..п
    }
    if (b0 == 0xD1 && b1 >= 0x80 && b1 <= 0x8F) {
        pos += 2;
        return b1 - 0x80 + 0xF0; // р..я
    }
    return -1;
}

} // namespace

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
// What a block of sixteen bytes becomes: for each mask of eight lanes, the shuffle that packs
// the lanes whose bit is set to the front, and how many they are.
struct PackTable {
    unsigned char lanes[256][16];
    unsigned char count[256];
};

constexpr PackTable MakePackTable() {
    PackTable t{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        unsigned char n = 0;
        for (unsigned char lane = 0; lane < 8; ++lane)
            if (mask & (1u << lane))
                t.lanes[mask][n++] = lane;
        for (unsigned char rest = n; rest < 16; ++rest)
            t.lanes[mask][rest] = 0x80; // a zero byte
        t.count[mask] = n;
    }
    return t;
}

alignas(16) constexpr PackTable kPack = MakePackTable();

// Lanes from `low` to `high`: moved so that the range starts at the lowest signed byte, then
// one signed comparison.
__attribute__((target("ssse3"))) inline __m128i InRange(__m128i v, unsigned char low,
                                                        unsigned char high) {
    const __m128i moved = _mm_add_epi8(v, _mm_set1_epi8(static_cast<char>(0x80 - low)));
    return _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>((high - low + 1) ^ 0x80)));
}

// Sixteen bytes a step while they hold only ASCII and А..я, which is nearly all the
// classifier's text: a scalar loop over them loses most of its time to mispredicted branches
// at every change between a Cyrillic letter and a blank. Stops at the first block holding
// anything else, at a character's start, and returns where.
__attribute__((target("ssse3"))) std::size_t
CyrillicBlocks(const unsigned char* in, std::size_t size, std::size_t pos, char*& w) {
    const __m128i zero = _mm_setzero_si128();
    for (; pos + 17 <= size;) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + pos));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + pos + 1));
        const __m128i ascii = _mm_cmpgt_epi8(b, _mm_set1_epi8(-1));
        const __m128i d0 = _mm_cmpeq_epi8(b, _mm_set1_epi8(static_cast<char>(0xD0)));
        const __m128i d1 = _mm_cmpeq_epi8(b, _mm_set1_epi8(static_cast<char>(0xD1)));
        // А..п are D0 90..BF, р..я D1 80..8F.
        const __m128i lead = _mm_or_si128(_mm_and_si128(d0, InRange(next, 0x90, 0xBF)),
                                          _mm_and_si128(d1, InRange(next, 0x80, 0x8F)));
        const __m128i trail = InRange(b, 0x80, 0xBF);
        // A trailing byte belongs to the lead just before it; one in the first lane is a
        // stray, as the block never starts inside a pair.
        const __m128i paired = _mm_and_si128(trail, _mm_slli_si128(lead, 1));
        const __m128i known = _mm_or_si128(ascii, _mm_or_si128(lead, paired));
        if (_mm_movemask_epi8(known) != 0xFFFF)
            break;
        const __m128i value =
            _mm_or_si128(_mm_and_si128(ascii, b),
                         _mm_or_si128(_mm_and_si128(d0, _mm_add_epi8(next, _mm_set1_epi8(0x30))),
                                      _mm_and_si128(d1, _mm_add_epi8(next, _mm_set1_epi8(0x70)))));
        const unsigned kept = ~static_cast<unsigned>(_mm_movemask_epi8(trail)) & 0xFFFF;
        const __m128i low = _mm_shuffle_epi8(
            value, _mm_load_si128(reinterpret_cast<const __m128i*>(kPack.lanes[kept & 0xFF])));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(w), low);
        w += kPack.count[kept & 0xFF];
        const __m128i high = _mm_shuffle_epi8(
            _mm_unpackhi_epi64(value, zero),
            _mm_load_si128(reinterpret_cast<const __m128i*>(kPack.lanes[kept >> 8])));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(w), high);
        w += kPack.count[kept >> 8];
        // A pair begun in the last lane ends in the next byte, which goes with it.
        pos += 16 + ((_mm_movemask_epi8(lead) >> 15) & 1);
    }
    return pos;
}

bool HasSsse3() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif

} // namespace

bool AppendCp1251(std::string& out, std::string_view utf8) {
    const std::size_t start = out.size();
    // Room for the sixteen bytes a block step stores however few it keeps.
    out.resize(start + utf8.size() + 16);
    const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
    char* const begin = out.data() + start;
    char* w = begin;
    bool exact = true;
    std::size_t pos = 0;
    const std::size_t size = utf8.size();
    while (pos < size) {
        std::size_t until = size;
#if defined(__x86_64__) && defined(__GNUC__)
        if (HasSsse3()) {
            pos = CyrillicBlocks(in, size, pos, w);
            // One block's worth a character at a time, then the blocks again.
            until = std::min(size, pos + 16);
        }
#endif
        while (pos < until) {
            const unsigned b0 = in[pos];
            if (b0 < 0x80) {
                *w++ = static_cast<char>(b0);
                ++pos;
                continue;
            }
            // А..я: D0 90..BF and D1 80..8F, one run of code points from U+0410.
            if (pos + 1 < size) {
                const unsigned b1 = in[pos + 1];
                const unsigned cp = ((b0 & 0x1F) << 6) | (b1 & 0x3F);
                if ((b0 & 0xE0) == 0xC0 && (b1 & 0xC0) == 0x80 && cp - 0x410u < 0x40u) {
                    *w++ = static_cast<char>(cp - 0x410 + 0xC0);
                    pos += 2;
                    continue;
                }
            }
            const long cp = DecodeUtf8(utf8, pos);
            const int b = cp < 0 ? -1 : ToCp1251(static_cast<char32_t>(cp));
            exact = exact && b >= 0;
            *w++ = b < 0 ? '?' : static_cast<char>(b);
        }
    }
    out.resize(start + static_cast<std::size_t>(w - begin));
    return exact;
}

std::string Utf8ToCp1251(std::string_view utf8) {
    std::string out;
    AppendCp1251(out, utf8);
    // The room was the UTF-8's, twice what Cyrillic text keeps: a reader holding thousands of
    // such texts would hold that room too.
    if (out.capacity() - out.size() > out.size() / 8 + 32)
        out.shrink_to_fit();
    return out;
}

std::string Utf16ToCp1251(std::string_view bytes, ByteOrder order) {
    const auto unit = [&](std::size_t at) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return order == ByteOrder::LittleEndian ? char32_t(first | second << 8)
                                                : char32_t(first << 8 | second);
    };
    std::string out;
    out.reserve(bytes.size() / 2 + 1);
    std::size_t pos = 0;
    for (; pos + 1 < bytes.size(); pos += 2) {
        char32_t cp = unit(pos);
        if (cp >= 0xD800 && cp <= 0xDBFF && pos + 3 < bytes.size()) {
            const char32_t low = unit(pos + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // No Windows-1251 form lies beyond the first plane; the pair is one '?'.
                cp = 0x10000;
                pos += 2;
            }
        }
        const int b = (cp >= 0xD800 && cp <= 0xDFFF) ? -1 : ToCp1251(cp);
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    if (pos < bytes.size())
        out += '?';
    return out;
}

std::string Cp1251ToUtf8(std::string_view cp1251) {
    // Sized exactly: an import holds thousands of these at once. Written through a pointer from
    // a table: an export of the whole tables spent a quarter of its time here a character at a
    // time.
    std::size_t size = cp1251.size();
    for (const char c : cp1251) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80)
            size += kHighUtf8[b - 0x80].size - 1u;
    }
    std::string out(size, '\0');
    char* to = out.data();
    for (const char c : cp1251) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            *to++ = c;
            continue;
        }
        const HighUtf8& utf8 = kHighUtf8[b - 0x80];
        to[0] = utf8.bytes[0];
        to[1] = utf8.bytes[1];
        if (utf8.size == 3)
            to[2] = utf8.bytes[2];
        to += utf8.size;
    }
    return out;
}

bool IsWellFormedUtf8(std::string_view bytes) {
    return FirstMalformedUtf8(bytes) == std::string_view::npos;
}

std::size_t FirstMalformedUtf8(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t at = pos;
        if (DecodeUtf8(bytes, pos) < 0)
            return at;
    }
    return std::string_view::npos;
}

bool HasCp1251Form(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        if (FastCp1251(utf8, pos) >= 0)
            continue;
        const long cp = DecodeUtf8(utf8, pos);
        if (cp < 0 || ToCp1251(static_cast<char32_t>(cp)) < 0)
            return false;
    }
    return true;
}

} // namespace okonh
