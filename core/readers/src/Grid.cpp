// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Grid.h"

#include "Text.h"
#include "okonh/Encoding.h"
#include "okonh/Messages.h"
#include "okonh/Text.h"

#include <algorithm>
#include <map>
#include <optional>

namespace okonh::readers::detail {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool HasLetter(std::string_view cell) {
    return std::any_of(cell.begin(), cell.end(), [](char c) { return IsLetter(c); });
}

// Windows-1251 lower case, for comparing header texts.
std::string Folded(std::string_view text) {
    return ToLower(CleanText(text));
}

bool IsDigitCell(std::string_view cell) {
    return cell.size() == 1 && IsDigit(cell[0]);
}

std::string Cell(const Row& row, std::size_t column) {
    return column < row.cells.size() ? row.cells[column] : std::string();
}

struct Columns {
    std::size_t code = kNone;
    std::size_t checkDigit = kNone;
    std::size_t name = kNone;
    std::size_t enterprises = kNone;
};

std::string OptionName(const char* what) {
    return std::string("--") + what + "-column";
}

// A column the user named: a number from 1, or the text of its header cell.
std::size_t NamedColumn(const std::string& given, const char* what,
                        const std::vector<std::string>& header, std::size_t width) {
    if (given.empty())
        return kNone;
    if (AllDigits(given)) {
        const auto number = given.size() > 6 ? 0 : std::stoul(given);
        if (number < 1 || number > width)
            throw ReadError(NMsg("%1$s=%2$s: the table has %3$s column",
                                 "%1$s=%2$s: the table has %3$s columns", width, OptionName(what),
                                 given, width));
        return number - 1;
    }
    const std::string wanted = Folded(Utf8ToCp1251(given));
    for (std::size_t i = 0; i < header.size(); ++i)
        if (Folded(header[i]) == wanted)
            return i;
    std::string known;
    for (const auto& h : header)
        if (!CleanText(h).empty())
            known.append(known.empty() ? "\"" : ", \"")
                .append(Cp1251ToUtf8(CleanText(h)))
                .append("\"");
    throw ReadError(known.empty()
                        ? Msg("%1$s=%2$s: no column has this header (the table has no header row)",
                              OptionName(what), given)
                        : Msg("%1$s=%2$s: no column has this header (the headers are %3$s)",
                              OptionName(what), given, known));
}

// A cell quoted in a message: a long one is cut, so that one line of the report stays one line.
std::string Shortened(const std::string& cp1251) {
    constexpr std::size_t kMost = 40;
    return cp1251.size() <= kMost ? cp1251 : cp1251.substr(0, kMost) + "...";
}

bool Filled(const Row& row) {
    return std::any_of(row.cells.begin(), row.cells.end(),
                       [](const std::string& s) { return !s.empty(); });
}

bool HeaderSays(const std::string& header, std::initializer_list<const char*> words) {
    const std::string folded = Folded(header);
    for (const char* word : words)
        if (folded.find(Utf8ToCp1251(word)) != std::string::npos)
            return true;
    return false;
}

} // namespace

bool IsCode(std::string_view cell) {
    return cell.size() == 5 && AllDigits(cell);
}

bool IsCodeCell(std::string_view cell) {
    return IsCode(cell) || (cell.size() == 7 && IsCode(cell.substr(0, 5)) &&
                            (cell[5] == ' ' || cell[5] == '-') && IsDigitCell(cell.substr(6)));
}

bool IsLayoutCell(std::string_view cell, const ReadOptions& options) {
    return options.sink != nullptr ? options.sink->IsKeyCell(cell) : IsCodeCell(cell);
}

void ReadRows(std::vector<Row> rows, const std::vector<std::string>& givenHeader,
              const ReadOptions& options, ReadResult& result, bool prefix) {
    if (options.sink != nullptr) {
        options.sink->Take(result.format, rows, givenHeader);
        return;
    }
    std::size_t width = 0;
    for (auto& row : rows) {
        for (auto& cell : row.cells)
            cell = CleanText(cell);
        width = std::max(width, row.cells.size());
    }

    // The column of codes: named, or the one holding the most of them.
    std::vector<std::size_t> codes(width, 0);
    for (const auto& row : rows)
        for (std::size_t i = 0; i < row.cells.size(); ++i)
            codes[i] += IsCodeCell(row.cells[i]) ? 1 : 0;
    Columns c;
    std::vector<std::string> header = givenHeader;
    std::size_t firstCodeRow = rows.size();
    std::size_t headerRow = kNone;
    const auto findHeader = [&] {
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (IsCode(Cell(rows[r], c.code))) {
                firstCodeRow = r;
                break;
            }
        }
        if (!givenHeader.empty())
            return;
        // The header is the last filled row before the first record. A row whose code cell
        // begins with a digit is a record with a mistyped code (or the row numbering the
        // columns), reported below rather than taken for the header.
        for (std::size_t r = firstCodeRow; r-- > 0;) {
            const std::string code = Cell(rows[r], c.code);
            if (!code.empty() && IsDigit(code[0]))
                continue;
            if (std::any_of(rows[r].cells.begin(), rows[r].cells.end(),
                            [](const std::string& s) { return !s.empty(); })) {
                header = rows[r].cells;
                headerRow = r;
                break;
            }
        }
    };
    if (!options.columns.code.empty()) {
        // A header is needed to resolve a header text; the first row stands in until then.
        std::vector<std::string> probe = givenHeader;
        if (probe.empty())
            for (const auto& row : rows)
                if (!row.cells.empty()) {
                    probe = row.cells;
                    break;
                }
        c.code = NamedColumn(options.columns.code, "code", probe, width);
    } else {
        const auto best = std::max_element(codes.begin(), codes.end());
        if (best == codes.end() || *best == 0)
            throw ReadError(Msg("no column of five-digit codes found; if the codes are there, "
                                "name their column with --code-column"));
        c.code = static_cast<std::size_t>(best - codes.begin());
    }
    // Rows under a code cell that spans them hold that record's texts going on: joined into its
    // row, cell by cell, they make it whole.
    std::vector<Row> joined;
    joined.reserve(rows.size());
    for (Row& row : rows) {
        if (joined.empty() || c.code >= row.spanned.size() || !row.spanned[c.code]) {
            joined.push_back(std::move(row));
            continue;
        }
        Row& above = joined.back();
        above.cells.resize(std::max(above.cells.size(), row.cells.size()));
        for (std::size_t i = 0; i < row.cells.size(); ++i)
            if (!row.cells[i].empty())
                above.cells[i] += (above.cells[i].empty() ? "" : " ") + row.cells[i];
        above.lossy = above.lossy || row.lossy;
        if (above.fault.empty())
            above.fault = std::move(row.fault);
    }
    rows = std::move(joined);
    // A check digit in the code's own cell is split off and checked like a column of them.
    std::vector<char> attached(rows.size(), 0);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (c.code >= rows[r].cells.size())
            continue;
        std::string& cell = rows[r].cells[c.code];
        if (cell.size() == 7 && IsCodeCell(cell)) {
            attached[r] = cell[6];
            cell.resize(5);
        }
    }
    findHeader();
    if (firstCodeRow == rows.size())
        throw ReadError(Msg("the code column holds no five-digit code"));
    header.resize(width);

    c.checkDigit = NamedColumn(options.columns.checkDigit, "check-digit", header, width);
    c.name = NamedColumn(options.columns.name, "name", header, width);
    c.enterprises = NamedColumn(options.columns.enterprises, "enterprises", header, width);

    // Statistics over the rows that hold a code.
    struct Stats {
        std::size_t filled = 0, letters = 0, digits = 0, checks = 0, length = 0;
    };
    std::vector<Stats> stats(width);
    std::size_t codeRows = 0;
    for (const auto& row : rows) {
        const std::string code = Cell(row, c.code);
        if (!IsCode(code))
            continue;
        ++codeRows;
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            const std::string& cell = row.cells[i];
            if (cell.empty())
                continue;
            auto& s = stats[i];
            ++s.filled;
            s.length += cell.size();
            s.letters += HasLetter(cell) ? 1 : 0;
            s.digits += IsDigitCell(cell) ? 1 : 0;
            s.checks += IsDigitCell(cell) && cell[0] == CheckDigit(code) ? 1 : 0;
        }
    }
    const auto taken = [&](std::size_t i) {
        return i == c.code || i == c.checkDigit || i == c.name || i == c.enterprises;
    };
    // A check-digit column: single digits that its header names so or that mostly match the
    // codes' check digits (a chance column of digits matches one time in ten).
    if (c.checkDigit == kNone)
        for (std::size_t i = 0; i < width; ++i)
            if (!taken(i) && stats[i].filled > 0 && stats[i].digits == stats[i].filled &&
                (stats[i].checks * 4 >= stats[i].filled * 3 ||
                 HeaderSays(header[i], {"кч", "контрол", "check"}))) {
                c.checkDigit = i;
                break;
            }

    if (c.name == kNone || c.enterprises == kNone) {
        // The header's words first, then the content: names fill every row and are the shorter
        // texts; lists are longer and often missing.
        std::vector<std::size_t> texts;
        for (std::size_t i = 0; i < width; ++i)
            if (!taken(i) && stats[i].letters > 0)
                texts.push_back(i);
        const auto pick = [&](std::size_t& into, std::initializer_list<const char*> words) {
            if (into != kNone)
                return;
            for (std::size_t i : texts)
                if (!taken(i) && HeaderSays(header[i], words)) {
                    into = i;
                    return;
                }
        };
        pick(c.enterprises, {"предприят", "перечень", "enterprise", "list", "pred"});
        pick(c.name, {"наименован", "название", "name", "отрасл", "branch", "naim"});
        std::vector<std::size_t> rest;
        for (std::size_t i : texts)
            if (!taken(i))
                rest.push_back(i);
        if (c.name == kNone && rest.size() == 1) {
            c.name = rest[0];
        } else if (c.name == kNone && rest.size() == 2 && c.enterprises == kNone) {
            const Stats& a = stats[rest[0]];
            const Stats& b = stats[rest[1]];
            const auto average = [](const Stats& s) {
                return s.length / std::max<std::size_t>(1, s.filled);
            };
            if (a.filled == codeRows && b.filled < codeRows) {
                c.name = rest[0];
                c.enterprises = rest[1];
            } else if (b.filled == codeRows && a.filled < codeRows) {
                c.name = rest[1];
                c.enterprises = rest[0];
            } else if (average(a) < average(b)) {
                // In the classifier the name stands before the longer list.
                c.name = rest[0];
                c.enterprises = rest[1];
            }
        } else if (c.name != kNone && c.enterprises == kNone && rest.size() == 1) {
            c.enterprises = rest[0];
        }
        if (c.name == kNone && c.enterprises == kNone) {
            if (texts.empty())
                throw ReadError(Msg("no column of names found beside the codes"));
            throw ReadError(Msg("which column holds the names and which the lists of enterprises "
                                "cannot be told from the content; name them with --name-column "
                                "and --enterprises-column (a header text or a number from 1)"));
        }
        if (c.name == kNone && !rest.empty())
            throw ReadError(Msg("which column holds the names cannot be told from the content; "
                                "name it with --name-column (a header text or a number from 1)"));
    }

    // Under the table stand its notes and signatures («Составил: ...», «Главный бухгалтер»), no
    // records: rows after its last code, set apart from it by a blank row (or holding text only
    // in columns no record is read from), that hold no code in any cell. They are passed over,
    // as the title above the header is; taken for the last record's texts going on, they would
    // cost that record.
    std::size_t tableEnd = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string& code = Cell(rows[r], c.code);
        if (!code.empty() && IsDigit(code[0]))
            tableEnd = r + 1;
    }
    const auto unread = [&](const Row& row) {
        for (std::size_t i = 0; i < row.cells.size(); ++i)
            if (!row.cells[i].empty() && taken(i))
                return false;
        return true;
    };
    std::vector<char> note(rows.size(), 0);
    std::size_t firstNote = 0, lastNote = 0;
    bool apart = false; // a blank row stands between the table and this row
    for (std::size_t r = tableEnd; r < rows.size(); ++r) {
        const Row& row = rows[r];
        if (!Filled(row)) {
            apart = true;
            continue;
        }
        if (!row.fault.empty() || !(apart || unread(row)) ||
            std::any_of(row.cells.begin(), row.cells.end(),
                        [](const std::string& s) { return IsCodeCell(s); }))
            continue;
        note[r] = 1;
        firstNote = firstNote == 0 ? row.line : firstNote;
        lastNote = row.line;
    }
    if (firstNote != 0)
        result.passedOver.push_back(
            {firstNote,
             lastNote == firstNote
                 ? Msg("a line under the table, holding no code")
                 : Msg("lines under the table, to line %1$s, holding no code", lastNote),
             0});

    std::size_t end = rows.size();
    if (prefix)
        while (end > 0 && Cell(rows[end - 1], c.code).empty())
            --end;
    std::map<std::string, std::size_t> seen;
    StoredBound bound(options);
    for (std::size_t r = 0; r + (prefix ? 1 : 0) < end; ++r) {
        const Row& row = rows[r];
        const std::string code = Cell(row, c.code);
        const bool filled = Filled(row);
        if (note[r])
            continue;
        if (!IsCode(code) && !row.fault.empty()) {
            // A row cut short at the file's end may have lost its code with the rest.
            result.problems.push_back({row.line, Msg("%1$s; not imported", row.fault)});
            continue;
        }
        if (!IsCode(code)) {
            // Above the header stand the table's title and notes, no records: a row there is
            // reported only when its code cell begins as a code would.
            const bool title =
                headerRow != kNone && r < headerRow && (code.empty() || !IsDigit(code[0]));
            if (!filled || r == headerRow || title)
                continue;
            std::string message = code.empty()
                                      ? Msg("no code in this row; not imported")
                                      : Msg("\"%1$s\" is not a five-digit code; not imported",
                                            Cp1251ToUtf8(Shortened(code)));
            result.problems.push_back({row.line, std::move(message)});
            continue;
        }
        const auto problem = [&](const std::string& message) {
            result.problems.push_back({row.line, Msg("%1$s: %2$s; not imported", code, message)});
        };
        if (!row.fault.empty()) {
            problem(row.fault);
            continue;
        }
        if (row.lossy) {
            problem(Msg("a character with no Windows-1251 form"));
            continue;
        }
        std::string check = Cell(row, c.checkDigit);
        if (attached[r] != 0)
            check = std::string(1, attached[r]);
        if (!check.empty() && check != std::string(1, CheckDigit(code))) {
            problem(Msg("check digit %1$s does not match the code (expected %2$s)",
                        Cp1251ToUtf8(check), std::string(1, CheckDigit(code))));
            continue;
        }
        const auto [first, fresh] = seen.emplace(code, row.line);
        if (!fresh) {
            problem(Msg("already at line %1$s", first->second));
            continue;
        }
        // Rows with an empty code cell under a record are its texts wrapped, as a layout
        // copied with TABs gives them: taken alone, the record would be cut short. Text only in
        // columns no record is read from goes on with none. Past a blank row, text in the table
        // may still be the record's (a heading of the next group cannot be told from it), and
        // says so too; only the notes under the table are not.
        std::size_t continuedTo = 0;
        for (std::size_t n = r + 1; n < rows.size() && Cell(rows[n], c.code).empty(); ++n)
            if (!note[n] && Filled(rows[n]) && !unread(rows[n]))
                continuedTo = rows[n].line;
        if (continuedTo != 0) {
            problem(Msg("the rows under it, to line %1$s, hold no code and may go on with its "
                        "texts; join them into its row",
                        continuedTo));
            continue;
        }
        // The row is read once: its texts move into the record.
        const auto take = [&](std::size_t column) {
            return column < row.cells.size() ? std::move(rows[r].cells[column]) : std::string();
        };
        ReadRecord record{code, c.name == kNone ? std::string() : take(c.name),
                          c.enterprises == kNone ? std::string() : take(c.enterprises), row.line};
        if (record.name.empty() && record.enterprises.empty()) {
            problem(Msg("neither a name nor a list of enterprises"));
            continue;
        }
        bound.Take(record);
        result.records.push_back(std::move(record));
    }
}

} // namespace okonh::readers::detail
