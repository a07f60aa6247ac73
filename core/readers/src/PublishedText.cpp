// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "PublishedText.h"

#include "okonh/Encoding.h"
#include "okonh/Messages.h"
#include "okonh/Text.h"

#include <algorithm>
#include <optional>

namespace okonh::readers::detail {

// Wrapped pieces join with one blank; a line ending in a hyphen straight after a letter is a
// hyphenated word as printed ("ремонтно-" / "эксплуатационные") and joins without one.
void AppendPiece(std::string& text, const std::string& piece) {
    if (piece.empty())
        return;
    if (text.empty()) {
        text = piece;
        return;
    }
    const bool wordHyphen =
        text.size() >= 2 && text.back() == '-' && IsLetter(text[text.size() - 2]);
    if (!wordHyphen)
        text += ' ';
    text += piece;
}

// The classifier writes names in lower case; a capitalised first word is lowered, an
// abbreviation ("ЭВМ") is not.
std::string LowerFirstWord(std::string name) {
    if (name.size() >= 2 && IsUpper(name[0]) && IsLower(name[1]))
        name[0] = ToLower(name[0]);
    return name;
}

// A list cut off by the end of a page ends in the middle of a phrase.
bool LooksCutOff(const std::string& text) {
    if (text.empty())
        return false;
    int parens = 0;
    int quotes = 0;
    int guillemets = 0;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        parens += c == '(' ? 1 : c == ')' ? -1 : 0;
        quotes += c == '"' ? 1 : 0;
        guillemets += b == 0xAB ? 1 : b == 0xBB ? -1 : 0;
    }
    if (parens > 0 || quotes % 2 != 0 || guillemets > 0)
        return true;
    const char last = text.back();
    if (last == ',' || last == ':' || last == ';' || last == '-' || last == '(')
        return true;
    // Conjunctions and prepositions never close a list.
    static const char* const kDangling[] = {
        "и",  "или", "а",   "в",   "во", "на", "по", "с",  "со",  "к",   "ко",      "из",   "от",
        "до", "для", "при", "без", "о",  "об", "у",  "за", "под", "над", "а также", "кроме"};
    const auto blank = text.rfind(' ');
    const std::string lastWord = blank == std::string::npos ? text : text.substr(blank + 1);
    for (const char* word : kDangling)
        if (lastWord == Utf8ToCp1251(word))
            return true;
    return false;
}

namespace {

// The layout is analysed in Windows-1251, where one byte is one column.
constexpr std::size_t kTabWidth = 8;

// TABs to their columns; other control characters and the no-break space to blanks, so that
// columns copied from a web page or a word processor still line up.
std::string ExpandLine(std::string_view line) {
    std::string out;
    for (const char c : line) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '\t')
            out.append(kTabWidth - out.size() % kTabWidth, ' ');
        else if (b < 0x20 || b == 0x7F || b == 0xA0)
            out += ' ';
        else
            out += c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

struct Cell {
    std::size_t col = 0;
    std::string text;
};

// Runs of two or more blanks separate columns; a single blank is part of the text.
std::vector<Cell> Cells(const std::string& line, std::size_t from) {
    std::vector<Cell> cells;
    std::size_t i = from;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        if (i >= line.size())
            break;
        Cell cell{i, {}};
        while (i < line.size() &&
               !(line[i] == ' ' && (i + 1 >= line.size() || line[i + 1] == ' '))) {
            cell.text += line[i];
            ++i;
        }
        cells.push_back(std::move(cell));
    }
    return cells;
}

// Lines are expanded first, so blanks are the only spacing left.
std::string Trim(std::string_view s) {
    return std::string(okonh::Trim(s, [](char c) { return c == ' '; }));
}

// Inner runs of blanks become one: a collapsed line keeps only single blanks anyway.
std::string Squeeze(std::string_view s) {
    std::string out;
    for (const char c : Trim(s)) {
        if (c == ' ' && !out.empty() && out.back() == ' ')
            continue;
        out += c;
    }
    return out;
}

bool SameIgnoringFirstCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    if (a.empty())
        return true;
    return ToLower(a[0]) == ToLower(b[0]) && a.substr(1) == b.substr(1);
}

struct SourceLine {
    std::size_t number = 0;
    std::string text; // Windows-1251, TABs expanded
};

struct RawRecord {
    std::string code;
    std::optional<char> checkDigit;
    std::size_t restCol = 0; // column where the text after the check digit may begin
    std::vector<SourceLine> lines;
    std::string mistyped; // a line of it that begins like a record with a mistyped code
};

// A line beginning like a record whose code is mistyped ("5130 5", "513005"): taken as the
// record above going on, it would put another record's texts into that one's list.
std::string MistypedStart(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    const std::size_t start = i;
    while (i < s.size() && IsDigit(s[i]))
        ++i;
    const std::size_t digits = i - start;
    if (digits == 0 || i >= s.size() || s[i] != ' ')
        return {};
    const bool checkDigitAfter =
        i + 1 < s.size() && IsDigit(s[i + 1]) && (i + 2 >= s.size() || s[i + 2] == ' ');
    const bool glued = digits == 6 && CheckDigit(s.substr(start, 5)) == s[start + 5];
    if ((checkDigitAfter && digits >= 3 && digits <= 7 && digits != 5) || glued)
        return s.substr(start, checkDigitAfter ? digits + 2 : digits);
    return {};
}

bool IsNameSeparator(char c) {
    // '-', en dash, em dash in Windows-1251.
    return c == '-' || c == '\x96' || c == '\x97' || c == '.' || c == ':' || c == ';';
}

// "51222 9 лесосплав ...": a code of exactly five digits at the line's start, then the check digit.
std::optional<RawRecord> RecordStart(const SourceLine& line) {
    const std::string& s = line.text;
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    const std::size_t codeStart = i;
    while (i < s.size() && IsDigit(s[i]))
        ++i;
    if (i - codeStart != 5 || (i < s.size() && s[i] != ' '))
        return std::nullopt;
    RawRecord record{s.substr(codeStart, 5), std::nullopt, i, {line}, {}};
    std::size_t j = i;
    while (j < s.size() && s[j] == ' ')
        ++j;
    if (j < s.size() && IsDigit(s[j]) && (j + 1 >= s.size() || s[j + 1] == ' ')) {
        record.checkDigit = s[j];
        record.restCol = j + 1;
        for (j = record.restCol; j < s.size() && s[j] == ' ';)
            ++j;
    }
    // "10000 - промышленность": a dash (or '.', ':', ';') between code and name is no text.
    if (j < s.size() && IsNameSeparator(s[j]) && (j + 1 >= s.size() || s[j + 1] == ' '))
        record.restCol = j + 1;
    return record;
}

struct Layout {
    std::size_t nameCol = 0;
    std::size_t listCol = 0; // 0 while no line has shown where the list column stands
};

struct Split {
    std::string name;
    std::string list;
    // Set when no gap on the record's own lines shows the split, only the list column that
    // earlier records kept: then the names table, where it knows the name, is surer.
    bool byRememberedColumn = false;
};

// Splits a cell at the list column when the printed text leaves a blank just before it.
bool SplitAtColumn(const Cell& cell, std::size_t listCol, Split& into) {
    if (cell.col >= listCol || cell.col + cell.text.size() <= listCol)
        return false;
    const std::size_t at = listCol - cell.col;
    if (cell.text[at - 1] != ' ' || cell.text[at] == ' ')
        return false;
    AppendPiece(into.name, Trim(cell.text.substr(0, at)));
    AppendPiece(into.list, Trim(cell.text.substr(at)));
    return true;
}

// Name and list in columns, told apart by gaps of two blanks or by the column the list keeps.
// Gives nothing when the layout does not show the split.
std::optional<Split> ReadColumns(const RawRecord& r, Layout& layout) {
    const auto first = Cells(r.lines[0].text, r.restCol);
    if (first.empty())
        return std::nullopt;
    Split split;
    Layout local = layout;
    // A record line of one cell before any list column is known is settled by its continuation
    // lines: indented ones show the columns, flush-left ones show they were collapsed.
    bool firstPending = false;
    if (first.size() >= 2) {
        local.nameCol = first[0].col;
        local.listCol = first[1].col;
        split.name = first[0].text;
        for (std::size_t k = 1; k < first.size(); ++k)
            AppendPiece(split.list, first[k].text);
    } else if (layout.listCol != 0) {
        const Cell& cell = first[0];
        // A collapsed line has one blank after the check digit and so starts its name off the
        // name column; only a line that keeps the column exactly is read by fixed positions.
        if (cell.col != layout.nameCol)
            return std::nullopt;
        if (cell.col + cell.text.size() <= layout.listCol)
            split.name = cell.text;
        else if (!SplitAtColumn(cell, layout.listCol, split))
            return std::nullopt;
        split.byRememberedColumn = true;
    } else if (r.lines.size() > 1) {
        local.nameCol = first[0].col;
        firstPending = true;
    } else {
        return std::nullopt;
    }

    for (std::size_t n = 1; n < r.lines.size(); ++n) {
        for (const Cell& cell : Cells(r.lines[n].text, 0)) {
            // Flush left while the names stand indented: the columns were lost on this line.
            if (cell.col + 1 < local.nameCol)
                return std::nullopt;
            if (local.listCol == 0 && cell.col > local.nameCol + 1)
                local.listCol = cell.col;
            if (local.listCol != 0 && cell.col + 1 >= local.listCol) {
                AppendPiece(split.list, cell.text);
                // An indented list line: this record kept its columns.
                split.byRememberedColumn = false;
            } else if (local.listCol == 0 || cell.col + cell.text.size() <= local.listCol)
                AppendPiece(split.name, cell.text);
            else if (!SplitAtColumn(cell, local.listCol, split))
                return std::nullopt;
        }
    }
    if (firstPending) {
        Split head;
        const Cell& cell = first[0];
        if (local.listCol == 0 || cell.col + cell.text.size() <= local.listCol)
            head.name = cell.text;
        else if (!SplitAtColumn(cell, local.listCol, head))
            return std::nullopt;
        AppendPiece(head.name, split.name);
        AppendPiece(head.list, split.list);
        split = std::move(head);
    }
    layout = local;
    return split;
}

std::string JoinedText(const RawRecord& r) {
    std::string text = Squeeze(r.lines[0].text.substr(std::min(r.restCol, r.lines[0].text.size())));
    for (std::size_t n = 1; n < r.lines.size(); ++n)
        AppendPiece(text, Squeeze(r.lines[n].text));
    return text;
}

} // namespace

void ReadPublishedText(std::vector<TextLine> text, const ReadOptions& options, ReadResult& result,
                       bool namesHint) {
    // Each line is held once at a time: as read, then laid out, then in its record.
    std::vector<SourceLine> lines;
    lines.reserve(text.size());
    std::vector<std::size_t> unconvertible;
    for (TextLine& line : text) {
        if (line.lossy)
            unconvertible.push_back(line.number);
        lines.push_back({line.number, ExpandLine(line.text)});
        std::string().swap(line.text);
    }
    std::vector<TextLine>().swap(text);

    std::vector<SourceLine> leading;
    std::vector<RawRecord> records;
    for (auto& line : lines) {
        if (auto start = RecordStart(line)) {
            records.push_back(std::move(*start));
            std::string().swap(line.text);
        } else if (line.text.empty()) {
            continue;
        } else if (records.empty()) {
            leading.push_back(line);
        } else {
            if (records.back().mistyped.empty())
                if (const std::string token = MistypedStart(line.text); !token.empty())
                    records.back().mistyped =
                        Msg("line %1$s begins like a record, but \"%2$s\" is no five-digit code "
                            "and check digit; mend that line",
                            line.number, token);
            records.back().lines.push_back(std::move(line));
        }
    }
    std::vector<SourceLine>().swap(lines);
    if (records.empty())
        throw ReadError(Msg("no grouping found: no line begins with a five-digit code"));
    if (!leading.empty())
        result.problems.push_back(
            {leading.front().number,
             leading.front().number == leading.back().number
                 ? Msg("incomplete: line %1$s ends a record whose start is not in the text "
                       "(before %2$s); not imported",
                       leading.front().number, records.front().code)
                 : Msg("incomplete: lines %1$s-%2$s end a record whose start is not in the text "
                       "(before %3$s); not imported",
                       leading.front().number, leading.back().number, records.front().code)});

    Layout layout;
    std::map<std::string, std::size_t> seen;
    StoredBound bound(options);
    for (std::size_t k = 0; k < records.size(); ++k) {
        const RawRecord& r = records[k];
        const std::size_t at = r.lines.front().number;
        const auto problem = [&](const std::string& message) {
            result.problems.push_back({at, Msg("%1$s: %2$s; not imported", r.code, message)});
        };
        const auto bad =
            std::find_if(unconvertible.begin(), unconvertible.end(),
                         [&](std::size_t n) { return n >= at && n <= r.lines.back().number; });
        if (bad != unconvertible.end()) {
            result.problems.push_back(
                {*bad, Msg("%1$s: %2$s; not imported", r.code,
                           Msg("a character with no Windows-1251 form (or the byte 0x98, which "
                               "has none)"))});
            continue;
        }
        if (!r.mistyped.empty()) {
            problem(r.mistyped);
            continue;
        }
        if (r.checkDigit && *r.checkDigit != CheckDigit(r.code)) {
            problem(Msg("check digit %1$s does not match the code (expected %2$s)",
                        std::string(1, *r.checkDigit), std::string(1, CheckDigit(r.code))));
            continue;
        }
        const auto [first, fresh] = seen.emplace(r.code, at);
        if (!fresh) {
            problem(Msg("already at line %1$s", first->second));
            continue;
        }

        Split split;
        const auto known = options.knownNames.find(r.code);
        const std::string name = known == options.knownNames.end() ? std::string{} : known->second;
        auto columns = ReadColumns(r, layout);
        if (columns && columns->byRememberedColumn && !name.empty() &&
            !SameIgnoringFirstCase(columns->name, name))
            columns.reset();
        if (columns) {
            split = std::move(*columns);
        } else {
            const std::string text = JoinedText(r);
            if (!name.empty() && text.size() >= name.size() &&
                SameIgnoringFirstCase(text.substr(0, name.size()), name) &&
                (text.size() == name.size() || text[name.size()] == ' ')) {
                split.name = text.substr(0, name.size());
                split.list = Trim(text.substr(name.size()));
            } else if (!name.empty()) {
                problem(
                    Msg("the text does not begin with the name the names table holds (\"%1$s\")",
                        Cp1251ToUtf8(known->second)));
                continue;
            } else if (!text.empty() && text.find(' ') == std::string::npos) {
                split.name = text;
            } else {
                // Said so that a user of the installed program, who has no names table to
                // edit, can act on it too.
                const std::string ambiguous =
                    Msg("ambiguous: where the name ends and the list of enterprises begins is "
                        "not evident (columns collapsed to single blanks); set the columns apart "
                        "by two blanks or more, or import the name first (from a table)");
                problem(namesHint ? Msg("%1$s; if every line holds only a code and a name, import "
                                        "with --layout=names",
                                        ambiguous)
                                  : ambiguous);
                continue;
            }
        }
        if (split.name.empty()) {
            problem(Msg("no name"));
            continue;
        }
        if (k + 1 == records.size() && LooksCutOff(split.list.empty() ? split.name : split.list)) {
            problem(Msg("incomplete: cut off at the end of the text (line %1$s)",
                        r.lines.back().number));
            continue;
        }
        // Nothing in a page shows whether its last list goes on overleaf.
        if (k + 1 == records.size() && !options.endsWhole) {
            problem(Msg("incomplete: the text ends in this record (line %1$s), whose list may "
                        "go on; where the text is known to end with a whole record, import it "
                        "with --ends-whole",
                        r.lines.back().number));
            continue;
        }
        ReadRecord record{r.code, LowerFirstWord(split.name), split.list, at};
        bound.Take(record);
        result.records.push_back(std::move(record));
    }
}

} // namespace okonh::readers::detail
