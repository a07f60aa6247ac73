// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/KeyReader.h"

#include "okonh/Encoding.h"
#include "okonh/Messages.h"
#include "okonh/Text.h"

#include <algorithm>
#include <map>

namespace okonh {
namespace {

using readers::TableRow;

// Turns key files, which pair OKONH codes with OKVED codes or list OKVED codes with their names,
// into one KeyTable. ReadKeyContent lets the classifier reader fill a Collector with rows, then
// KeyParser reads them as single lines or as columns and gathers pairs, names, editions named in
// headings, and problems by line. ImportKeyFiles does this for a list of files, settles an edition
// for each, and builds the table only when no file has an error. Bad rows become problems and
// reading goes on, while a file that yields nothing usable ends in a ReadError. Cell text is
// handled as Windows-1251 bytes and turned into UTF-8 when quoted in messages.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// 0xA0 is the no-break space of Windows-1251. The cast is needed because a signed char holding
// that byte is negative and would never equal 0xA0.
bool IsSpace(char c) {
    return IsBlank(c) || static_cast<unsigned char>(c) == 0xA0;
}

// Trimmed, every run of blanks one blank.
std::string Clean(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (IsSpace(c)) {
            // A blank is written only after a non-blank, which drops leading blanks and folds
            // runs; at most one trailing blank is then left to remove.
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

bool HasLetter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return IsLetter(c); });
}

// An OKONH code: five digits, never beginning with 0 (an undotted OKVED code may).
bool IsOkonh(std::string_view cell) {
    return cell.size() == 5 && AllDigits(cell) && cell[0] != '0';
}

bool IsCodeSeparator(char c) {
    return c == ',' || c == ';' || c == '/' || c == '\n';
}

// Separators and blanks count too, so one region can span a list such as "01.11, 01.12".
bool IsCodeChar(char c) {
    return IsDigit(c) || c == '.' || IsSpace(c) || IsCodeSeparator(c);
}

// The codes of an OKVED cell, as written: split at commas, semicolons, slashes, line breaks
// and blanks, but a blank beside a dot keeps the code whole ("01. 24", "01 .24").
std::vector<std::string> CodeTokens(std::string_view text) {
    std::vector<std::string> tokens;
    std::string current;
    // A blank is only remembered here; the character after it decides whether the code ends or
    // goes on.
    bool gap = false;
    const auto flush = [&] {
        if (!current.empty())
            tokens.push_back(current);
        current.clear();
        gap = false;
    };
    for (const char c : text) {
        if (IsCodeSeparator(c)) {
            flush();
        } else if (IsSpace(c)) {
            // A blank before the first character of a code sets no gap, so a set gap means that
            // `current` is not empty and its back() may be read.
            gap = !current.empty();
        } else {
            // With "01.11 01.12" the gap stands between "1" and "0", so the first code is flushed.
            // With "01. 24" the code so far ends in a dot, and with "01 .24" the next character is
            // one, so both stay whole as "01.24".
            if (gap && current.back() != '.' && c != '.')
                flush();
            gap = false;
            current += c;
        }
    }
    // The last code has no separator after it to push it out.
    flush();
    return tokens;
}

// The length of the run of code characters `text` opens with, backed off to the last code's
// end so that a name after it keeps its first character.
std::size_t CodeRegion(std::string_view text) {
    std::size_t end = 0;
    while (end < text.size() && IsCodeChar(text[end]))
        ++end;
    // "01.24 1-я группа": a digit run cut by a letter belongs to the name.
    if (end < text.size())
        while (end > 0 && !IsSpace(text[end - 1]) && !IsCodeSeparator(text[end - 1]))
            --end;
    return end;
}

std::string Lower(std::string_view cp1251) {
    std::string out(cp1251);
    for (char& c : out)
        c = ToLower(c);
    return out;
}

// The cells are Windows-1251 and the literals here UTF-8, so the word is converted before the
// search. It must be given in lower case, since only the cell is lowered.
bool Says(const std::string& lowered, const char* utf8word) {
    return lowered.find(Utf8ToCp1251(utf8word)) != std::string::npos;
}

std::string Quoted(const std::string& cp1251) {
    constexpr std::size_t kMost = 40;
    // The cut is made before conversion, while one byte is one character, so it cannot split a
    // UTF-8 sequence.
    const std::string cut = cp1251.size() <= kMost ? cp1251 : cp1251.substr(0, kMost) + "...";
    return "\"" + Cp1251ToUtf8(cut) + "\"";
}

const char* const kShape = OKONH_N_("two digits, then .d, .dd, .dd.d or .dd.dd");

// Receives the tables that the reader finds and tells it which cells count as codes. It only
// gathers rows; their meaning is worked out later by KeyParser.
class Collector : public readers::TableSink {
public:
    bool IsKeyCell(std::string_view cell) const override {
        const std::string clean = Clean(cell);
        // The two tests are both needed: five undotted digits pass as OKONH, and anything else
        // must open with a digit and normalise as an OKVED code.
        return IsOkonh(clean) ||
               (!clean.empty() && IsDigit(clean[0]) && !NormalOkved(clean).empty());
    }
    void Take(readers::Format format, const std::vector<TableRow>& rows,
              const std::vector<std::string>& header) override {
        // A workbook hands over each sheet that holds codes: their rows are read as one table.
        m_format = format;
        m_rows.insert(m_rows.end(), rows.begin(), rows.end());
        // The first header that is not empty is kept, so a later sheet's header does not replace
        // it; the columns are then chosen once for the joined rows.
        if (m_header.empty())
            m_header = header;
        m_taken = true;
    }

    // Tells a reader that never handed over a table from one that handed over a table without
    // rows.
    bool m_taken = false;
    readers::Format m_format = readers::Format::Auto;
    std::vector<TableRow> m_rows;
    std::vector<std::string> m_header;
};

// Zero-based column positions; kNone marks a column that was not found.
struct Columns {
    std::size_t okonh = kNone;
    std::size_t okved = kNone;
    std::size_t name = kNone;
};

// Columns named by a header row: «Код ОКОНХ», «Код ОКВЭД», «Наименование ОКВЭД»...
bool HeaderColumns(const std::vector<std::string>& cells, Columns& c) {
    // Found columns are gathered apart and copied to `c` only on success, so a row that fails
    // leaves the caller's value untouched.
    Columns found;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string h = Lower(Clean(cells[i]));
        const bool name = Says(h, "наимен") || Says(h, "назван");
        // A cell that mentions both classifiers is taken for the OKONH column first. A title such
        // as «ОКОНХ - ОКВЭД» in a single cell therefore fills only one of the two and does not
        // pass for a header row.
        if (Says(h, "оконх") && !name && found.okonh == kNone)
            found.okonh = i;
        else if (Says(h, "оквэд") && !name && found.okved == kNone)
            found.okved = i;
        else if (Says(h, "оквэд") && name)
            found.name = i;
    }
    // Both code columns must be named, so a header of a plain list of names is not accepted here
    // and its columns are found by counting instead.
    if (found.okonh == kNone || found.okved == kNone)
        return false;
    // «Наименование» alone after the OKVED column names its codes.
    if (found.name == kNone)
        for (std::size_t i = found.okved + 1; i < cells.size(); ++i) {
            const std::string h = Lower(Clean(cells[i]));
            // A name column that mentions ОКОНХ describes the other code and is passed over.
            if ((Says(h, "наимен") || Says(h, "назван")) && !Says(h, "оконх")) {
                found.name = i;
                break;
            }
        }
    c = found;
    return true;
}

// Reads one table into the KeyFileContent it was given, which must outlive it. The code maps build
// up over the rows, so one parser serves one table.
class KeyParser {
public:
    KeyParser(KeyFileContent& out) : m_out(out) {}

    void Parse(const std::vector<TableRow>& input, const std::vector<std::string>& header) {
        // A copy, because the cells are cleaned in place and the caller's rows are const.
        std::vector<TableRow> rows = input;
        std::size_t width = 0;
        for (auto& row : rows) {
            for (auto& cell : row.cells)
                cell = Clean(cell);
            // Blank cells at the end are dropped, so that a sheet with one filled column and empty
            // ones beside it is still read as lines. It also means a row's last cell is never
            // empty, which ParseLines relies on.
            while (!row.cells.empty() && row.cells.back().empty())
                row.cells.pop_back();
            width = std::max(width, row.cells.size());
        }
        for (const auto& h : header)
            Heading(h);
        if (width <= 1)
            ParseLines(rows);
        else
            ParseColumns(rows, header, width);
    }

private:
    // Editions are kept once each, so naming the same edition twice in the headings still counts
    // as one when ImportKeyFiles looks for a single answer.
    void Heading(const std::string& text) {
        for (const OkvedEdition e : EditionsNamedIn(text))
            if (std::find(m_out.headingNames.begin(), m_out.headingNames.end(), e) ==
                m_out.headingNames.end())
                m_out.headingNames.push_back(e);
    }

    void Problem(std::size_t line, std::string message) {
        m_out.problems.push_back({line, std::move(message)});
    }

    // The OKVED codes of a cell; bad ones are said and left out.
    std::vector<std::string> Codes(std::string_view text, std::size_t line,
                                   const std::string& okonh) {
        std::vector<std::string> codes;
        for (const auto& token : CodeTokens(text)) {
            // Codes are stored in their normal form, while the message quotes the token as it was
            // written.
            const std::string code = NormalOkved(token);
            if (code.empty())
                Problem(line, (okonh.empty() ? "" : okonh + ": ") +
                                  Msg("%1$s is not an OKVED code (%2$s); left out", Quoted(token),
                                      Msg(kShape)));
            else
                codes.push_back(code);
        }
        return codes;
    }

    // Makes one pair per code. A name is attached only when exactly one code is left after Codes
    // has dropped the bad ones; beside two or more it is reported, and the pairs are kept without
    // it.
    void AddPairs(const std::string& okonh, const std::vector<std::string>& codes,
                  const std::string& name, std::size_t line) {
        if (!name.empty() && codes.size() > 1)
            Problem(line, Msg("%1$s: one name beside %2$s OKVED codes cannot be told to one of "
                              "them; the name is left out",
                              okonh, codes.size()));
        for (const auto& code : codes) {
            KeyFileContent::Pair p{okonh, code, std::nullopt, line};
            if (!name.empty() && codes.size() == 1)
                p.name = name;
            m_out.pairs.push_back(std::move(p));
        }
        // Adds up over rows, so an OKONH code alone on its row is not reported if a row below
        // supplies its codes.
        m_seenOkonh[okonh] += codes.size();
    }

    // Must run after the last row, since codes for an OKONH code may still follow on later lines.
    // Each such code is reported once, at the line where it first stood.
    void NoPairsFor() {
        for (const auto& [code, line] : m_firstLine)
            if (m_seenOkonh[code] == 0)
                Problem(line, Msg("%1$s: no OKVED code beside it", code));
    }

    void ParseLines(const std::vector<TableRow>& rows) {
        // A key when a line opens with an OKONH code and a code after it; else a list of names.
        bool key = false;
        // One matching line settles the reading of the whole file. "11210 01.11" has a code region
        // after the blank and makes it a key; "11210 Название" has none, since its region is 0
        // long.
        for (const auto& row : rows) {
            if (row.cells.empty())
                continue;
            const std::string& t = row.cells[0];
            const auto blank = t.find(' ');
            if (blank != std::string::npos && IsOkonh(t.substr(0, blank)) &&
                CodeRegion(std::string_view(t).substr(blank + 1)) > 0) {
                key = true;
                break;
            }
        }
        std::string current;
        bool begun = false;
        for (const auto& row : rows) {
            if (!row.fault.empty()) {
                Problem(row.line, row.fault);
                continue;
            }
            if (row.cells.empty())
                continue;
            const std::string& t = row.cells[0];
            // t[0] exists because Parse removed empty cells at the end, and a row here has at most
            // one cell.
            if (!IsDigit(t[0])) {
                // A title before the pairs, or a heading between their groups.
                if (!begun)
                    Heading(t);
                // A heading closes the group: codes below it need an OKONH code of their own and
                // do not join the one above.
                current.clear();
                continue;
            }
            // From the first line that opens with a digit, later headings no longer name editions.
            begun = true;
            if (row.lossy)
                Problem(row.line,
                        Msg("a character has no Windows-1251 form; the line is left out"));
            if (row.lossy)
                continue;
            // Stays the whole line when it opens with no OKONH code, so "01.12" under "11210
            // 01.11" becomes a second pair of 11210.
            std::string_view rest = t;
            if (key) {
                const auto blank = t.find(' ');
                const std::string first = t.substr(0, blank);
                if (IsOkonh(first)) {
                    current = first;
                    m_firstLine.emplace(current, row.line);
                    // The case without a blank is kept apart because npos + 1 wraps to 0, and the
                    // OKONH code itself would then be read as the OKVED part.
                    rest = blank == std::string::npos ? std::string_view()
                                                      : std::string_view(t).substr(blank + 1);
                } else if (current.empty()) {
                    Problem(row.line, Msg("%1$s: no OKONH code before it; left out", Quoted(t)));
                    continue;
                }
                const std::size_t region = CodeRegion(rest);
                // An OKONH code alone on its line arrives here with no codes and no name. It adds
                // no pair but is counted, and NoPairsFor decides about it at the end.
                AddPairs(current, Codes(rest.substr(0, region), row.line, current),
                         Clean(rest.substr(region)), row.line);
            } else if (IsOkonh(t.substr(0, t.find(' ')))) {
                // Five undotted digits after no OKONH code are taken for one, not for OKVED.
                Problem(row.line, Msg("%1$s: an OKONH code with no OKVED code beside it; an OKVED "
                                      "code of five digits is written with its dots; left out",
                                      Quoted(t)));
            } else {
                const std::size_t region = CodeRegion(rest);
                const auto codes = Codes(rest.substr(0, region), row.line, "");
                const std::string name = Clean(rest.substr(region));
                // A bad code is also reported by Codes, so one line can give two problems.
                if (codes.size() != 1 || name.empty())
                    Problem(row.line,
                            Msg("%1$s: not an OKVED code and its name; left out", Quoted(t)));
                else
                    m_out.names.push_back({codes[0], name, row.line});
            }
        }
        // Reports nothing for a list of names, since OKONH codes are recorded only in a key.
        NoPairsFor();
    }

    void ParseColumns(const std::vector<TableRow>& rows, const std::vector<std::string>& header,
                      std::size_t width) {
        Columns c;
        std::size_t headerRow = kNone;
        // The reader's own header goes first, and rows are searched only if it names no columns.
        // headerRow then stays kNone when the header sufficed, and no row is skipped for it.
        if (!HeaderColumns(header, c)) {
            for (std::size_t r = 0; r < rows.size() && headerRow == kNone; ++r)
                if (HeaderColumns(rows[r].cells, c))
                    headerRow = r;
        }
        const auto cell = [](const TableRow& row, std::size_t column) -> const std::string& {
            // Static, because the lambda returns a reference that must stay valid after it ends.
            // Asking for column kNone also gives this empty cell, which the row loop uses for a
            // missing column.
            static const std::string empty;
            return column < row.cells.size() ? row.cells[column] : empty;
        };
        // Votes per column, used where no header named the columns. No row is longer than `width`,
        // so the indexes stay in range.
        std::vector<std::size_t> okonh(width), okved(width), letters(width);
        for (const auto& row : rows)
            for (std::size_t i = 0; i < row.cells.size(); ++i) {
                const std::string& s = row.cells[i];
                okonh[i] += IsOkonh(s) ? 1 : 0;
                // Five undotted digits are kept out of the OKVED count, or an OKONH column could
                // win as the OKVED one. A list like "01.11, 01.12" counts as one cell, and a
                // single bad token spoils it.
                bool allCodes = !s.empty() && IsDigit(s[0]) && !IsOkonh(s);
                for (const auto& t : allCodes ? CodeTokens(s) : std::vector<std::string>())
                    allCodes = allCodes && !NormalOkved(t).empty();
                okved[i] += allCodes ? 1 : 0;
                letters[i] += HasLetter(s) ? 1 : 0;
            }
        // The column with the highest count at or after `from`. The strict comparison keeps the
        // leftmost on a tie, so counts of 0, 3, 3 give column 1; a column with no hits is never
        // chosen.
        const auto best = [&](const std::vector<std::size_t>& counts, std::size_t from,
                              std::size_t skip) {
            std::size_t at = kNone;
            for (std::size_t i = from; i < width; ++i)
                if (i != skip && counts[i] > 0 && (at == kNone || counts[i] > counts[at]))
                    at = i;
            return at;
        };
        // HeaderColumns sets both code columns or neither, so an unset OKONH column here means
        // that no header was found.
        if (c.okonh == kNone) {
            c.okonh = best(okonh, 0, kNone);
            if (c.okonh != kNone) {
                // The OKVED codes stand after the OKONH code, or before it.
                c.okved = best(okved, c.okonh + 1, kNone);
                if (c.okved == kNone)
                    c.okved = best(okved, 0, c.okonh);
            } else {
                // Without an OKONH column the table is read as a list of OKVED codes and names.
                c.okved = best(okved, 0, kNone);
            }
            // The first column to the right of the codes that has a letter in some row, passing
            // over the OKONH column.
            if (c.okved != kNone)
                for (std::size_t i = c.okved + 1; i < width && c.name == kNone; ++i)
                    if (letters[i] > 0 && i != c.okonh)
                        c.name = i;
        }
        if (c.okved == kNone)
            throw readers::ReadError(Msg("no column of OKVED codes found"));
        const bool key = c.okonh != kNone;
        std::string current;
        bool begun = false;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const TableRow& row = rows[r];
            // The header row may name the edition, so its cells are read as headings before it is
            // skipped. Setting `begun` stops rows below it from being searched for editions.
            if (r == headerRow) {
                for (const auto& h : row.cells)
                    Heading(h);
                begun = true;
                continue;
            }
            if (!row.fault.empty()) {
                Problem(row.line, row.fault);
                continue;
            }
            const std::string& codes = cell(row, c.okved);
            const std::string& name = c.name == kNone ? cell(row, kNone) : cell(row, c.name);
            const std::string& first = key ? cell(row, c.okonh) : cell(row, kNone);
            const bool hasCodes = !codes.empty() && IsDigit(codes[0]);
            // A row with an OKONH code but no OKVED code is let through, because it opens a group
            // whose codes may stand on the rows below.
            if (!hasCodes && (!key || !IsOkonh(first))) {
                // A title or a heading row: no code where the codes stand.
                if (!begun)
                    for (const auto& h : row.cells)
                        Heading(h);
                // Before the first code row such text is taken for part of a title and is not
                // reported.
                if (!codes.empty() && begun)
                    Problem(row.line, Msg("%1$s is not an OKVED code (%2$s); left out",
                                          Quoted(codes), Msg(kShape)));
                // Text in the OKONH column closes the group; a row where that cell is empty leaves
                // it open.
                if (key && !first.empty())
                    current.clear();
                continue;
            }
            begun = true;
            if (row.lossy) {
                Problem(row.line, Msg("a character has no Windows-1251 form; the row is left out"));
                continue;
            }
            if (!key) {
                // Checked before Codes, so that the message can say how the five digits were read.
                if (IsOkonh(codes)) {
                    Problem(row.line, Msg("%1$s: five undotted digits read as an OKONH code, with "
                                          "no OKVED code; left out",
                                          Quoted(codes)));
                    continue;
                }
                const auto found = Codes(codes, row.line, "");
                if (found.size() != 1 || name.empty())
                    Problem(row.line,
                            Msg("%1$s: not one OKVED code with its name; left out", Quoted(codes)));
                else
                    m_out.names.push_back({found[0], name, row.line});
                continue;
            }
            if (IsOkonh(first)) {
                // An empty OKONH cell on a later row takes this code: rows "11210 | 01.11" and
                // "empty | 01.12" give two pairs for 11210.
                current = first;
                m_firstLine.emplace(current, row.line);
            } else if (!first.empty()) {
                Problem(row.line,
                        Msg("%1$s is not an OKONH code; the row is left out", Quoted(first)));
                // The rows below a rejected code must not fall to the OKONH code that stood above
                // it.
                current.clear();
                continue;
            } else if (current.empty()) {
                Problem(row.line, Msg("no OKONH code on this row or above it; left out"));
                continue;
            }
            AddPairs(current, Codes(codes, row.line, current), name, row.line);
        }
        NoPairsFor();
    }

    KeyFileContent& m_out;
    // The line where each OKONH code first stood; emplace leaves that line in place when the code
    // comes again.
    std::map<std::string, std::size_t> m_firstLine;
    // How many OKVED codes were accepted for each OKONH code, over all its rows.
    std::map<std::string, std::size_t> m_seenOkonh;
};

} // namespace

// Throws ReadError when the reader hands over no table or when neither a pair nor a name comes out
// of it. Problems with single rows are returned in the content instead.
KeyFileContent ReadKeyContent(std::string_view bytes, const readers::ReadOptions& options) {
    Collector collector;
    // The options are copied to put the local collector in as the sink; the caller's options stay
    // as they were.
    readers::ReadOptions read = options;
    read.sink = &collector;
    const readers::ReadResult result = readers::ReadClassifier(bytes, read);
    KeyFileContent content;
    content.format = result.format;
    content.encoding = result.encoding;
    content.encodingName = result.encodingName;
    if (!collector.m_taken)
        throw readers::ReadError(Msg("no table of codes found"));
    KeyParser(content).Parse(collector.m_rows, collector.m_header);
    // Needed because NoPairsFor adds its problems after the rows are done, in the order of the
    // codes and not of the lines.
    std::sort(content.problems.begin(), content.problems.end(),
              [](const auto& a, const auto& b) { return a.line < b.line; });
    if (content.pairs.empty() && content.names.empty())
        throw readers::ReadError(Msg("no pair of an OKONH and an OKVED code, and no OKVED code "
                                     "with its name, was found"));
    return content;
}

// Does a full trial read with default options. Pairs must outnumber problems, so 5 pairs and 5
// problems are not enough; a list of names has no pairs and is recognised only by an edition in
// its heading.
bool LooksLikeKey(std::string_view bytes) {
    try {
        const KeyFileContent content = ReadKeyContent(bytes, {});
        // A classifier's table holds no OKVED codes: its rows open with five-digit codes and
        // go on with names. A key's rows pair codes, or its heading names the edition.
        return content.pairs.size() > content.problems.size() || !content.headingNames.empty();
    } catch (const readers::ReadError&) {
        return false;
    }
}

bool LooksLikeKeyFile(const std::string& path) {
    try {
        // Reading the file can itself throw, outside the handler in LooksLikeKey, so an unreadable
        // file also answers false here.
        return LooksLikeKey(readers::ReadRegularFile(path));
    } catch (const readers::ReadError&) {
        return false;
    }
}

// Works in three steps: read the files, settle their editions, then build the table. An error in
// one file refuses the whole run, but the other files are still read, so that the caller gets
// their errors together.
KeyImportRun ImportKeyFiles(const std::vector<std::string>& files,
                            const std::optional<OkvedEdition>& edition,
                            const readers::ReadOptions& options, const std::string& date) {
    KeyImportRun run;
    // Pairs a content with its index in run.files. A file that could not be read has an entry
    // there but none here, so the positions in the two lists can differ.
    std::vector<std::pair<std::size_t, KeyFileContent>> contents;
    for (const auto& path : files) {
        KeyFileRead file{path, "", "", 0, 0, std::nullopt, ""};
        try {
            KeyFileContent content = ReadKeyContent(readers::ReadRegularFile(path), options);
            file.format = readers::FormatName(content.format);
            if (content.format == readers::Format::PublishedText)
                file.format = "text";
            file.encoding = content.encodingName;
            file.pairs = content.pairs.size();
            file.names = content.names.size();
            // Names beside pairs are counted along with those of the plain list.
            for (const auto& p : content.pairs)
                file.names += p.name ? 1 : 0;
            // An edition given by the caller overrides the headings, even where they name several.
            if (edition)
                file.edition = edition;
            else if (content.headingNames.size() == 1)
                file.edition = content.headingNames.front();
            else if (content.headingNames.size() > 1)
                file.error = Msg("%1$s: its heading names more than one edition of OKVED; say "
                                 "which the codes belong to with --edition=2001, 2007 or 2014",
                                 path);
            // Must come before the push_back below, since the present size is the index this file
            // is about to get.
            contents.emplace_back(run.files.size(), std::move(content));
        } catch (const readers::ReadError& e) {
            file.error = path + ": " + e.what();
        }
        run.files.push_back(std::move(file));
    }
    // A list of names without an edition of its own takes that of the pairs beside it.
    std::vector<OkvedEdition> pairEditions;
    // Editions of the files with pairs, each once. Files still without an edition are left out, so
    // nothing is inferred from them.
    for (const auto& [index, content] : contents)
        if (!content.pairs.empty() && run.files[index].edition &&
            std::find(pairEditions.begin(), pairEditions.end(), *run.files[index].edition) ==
                pairEditions.end())
            pairEditions.push_back(*run.files[index].edition);
    for (const auto& [index, content] : contents) {
        KeyFileRead& file = run.files[index];
        if (file.edition || !file.error.empty())
            continue;
        // A list of names beside pairs of 2001 takes 2001; beside pairs of both 2001 and 2007 it
        // stays undecided and is an error. A file that has pairs never borrows an edition.
        if (content.pairs.empty() && pairEditions.size() == 1)
            file.edition = pairEditions.front();
        else
            file.error = Msg("%1$s: the edition of OKVED its codes belong to is not named in its "
                             "heading; say it with --edition=2001 (ОК 029-2001), 2007 (ОК "
                             "029-2007) or 2014 (ОК 029-2014)",
                             file.path);
    }
    for (const auto& f : run.files)
        run.refused = run.refused || !f.error.empty();
    // Past this point every file has a content and an edition, which the *file.edition below
    // depends on.
    if (run.refused)
        return run;

    std::vector<ImportCitation> citations;
    std::vector<KeyPair> pairs;
    // One name per edition and OKVED code, with the place it came from, so that the same code may
    // have different names in different editions.
    std::map<std::pair<OkvedEdition, std::string>, std::pair<KeyName, std::string>> names;
    const auto addName = [&](OkvedEdition e, const std::string& okved, const std::string& name,
                             std::size_t citation, const std::string& where) {
        auto [it, fresh] = names.try_emplace({e, okved}, KeyName{e, okved, name, citation}, where);
        // The same name given again changes nothing and keeps its first citation. A different one
        // replaces it, and the report is filed under the earlier place before that place is
        // overwritten.
        if (!fresh && it->second.first.name != name) {
            run.leftOut.push_back(
                {it->second.second, 0,
                 Msg("%1$s: named again at %2$s; the later name is taken", okved, where)});
            it->second = {KeyName{e, okved, name, citation}, where};
        }
    };
    for (const auto& [index, content] : contents) {
        const KeyFileRead& file = run.files[index];
        // Taken before the push_back, so it is the index of the citation added next; pairs and
        // names refer to their file by it.
        const std::size_t citation = citations.size();
        citations.push_back({CitedFileName(file.path), date});
        for (const auto& p : content.problems)
            run.leftOut.push_back({file.path, static_cast<int>(p.line), p.message});
        for (const auto& p : content.pairs) {
            pairs.push_back({p.okonh, p.okved, *file.edition, citation});
            if (p.name)
                addName(*file.edition, p.okved, *p.name, citation,
                        CitedFileName(file.path) + ":" + std::to_string(p.line));
        }
        // Comes after the names of the pairs, so within a file the plain list has the last word,
        // and a later file overrides an earlier one.
        for (const auto& n : content.names)
            addName(*file.edition, n.okved, n.name, citation,
                    CitedFileName(file.path) + ":" + std::to_string(n.line));
    }
    std::vector<KeyName> nameList;
    nameList.reserve(names.size());
    // Only the names go on; the places served the messages about repeated names.
    for (auto& [key, value] : names)
        nameList.push_back(std::move(value.first));
    run.key = KeyTable(std::move(citations), std::move(pairs), std::move(nameList));
    return run;
}

} // namespace okonh
