// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Formats.h"
#include "Grid.h"
#include "PublishedText.h"
#include "okonh/Messages.h"

#include <algorithm>
#include <type_traits>

namespace okonh::readers::detail {
namespace {

constexpr char kSeparators[] = {'\t', ';', ','};

// Fields as spreadsheets write them: a field opening with a quote runs to the closing quote,
// a doubled quote inside stands for one, and line ends inside belong to the field. Each row goes
// to `take` as it is finished, so that telling the separator holds no table; lines not given as
// const let go of each text once split, so that the lines and the rows are not held at once.
template <typename Lines, typename Take> void SplitRows(Lines& lines, char separator, Take&& take) {
    Row row;
    std::string field;
    bool quoted = false;    // inside a quoted field
    bool wasQuoted = false; // the field opened with a quote
    std::size_t opened = 0; // line the open quote stands on
    std::size_t fields = 0;
    for (auto& line : lines) {
        if (!quoted) {
            row = Row{line.number, {}, false, {}, {}};
            field.clear();
            wasQuoted = false;
        } else {
            field += '\n';
        }
        row.lossy = row.lossy || line.lossy;
        const std::string& t = line.text;
        for (std::size_t i = 0; i < t.size(); ++i) {
            const char ch = t[i];
            if (quoted) {
                if (ch != '"')
                    field += ch;
                else if (i + 1 < t.size() && t[i + 1] == '"')
                    field += t[++i];
                else
                    quoted = false;
            } else if (ch == separator) {
                CheckBound(++fields, kMostFields, OKONH_N_("fields"));
                field.shrink_to_fit(); // grown a character at a time
                row.cells.push_back(std::move(field));
                field.clear();
                wasQuoted = false;
            } else if (ch == '"' && !wasQuoted &&
                       std::all_of(field.begin(), field.end(), [](char b) { return b == ' '; })) {
                field.clear();
                quoted = wasQuoted = true;
                opened = line.number;
            } else {
                field += ch;
            }
        }
        if constexpr (!std::is_const_v<Lines>)
            std::string().swap(line.text);
        if (!quoted) {
            field.shrink_to_fit();
            row.cells.push_back(std::move(field));
            take(std::move(row));
        }
    }
    if (quoted) {
        row.cells.push_back(std::move(field));
        row.fault = Msg("the quote opened on line %1$s is never closed", opened);
        // Every line after it went into the field: those rows are lost with this one.
        if (const std::size_t last = lines.back().number; last > opened)
            row.fault = Msg("the quote opened on line %1$s is never closed, so the rows after it, "
                            "to line %2$s, are read into it and not imported either",
                            opened, last);
        take(std::move(row));
    }
}

// okonh's own TSV (its export, its per-code answers) begins with these columns; its fields
// escape a TAB, a line break and a backslash and leave quotes as they are. A TSV from elsewhere
// is read as written: a backslash in it may be a backslash.
constexpr std::string_view kOwnTsvStart = "line\tkey\tcode\tstatus\t";

bool IsOwnTsv(const std::vector<TextLine>& lines) {
    return !lines.empty() && lines.front().text.rfind(kOwnTsvStart, 0) == 0;
}

// `\t`, `\n`, `\r` and `\\` back to what they stand for; any other backslash stays.
std::string Unescaped(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char next = i + 1 < field.size() ? field[i + 1] : '\0';
        if (field[i] != '\\' || (next != 't' && next != 'n' && next != 'r' && next != '\\')) {
            out += field[i];
            continue;
        }
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : '\\';
        ++i;
    }
    return out;
}

// okonh's TSV a line a row: no quoting, every field unescaped.
std::vector<Row> OwnTsvRows(std::vector<TextLine>& lines) {
    std::vector<Row> rows;
    rows.reserve(lines.size());
    std::size_t fields = 0;
    for (auto& line : lines) {
        Row row{line.number, {}, line.lossy, {}, {}};
        const std::string_view t = line.text;
        for (std::size_t at = 0;;) {
            CheckBound(++fields, kMostFields, OKONH_N_("fields"));
            const std::size_t end = t.find('\t', at);
            row.cells.push_back(Unescaped(t.substr(at, end - at)));
            if (end == std::string_view::npos)
                break;
            at = end + 1;
        }
        std::string().swap(line.text);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Lines the published layout would take for records: a code, then a blank or the line's end.
std::size_t PublishedStarts(const std::vector<TextLine>& lines) {
    std::size_t count = 0;
    for (const auto& line : lines) {
        const std::string& t = line.text;
        const auto start = t.find_first_not_of(' ');
        if (start == std::string::npos || t.size() - start < 5 ||
            !IsCode(std::string_view(t).substr(start, 5)))
            continue;
        count += start + 5 == t.size() || t[start + 5] == ' ' ? 1 : 0;
    }
    return count;
}

// Rows whose cell in the column that holds the most codes is a code, the lines split at
// `separator`.
std::size_t CodeRows(const std::vector<TextLine>& lines, char separator,
                     const ReadOptions& options) {
    std::vector<std::size_t> codes;
    SplitRows(lines, separator, [&](Row&& row) {
        if (row.cells.size() < 2)
            return;
        if (codes.size() < row.cells.size())
            codes.resize(row.cells.size());
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            std::string_view cell = row.cells[i];
            while (!cell.empty() && cell.front() == ' ')
                cell.remove_prefix(1);
            while (!cell.empty() && cell.back() == ' ')
                cell.remove_suffix(1);
            codes[i] += IsLayoutCell(cell, options) ? 1 : 0;
        }
    });
    return codes.empty() ? 0 : *std::max_element(codes.begin(), codes.end());
}

} // namespace

bool LooksDelimited(const std::vector<TextLine>& lines, const ReadOptions& options,
                    char& separator) {
    if (IsOwnTsv(lines)) {
        separator = '\t';
        return true;
    }
    std::size_t best = 0;
    for (const char candidate : kSeparators) {
        const std::size_t found = CodeRows(lines, candidate, options);
        if (found > best) {
            best = found;
            separator = candidate;
        }
    }
    return best > PublishedStarts(lines);
}

void ReadDelimited(std::vector<TextLine> lines, char separator, const ReadOptions& options,
                   ReadResult& result) {
    if (IsOwnTsv(lines)) {
        ReadRows(OwnTsvRows(lines), {}, options, result);
        return;
    }
    if (separator == 0) {
        // Told to read fields: the separator that gives the most codes.
        std::size_t best = 0;
        separator = kSeparators[0];
        for (const char candidate : kSeparators)
            if (const std::size_t found = CodeRows(lines, candidate, options); found > best) {
                best = found;
                separator = candidate;
            }
    }
    // Told to read fields, a plain list of codes and names finds none: said so, with what reads
    // it, rather than sent to name a column of codes it does not have.
    const bool plainList = options.sink == nullptr && LooksLikeNamesList(lines);
    // The lines go as they are split: the rows hold their text.
    std::vector<Row> rows;
    rows.reserve(lines.size());
    SplitRows(lines, separator, [&rows](Row&& row) { rows.push_back(std::move(row)); });
    lines.clear();
    lines.shrink_to_fit();
    if (plainList && std::none_of(rows.begin(), rows.end(), [](const Row& row) {
            return std::any_of(row.cells.begin(), row.cells.end(),
                               [](const std::string& cell) { return IsCodeCell(CleanText(cell)); });
        }))
        throw ReadError(Msg("no column of five-digit codes found: each line holds a code and a "
                            "name, as a plain list does, not fields parted by a TAB, ';' or ','; "
                            "import it without --input-format, or with --layout=names in its "
                            "place"));
    ReadRows(std::move(rows), {}, options, result);
}

} // namespace okonh::readers::detail
