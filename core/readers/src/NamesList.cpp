// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "PublishedText.h"
#include "okonh/Encoding.h"
#include "okonh/Messages.h"
#include "okonh/Text.h"

#include <algorithm>
#include <map>
#include <optional>

namespace okonh::readers::detail {
namespace {

// The longest name of the classifier is about a hundred characters, wrapped over two or three
// lines at most; a text far longer, or over more lines, holds a list of enterprises as well, its
// columns collapsed.
constexpr std::size_t kLongestName = 200;
constexpr std::size_t kMostNameLines = 4;
// A text is taken as a names list while at most one record in this many looks like more than a
// name; those few are left out, the choice of layout left to the user.
constexpr std::size_t kMostMoreThanAName = 5;

bool IsSpace(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b <= 0x20 || b == 0x7F || b == 0xA0;
}

// '-', en dash, em dash (Windows-1251), '.', ':' and ';' as written between a code and its name.
bool IsSeparator(char c) {
    return c == '-' || c == '\x96' || c == '\x97' || c == '.' || c == ':' || c == ';';
}

bool IsOpeningQuote(char c) {
    return c == '"' || c == '\xAB';
}

struct Start {
    std::string code;
    std::optional<char> checkDigit;
    std::string rest; // the name's part on this line, as written
};

// "21241 5 - птицеводство", "\"10000\": промышленность", "10000.промышленность".
std::optional<Start> NameStart(std::string_view t) {
    std::size_t i = 0;
    const auto skipSpace = [&] {
        while (i < t.size() && IsSpace(t[i]))
            ++i;
    };
    skipSpace();
    const bool quoted = i < t.size() && IsOpeningQuote(t[i]);
    if (quoted)
        ++i;
    const std::size_t codeStart = i;
    while (i < t.size() && IsDigit(t[i]))
        ++i;
    if (i - codeStart != 5)
        return std::nullopt;
    Start start{std::string(t.substr(codeStart, 5)), std::nullopt, {}};
    if (quoted) {
        if (i >= t.size() || (t[i] != '"' && t[i] != '\xBB'))
            return std::nullopt;
        ++i;
    }
    // Glued to a letter ("10000промышленность") is no code written before a name.
    if (i < t.size() && !IsSpace(t[i]) && !IsSeparator(t[i]) && !IsOpeningQuote(t[i]))
        return std::nullopt;
    bool separated = false;
    for (int pass = 0; pass < 2; ++pass) {
        skipSpace();
        if (i >= t.size())
            break;
        const bool endsHere = i + 1 >= t.size() || IsSpace(t[i + 1]) || IsSeparator(t[i + 1]);
        if (!start.checkDigit && IsDigit(t[i]) && endsHere) {
            start.checkDigit = t[i++];
        } else if (!separated && IsSeparator(t[i]) && (i + 1 >= t.size() || !IsDigit(t[i + 1]))) {
            separated = true;
            ++i;
        } else {
            break;
        }
    }
    skipSpace();
    start.rest = std::string(t.substr(i));
    while (!start.rest.empty() && IsSpace(start.rest.back()))
        start.rest.pop_back();
    return start;
}

// A TAB or two blanks inside the text: the column of a list beside the name.
bool ShowsColumns(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\t' || (IsSpace(text[i]) && i + 1 < text.size() && IsSpace(text[i + 1])))
            return true;
    return false;
}

// A line beginning with digits that make no code: a mistyped record, never a name going on.
std::string DigitsStart(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && (IsSpace(t[i]) || IsOpeningQuote(t[i])))
        ++i;
    const std::size_t start = i;
    while (i < t.size() && IsDigit(t[i]))
        ++i;
    return std::string(t.substr(start, i - start));
}

struct NameRecord {
    Start start;
    std::size_t line = 0;
    std::size_t lastLine = 0;
    std::size_t lines = 1;
    std::string text; // Windows-1251, pieces joined
    bool lossy = false;
};

struct Scan {
    std::vector<NameRecord> records;
    std::vector<ReadProblem> problems;
    bool columns = false; // some line shows a second column
};

Scan ScanLines(const std::vector<TextLine>& lines) {
    Scan scan;
    bool open = false; // the record above takes the lines that follow
    std::size_t strayFrom = 0, strayTo = 0;
    const auto closeStray = [&] {
        if (strayFrom == 0)
            return;
        scan.problems.push_back(
            {strayFrom, strayFrom == strayTo
                            ? Msg("line %1$s holds no code and follows a blank line, so it goes "
                                  "on with no name; not imported",
                                  strayFrom)
                            : Msg("lines %1$s-%2$s hold no code and follow a blank line, so they "
                                  "go on with no name; not imported",
                                  strayFrom, strayTo)});
        strayFrom = strayTo = 0;
    };
    for (const TextLine& line : lines) {
        const std::string& t = line.text;
        if (t.find_first_not_of(" \t\r\f\v\xA0") == std::string::npos) {
            open = false;
            continue;
        }
        if (auto start = NameStart(t)) {
            closeStray();
            scan.columns = scan.columns || ShowsColumns(start->rest);
            NameRecord record{std::move(*start), line.number, line.number, 1, {}, line.lossy};
            AppendPiece(record.text, CleanText(record.start.rest));
            scan.records.push_back(std::move(record));
            open = true;
            continue;
        }
        if (const std::string digits = DigitsStart(t); !digits.empty() && !scan.records.empty()) {
            closeStray();
            scan.problems.push_back(
                {line.number, Msg("\"%1$s\" begins the line but is no five-digit code; mend that "
                                  "line; not imported",
                                  digits)});
            open = false;
            continue;
        }
        if (scan.records.empty())
            continue; // a title above the list
        if (open) {
            NameRecord& record = scan.records.back();
            scan.columns = scan.columns || ShowsColumns(t);
            AppendPiece(record.text, CleanText(t));
            record.lastLine = line.number;
            ++record.lines;
            record.lossy = record.lossy || line.lossy;
            continue;
        }
        if (strayFrom == 0)
            strayFrom = line.number;
        strayTo = line.number;
    }
    closeStray();
    return scan;
}

bool SameIgnoringFirstCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           (a.empty() || (ToLower(a[0]) == ToLower(b[0]) && a.substr(1) == b.substr(1)));
}

// "\"промышленность\"" and «промышленность»: the quotes hold the name, they are no part of it.
std::string Unquoted(const std::string& text) {
    if (text.size() < 2)
        return text;
    const std::string inner = text.substr(1, text.size() - 2);
    if (text.front() == '"' && text.back() == '"' && inner.find('"') == std::string::npos)
        return inner;
    if (text.front() == '\xAB' && text.back() == '\xBB' &&
        inner.find_first_of("\xAB\xBB") == std::string::npos)
        return inner;
    return text;
}

} // namespace

namespace {

// Why the record's text is too big for a name, or empty: far longer than a name, or over more
// lines than one takes. Only this shows a list run into it by itself.
std::string Oversized(const NameRecord& r) {
    if (r.text.size() > kLongestName)
        return NMsg("its text of %1$s character is longer than any name of the classifier",
                    "its text of %1$s characters is longer than any name of the classifier",
                    r.text.size(), r.text.size());
    if (r.lines > kMostNameLines)
        return NMsg("its text runs over %1$s line, more than any name of the classifier",
                    "its text runs over %1$s lines, more than any name of the classifier", r.lines,
                    r.lines);
    return {};
}

// Why the record's text looks like more than a name, or empty: too big for one, or the name the
// tables hold with more after it (a list whose column was lost, or a fuller name).
std::string MoreThanAName(const NameRecord& r, const ReadOptions& options) {
    if (std::string why = Oversized(r); !why.empty())
        return why;
    const auto known = options.knownNames.find(r.start.code);
    if (known != options.knownNames.end() && r.text.size() > known->second.size() &&
        r.text[known->second.size()] == ' ' &&
        SameIgnoringFirstCase(r.text.substr(0, known->second.size()), known->second))
        return Msg("its text goes on past the name the names table holds (\"%1$s\")",
                   Cp1251ToUtf8(known->second));
    return {};
}

} // namespace

bool ShowsSecondColumn(const std::vector<TextLine>& lines) {
    return ScanLines(lines).columns;
}

bool LooksLikeNamesList(const std::vector<TextLine>& lines) {
    const Scan scan = ScanLines(lines);
    if (scan.records.empty() || scan.columns)
        return false;
    // A published table copied with single blanks has lists run into its lines, and they show
    // as texts longer, or over more lines, than any name. A text that only goes on past a name
    // the tables know is no such sign: a fuller name does that too, and taken for a table the
    // file would have that name's tail stored as a list. Such lines are left out of the names
    // list instead, however many.
    const auto more = static_cast<std::size_t>(
        std::count_if(scan.records.begin(), scan.records.end(),
                      [](const NameRecord& r) { return !Oversized(r).empty(); }));
    return more * kMostMoreThanAName <= scan.records.size();
}

void ReadNamesList(const std::vector<TextLine>& lines, const ReadOptions& options,
                   ReadResult& result) {
    Scan scan = ScanLines(lines);
    if (scan.records.empty())
        throw ReadError(Msg("no grouping found: no line begins with a five-digit code"));
    result.problems = std::move(scan.problems);
    std::map<std::string, std::size_t> seen;
    StoredBound bound(options);
    for (std::size_t k = 0; k < scan.records.size(); ++k) {
        const NameRecord& r = scan.records[k];
        const std::string& code = r.start.code;
        const auto problem = [&](const std::string& message) {
            result.problems.push_back({r.line, Msg("%1$s: %2$s; not imported", code, message)});
        };
        if (r.lossy) {
            problem(
                Msg("a character with no Windows-1251 form (or the byte 0x98, which has none)"));
            continue;
        }
        if (r.start.checkDigit && *r.start.checkDigit != CheckDigit(code)) {
            problem(Msg("check digit %1$s does not match the code (expected %2$s)",
                        std::string(1, *r.start.checkDigit), std::string(1, CheckDigit(code))));
            continue;
        }
        const auto [first, fresh] = seen.emplace(code, r.line);
        if (!fresh) {
            problem(Msg("already at line %1$s", first->second));
            continue;
        }
        // Chosen by its look, the names list leaves out what may be a name and a list run
        // together; named by the user, it takes every text as a name.
        if (options.layout == Layout::Auto && options.format != Format::NamesList)
            if (const std::string why = MoreThanAName(r, options); !why.empty()) {
                problem(Msg("%1$s, as if a list of enterprises ran into it; if it is all the "
                            "name, import with --layout=names, and if the file is the published "
                            "table with its columns run together, with --layout=table",
                            why));
                continue;
            }
        const std::string name = LowerFirstWord(CleanText(Unquoted(r.text)));
        if (name.empty()) {
            problem(Msg("no name"));
            continue;
        }
        if (k + 1 == scan.records.size() && LooksCutOff(name)) {
            problem(Msg("incomplete: cut off at the end of the text (line %1$s)", r.lastLine));
            continue;
        }
        ReadRecord record{code, name, {}, r.line};
        bound.Take(record);
        result.records.push_back(std::move(record));
    }
    // Problems in line order, as the other readers give them.
    std::stable_sort(result.problems.begin(), result.problems.end(),
                     [](const ReadProblem& a, const ReadProblem& b) { return a.line < b.line; });
}

} // namespace okonh::readers::detail
