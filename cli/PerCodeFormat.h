// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/CodeAnswer.h"
#include "okonh/KeyStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace okonh::cli {

// TSV and JSON for every per-code answer; CSV for a spreadsheet, with --export only.
enum class PerCodeFormat { Tsv, Json, Csv };

// The value of --format: tsv or json, and csv where `csvToo`. False with `error` otherwise,
// which names the same choices either way; a value that names an input format is pointed to
// --input-format, which names the files an import reads.
bool ParsePerCodeFormat(const std::string& value, PerCodeFormat& format, std::string& error,
                        bool csvToo = false);

// The refusal of --format=csv outside --export.
std::string CsvOutsideExport();

// The names --input-format takes, and whether `name` is one in any case. The look-up does not
// load the readers, so it keeps their names itself (a test holds the two in step).
std::span<const std::string_view> InputFormatNames();
bool IsInputFormatName(std::string_view name);

// How many records the tables hold, for the note on a key they lack.
struct HeldCounts {
    std::size_t names = 0;
    std::size_t enterprises = 0;
};

// "found", "missing", "impossible", or "no-code" for a query line holding no code.
std::string_view StatusWord(CodeStatus status);

// The TSV header line, the column names of every form.
std::string PerCodeTsvHeader();

// Writes a whole per-code answer as the records come, so a long input is never held in memory:
// the TSV header, or the JSON array around the objects, or the CSV header after the UTF-8 mark.
// All UTF-8. TSV: a TAB, line break or backslash inside a field is written \t, \n, \r or \\.
// CSV: separated by semicolons, a field quoted when it holds one, a quote or a line break,
// records ended by CRLF, as a spreadsheet in a Russian locale reads it.
class PerCodeWriter {
public:
    PerCodeWriter(std::ostream& out, PerCodeFormat format, HeldCounts held);
    PerCodeWriter(const PerCodeWriter&) = delete;
    PerCodeWriter& operator=(const PerCodeWriter&) = delete;
    ~PerCodeWriter();

    // The transition key the okved columns read (null: none imported); it must outlive the
    // writer.
    void SetKey(const KeyLoad* key) { m_key = key; }

    void Begin();
    // One record; `answer` is empty for a line that holds no code.
    void Write(std::size_t line, const std::optional<CodeAnswer>& answer);
    // The record of one key of a query, answered from `tables`; true when found. A code asked
    // again is written from the record made the first time: every column but the line and the
    // key depends on the code alone.
    bool WriteKey(std::size_t line, std::string_view key, const CodeTables& tables);
    void End();

private:
    void Record(std::size_t line, std::optional<std::string_view> key, std::string_view columns);
    void Columns(std::string& out, const std::optional<CodeAnswer>& answer) const;

    struct Remembered {
        std::uint32_t offset; // in m_remembered
        std::uint32_t size;   // 0: not made yet
        std::uint32_t found;
    };
    struct Free {
        void operator()(Remembered* p) const { std::free(p); }
    };

    std::ostream& m_out;
    PerCodeFormat m_format;
    HeldCounts m_held;
    const KeyLoad* m_key = nullptr;
    bool m_first = true;
    std::string m_record;                       // the record being made
    std::string m_columns;                      // its columns after the key
    std::unique_ptr<Remembered, Free> m_byCode; // by the code's number, made at the first key
    std::string m_remembered;                   // the columns of every code asked
};

} // namespace okonh::cli
