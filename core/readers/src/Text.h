// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/readers/Readers.h"

#include <string>
#include <string_view>
#include <vector>

namespace okonh::readers::detail {

using readers::TextLine;

// The encoding of a text: valid UTF-8 is UTF-8, else what the charset detector names among the
// encodings read here. Throws ReadError when it cannot be told.
TextEncoding DetectEncoding(std::string_view bytes);

// Which 8-bit encoding the frequencies of Russian letters (case aside) point to; `clear` when
// the text has letters enough and one encoding stands out.
struct LetterVerdict {
    TextEncoding best = TextEncoding::Auto; // Auto: an encoding not read here (bestName)
    const char* bestName = "";
    bool clear = false;   // enough letters, and the best reading far ahead of the next
    bool decided = false; // the best reading far ahead, however few the letters
};
LetterVerdict JudgeLetters(std::string_view bytes);

// Throws ReadError when the letters clearly show another encoding than the one a file states
// (`statedBy`: "the table's header", "the page's meta tag").
void CheckStatedEncoding(std::string_view bytes, TextEncoding stated, const char* statedBy);

// Lines split on LF, CRLF or a lone CR; a UTF-8 byte-order mark is dropped.
std::vector<TextLine> DecodeLines(std::string_view bytes, TextEncoding encoding);

// One piece of text (a DBF field, an HTML cell) to Windows-1251; false when a character had no
// Windows-1251 form.
bool ToCp1251(std::string_view bytes, TextEncoding encoding, std::string& out);

// A whole text to UTF-8; a byte with no character becomes U+FFFD. Throws ReadError on
// malformed UTF-8.
std::string ToUtf8(std::string_view bytes, TextEncoding encoding);

// Trimmed, every run of blanks, control characters and no-break spaces made one blank.
std::string CleanText(std::string_view cp1251);

// Line of the byte at `offset` (from 1).
std::size_t LineOf(std::string_view bytes, std::size_t offset);

// The whole classifier is a few thousand lines and fields; these bounds leave it room many
// times over and keep what the readers build from a file of the largest size read well inside
// a desktop's memory (each line or field costs far more than its bytes).
inline constexpr std::size_t kMostLines = 100000;
inline constexpr std::size_t kMostFields = 1000000;
// A workbook's cells hold no more text than its members unpack to but where one text stands for
// many (a repeated cell, a shared string): that is bounded as the members are.
inline constexpr std::size_t kMostCellText = 64u << 20;
// Throws ReadError naming the bound when `count` of `what` ("lines", "fields") exceeds it.
void CheckBound(std::size_t count, std::size_t most, const char* what);

// The records read pass what the store can take: the read ends, whatever else it holds.
class StoreFull : public ReadError {
public:
    using ReadError::ReadError;
};

// Counts what the records read will take in the store and ends the read (ReadError) as soon as
// they pass ReadOptions::mostStoredBytes, rather than after the whole file.
class StoredBound {
public:
    explicit StoredBound(const ReadOptions& options)
        : m_most(options.mostStoredBytes),
          m_said(options.storeLimitBytes != 0 ? options.storeLimitBytes : options.mostStoredBytes) {
    }
    void Take(const ReadRecord& record);
    // What the records taken so far count for.
    std::size_t Taken() const { return m_taken; }

private:
    std::size_t m_most;
    std::size_t m_said;
    std::size_t m_taken = 0;
};

} // namespace okonh::readers::detail
