// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/CodeAnswer.h"
#include "okonh/KeyStore.h"

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>

namespace okonh::cli {

enum class PerCodeFormat { Tsv, Json };

// The value of --format: tsv or json. False with `error` otherwise; a value that names an
// import's input format (csv, dbf...) is pointed to --input-format.
bool ParsePerCodeFormat(const std::string& value, PerCodeFormat& format, std::string& error);

// How many records the tables hold, for the note on a key they lack.
struct HeldCounts {
    std::size_t names = 0;
    std::size_t enterprises = 0;
};

// "found", "missing", "impossible", or "no-code" for a query line holding no code.
std::string_view StatusWord(CodeStatus status);

// One record of the per-code form, UTF-8. `answer` is empty for a line that holds no code.
// TSV: one line of the columns of PerCodeTsvHeader(); a TAB, line break or backslash inside a
// field is written \t, \n, \r or \\. JSON: one object, without the array's punctuation.
std::string PerCodeTsv(std::size_t line, const std::optional<CodeAnswer>& answer,
                       const HeldCounts& held);
std::string PerCodeJson(std::size_t line, const std::optional<CodeAnswer>& answer,
                        const HeldCounts& held);
std::string PerCodeTsvHeader();

// Writes a whole per-code answer: the TSV header, or the JSON array around the objects, as the
// records come, so a long input is never held in memory.
class PerCodeWriter {
public:
    PerCodeWriter(std::ostream& out, PerCodeFormat format, HeldCounts held);
    // The transition key the okved column reads; it must outlive the writer.
    void SetKey(const KeyLoad* key) { m_key = key; }
    void Begin();
    void Write(std::size_t line, const std::optional<CodeAnswer>& answer);
    void End();

private:
    std::ostream& m_out;
    PerCodeFormat m_format;
    HeldCounts m_held;
    const KeyLoad* m_key = nullptr;
    bool m_first = true;
};

} // namespace okonh::cli
