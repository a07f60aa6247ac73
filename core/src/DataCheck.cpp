// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/DataCheck.h"

#include "okonh/Encoding.h"
#include "okonh/Messages.h"
#include "okonh/RegularFile.h"
#include "okonh/Text.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

namespace okonh {
namespace {

// Parses the hand-written UTF-8 data files (sources, record tables and introduction) and checks
// them, gathering every problem as a file, line and message instead of stopping at the first. The
// parsers judge only the shape of a line: they report and skip a bad one and return the rest, so a
// caller must look at the error list as well as the result. The Check functions then judge the
// contents and the links between files, for which the sources have to be parsed first. Line
// numbers travel with the parsed items so that later checks can still point at the file.
bool IsComment(std::string_view line) {
    return line.empty() || line.front() == '#';
}

// Any other character resets the run, so "1234 5" passes while "123456" does not.
bool HasFiveDigitRun(std::string_view text) {
    int run = 0;
    for (const char c : text) {
        run = IsDigit(c) ? run + 1 : 0;
        if (run >= 5)
            return true;
    }
    return false;
}

// Counts characters by skipping continuation bytes, those of the form 10xxxxxx: a Cyrillic letter
// followed by a digit is three bytes but counts as 2.
std::size_t Utf8Length(std::string_view s) {
    std::size_t n = 0;
    for (const char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

// A control character shows as nothing or as garbage in the windows; a TAB or a line break
// would also break the record.
bool HasControlCharacter(std::string_view text) {
    for (const char c : text)
        if (IsControl(c))
            return true;
    return false;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// An editor's byte-order mark would otherwise become part of the first code or source word.
std::string_view WithoutByteOrderMark(std::string_view content, const std::string& file,
                                      std::vector<DataError>& errors) {
    if (content.substr(0, kByteOrderMark.size()) != kByteOrderMark)
        return content;
    // The mark is reported but parsing goes on without it, so the same run can still show the
    // file's other errors. It holds no line break, so line numbers are unaffected.
    errors.push_back(
        {file, 1, Msg("the file begins with a byte-order mark: save it as UTF-8 without one")});
    return content.substr(kByteOrderMark.size());
}

// Keys are written by hand in three files: plain lower-case ASCII keeps them easy to type
// and to grep.
bool ValidKey(std::string_view key) {
    if (key.empty())
        return false;
    for (const char c : key)
        if (!((c >= 'a' && c <= 'z') || IsDigit(c) || c == '-'))
            return false;
    return true;
}

// Gives one field more than there are TABs, empty ones included: "a", TAB, TAB, "b" makes three
// fields, and an empty line makes one empty field. The callers' field counts rely on this.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const auto tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

void CheckSourceKey(std::string_view key, const std::vector<Source>& sources,
                    const std::string& file, int line, std::vector<DataError>& errors) {
    if (!FindSource(sources, key))
        errors.push_back(
            {file, line, Msg("unknown source \"%1$s\" (not defined in sources.tsv)", key)});
}

} // namespace

// Accepts LF, CR and CR LF as line ends. Empty lines inside the content are kept, so index + 1 is
// the line number in the file; a break at the very end adds no empty line. The lines are views
// into the content.
std::vector<std::string_view> SplitLines(std::string_view content) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < content.size(); ++i) {
        if (content[i] == '\n' || content[i] == '\r') {
            lines.push_back(content.substr(start, i - start));
            // CR LF is one break; counting it as two would insert an empty line and shift every
            // later line number.
            if (content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < content.size())
        lines.push_back(content.substr(start));
    return lines;
}

// Stops at the first file that cannot be read, with its path put before the reason. The strings of
// the files before it are already filled by then.
bool ReadDataFiles(const std::vector<std::pair<std::string, std::string*>>& files,
                   std::string& error) {
    for (const auto& [path, content] : files) {
        if (!ReadRegularFile(path, kMaxDataFileBytes, *content, error)) {
            error = path + ": " + error;
            return false;
        }
    }
    return true;
}

std::string FormatError(const DataError& error) {
    return error.file + ":" + std::to_string(error.line) + ": " + error.message;
}

std::vector<Source> ParseSources(std::string_view content, const std::string& file,
                                 std::vector<DataError>& errors) {
    std::vector<Source> sources;
    const auto lines = SplitLines(WithoutByteOrderMark(content, file, errors));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int lineNo = static_cast<int>(i + 1);
        if (IsComment(lines[i]))
            continue;
        const auto f = Fields(lines[i]);
        // The sixth field, on re-typesetting, may be left out; it is then stored as an empty
        // string, which CheckSources accepts.
        if (f.size() < 5 || f.size() > 6) {
            errors.push_back({file, lineNo,
                              Msg("expected key, kind, title, date, where it was read and, if "
                                  "any, the re-typesetting done, separated by TAB")});
            continue;
        }
        const auto kind = ParseSourceKind(f[1]);
        if (!kind) {
            errors.push_back({file, lineNo,
                              Msg("unknown kind \"%1$s\" (classifier, official, third-party or "
                                  "unverified)",
                                  f[1])});
            continue;
        }
        sources.push_back({std::string(f[0]), *kind, std::string(f[2]), std::string(f[3]),
                           std::string(f[4]), f.size() > 5 ? std::string(f[5]) : std::string(),
                           lineNo});
    }
    return sources;
}

// With duplicate keys the first source wins. The pointer is into the caller's vector and lasts
// only until that vector is changed or destroyed.
const Source* FindSource(const std::vector<Source>& sources, std::string_view key) {
    for (const auto& s : sources)
        if (s.key == key)
            return &s;
    return nullptr;
}

void CheckSources(const std::vector<Source>& sources, const std::string& file,
                  std::vector<DataError>& errors) {
    std::map<std::string, int> seen;
    for (const auto& s : sources) {
        const auto fail = [&](const std::string& message) {
            errors.push_back({file, s.line, message});
        };
        if (!ValidKey(s.key))
            fail(Msg("malformed key \"%1$s\" (lower-case letters, digits and hyphens)", s.key));
        // emplace leaves an existing entry alone, so a third use of a key is also reported against
        // the line of the first.
        const auto [it, fresh] = seen.emplace(s.key, s.line);
        if (!fresh)
            fail(Msg("duplicate key %1$s (first at line %2$s)", s.key, it->second));
        // The word parses as a kind, so ParseSources lets it through and it has to be refused
        // here.
        if (s.kind == SourceKind::Imported)
            fail(Msg("the kind imported is for records a user imports, not for shipped ones"));
        if (s.title.empty() || s.date.empty() || s.where.empty())
            fail(Msg("the title, the date (or \"undated\") and where it was read must be given"));
        // Each break ends the scan at the first bad field, so a source gets at most one error from
        // this loop.
        for (const std::string* text : {&s.title, &s.date, &s.where, &s.retypeset}) {
            if (HasControlCharacter(*text)) {
                fail(Msg("a field holds a control character"));
                break;
            }
            if (!HasCp1251Form(*text)) {
                fail(Msg("a field holds a character with no Windows-1251 form"));
                break;
            }
        }
    }
}

// Validates only the number of fields and the form of the source key. Code and text are taken as
// they stand, even empty, and are left to CheckTables.
std::vector<DataRecord> ParseTable(std::string_view content, const std::string& file,
                                   std::vector<DataError>& errors) {
    std::vector<DataRecord> records;
    const auto lines = SplitLines(WithoutByteOrderMark(content, file, errors));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int lineNo = static_cast<int>(i + 1);
        const std::string_view line = lines[i];
        if (IsComment(line))
            continue;
        const auto tab1 = line.find('\t');
        const auto tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos) {
            errors.push_back(
                {file, lineNo,
                 Msg("expected three fields: code, text and source, separated by TAB")});
            continue;
        }
        const std::string_view sourceKey = line.substr(tab2 + 1);
        // ValidKey would refuse a TAB too; testing for it first gives the message that names the
        // real cause.
        if (sourceKey.find('\t') != std::string_view::npos) {
            errors.push_back({file, lineNo,
                              Msg("more than three fields: the text holds a TAB, or a field "
                                  "follows the source")});
            continue;
        }
        if (!ValidKey(sourceKey)) {
            errors.push_back({file, lineNo,
                              Msg("malformed source key \"%1$s\" (lower-case letters, digits and "
                                  "hyphens)",
                                  sourceKey)});
            continue;
        }
        records.push_back({std::string(line.substr(0, tab1)),
                           std::string(line.substr(tab1 + 1, tab2 - tab1 - 1)),
                           std::string(sourceKey), lineNo});
    }
    return records;
}

std::vector<IntroLine> ParseIntroduction(std::string_view content, const std::string& file,
                                         std::vector<DataError>& errors) {
    std::vector<IntroLine> result;
    const auto lines = SplitLines(WithoutByteOrderMark(content, file, errors));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int lineNo = static_cast<int>(i + 1);
        const std::string_view line = lines[i];
        // Not IsComment: a blank line here is an error, since it has no TAB. An empty line of the
        // introduction is written as a source key and a TAB with nothing after it.
        if (!line.empty() && line.front() == '#')
            continue;
        const auto tab = line.find('\t');
        if (tab == std::string_view::npos || !ValidKey(line.substr(0, tab))) {
            errors.push_back({file, lineNo, Msg("expected a source key, a TAB and the text")});
            continue;
        }
        // Only the first TAB separates, so a second one straight after it stays in the text as its
        // opening TAB, which CheckIntroduction allows.
        result.push_back(
            {std::string(line.substr(tab + 1)), std::string(line.substr(0, tab)), lineNo});
    }
    return result;
}

namespace {

// For each record, the index of the first record of its code: duplicates told by one sort of
// the codes rather than a tree of them, which would cost a large import more than its codes.
std::vector<std::size_t> FirstOfCode(const std::vector<DataRecordView>& records) {
    // Each record starts as the first of its own code; only later duplicates are changed below.
    std::vector<std::size_t> first(records.size());
    std::iota(first.begin(), first.end(), std::size_t{0});
    std::vector<std::size_t> order = first;
    // Stability matters: equal codes stay in table order, so the earliest record leads its group.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return records[a].code < records[b].code;
    });
    // Each duplicate takes over the answer of its neighbour in the sorted order, which carries the
    // first index through the whole group. For the codes 20000, 10000, 20000 the order is 1, 0, 2,
    // and first[2] becomes 0.
    for (std::size_t i = 1; i < order.size(); ++i)
        if (records[order[i]].code == records[order[i - 1]].code)
            first[order[i]] = first[order[i - 1]];
    return first;
}

} // namespace

// Hands owned records to the overload below. The temporary views live until that call returns, and
// it keeps nothing of them but the messages added to errors.
void CheckTables(const std::vector<DataRecord>& names, const std::string& namesFile,
                 const std::vector<DataRecord>& enterprises, const std::string& enterprisesFile,
                 const std::vector<Source>& sources, std::vector<DataError>& errors) {
    const auto views = [](const std::vector<DataRecord>& records) {
        std::vector<DataRecordView> out;
        out.reserve(records.size());
        for (const auto& r : records)
            out.push_back({r.code, r.text, r.source, r.line});
        return out;
    };
    CheckTables(views(names), namesFile, views(enterprises), enterprisesFile, sources, errors);
}

void CheckTables(const std::vector<DataRecordView>& names, const std::string& namesFile,
                 const std::vector<DataRecordView>& enterprises, const std::string& enterprisesFile,
                 const std::vector<Source>& sources, std::vector<DataError>& errors) {
    // Collected before any record is checked, so a top-level record may stand anywhere in the
    // names table. The enterprises are held to the same set.
    std::set<char> topLevel;
    for (const auto& r : names)
        if (r.code.size() == 5 && r.code.substr(1) == "0000")
            topLevel.insert(r.code[0]);

    // `first`: the index in its table of the first record of its code.
    const auto checkOne = [&](const DataRecordView& r, std::size_t first,
                              const std::vector<DataRecordView>& table, const std::string& file) {
        const auto fail = [&](const std::string& message) {
            errors.push_back({file, r.line, message});
        };
        // An empty code fails on its size, so the tests of the first digit further down are
        // reached only with five digits.
        bool codeOk = r.code.size() == 5;
        for (const char c : r.code)
            codeOk = codeOk && IsDigit(c);
        if (!codeOk) {
            fail(Msg("code \"%1$s\" is not five digits", r.code));
        } else if (r.code[0] == '0') {
            fail(Msg("code %1$s begins with 0", r.code));
        } else if (r.code[0] == '4') {
            fail(Msg("code %1$s begins with 4: the classifier has no such branch", r.code));
        } else {
            // Compares addresses, not contents: r has to be a reference to the element inside the
            // table. A copy would make every record look like a duplicate.
            if (&table[first] != &r)
                fail(Msg("duplicate code %1$s (first at line %2$s)", r.code, table[first].line));
            // A top-level code passes by its own entry in the set: 60000 has put '6' there itself.
            if (!topLevel.count(r.code[0]))
                fail(Msg("code %1$s has no top-level record %2$s", r.code,
                         std::string(r.code.substr(0, 1)) + "0000"));
        }
        // The text and source checks run even when the code is bad, so one record can yield
        // several errors.
        if (r.text.empty())
            fail(Msg("empty text"));
        if (HasFiveDigitRun(r.text))
            fail(Msg("the text holds five digits in a row, which a lookup would take for a code"));
        if (HasControlCharacter(r.text))
            fail(Msg("the text holds a TAB, a line break or another control character"));
        if (!HasCp1251Form(r.text))
            fail(Msg("the text holds a character with no Windows-1251 form"));
        CheckSourceKey(r.source, sources, file, r.line, errors);
        // Tells only whether the code is five digits. A record with a leading 0 or 4, a duplicate
        // code or a faulty text still returns true, so its code takes part in the cross-check
        // between the tables.
        return codeOk;
    };

    std::vector<std::string_view> nameCodes;
    {
        const auto first = FirstOfCode(names);
        for (std::size_t i = 0; i < names.size(); ++i)
            if (checkOne(names[i], first[i], names, namesFile))
                nameCodes.push_back(names[i].code);
    }
    // The binary search below needs sorted codes; duplicates among them do no harm.
    std::sort(nameCodes.begin(), nameCodes.end());
    const auto first = FirstOfCode(enterprises);
    for (std::size_t i = 0; i < enterprises.size(); ++i) {
        const DataRecordView& r = enterprises[i];
        // A malformed code has been reported already; going on would add a second error about a
        // missing name.
        if (!checkOne(r, first[i], enterprises, enterprisesFile))
            continue;
        if (!std::binary_search(nameCodes.begin(), nameCodes.end(), r.code))
            errors.push_back({enterprisesFile, r.line,
                              Msg("code %1$s has no record in the names table", r.code)});
        if (r.code.substr(1) == "0000")
            errors.push_back(
                {enterprisesFile, r.line,
                 Msg("code %1$s is a top-level branch, which lists no enterprises", r.code)});
    }
}

void CheckIntroduction(const std::vector<IntroLine>& lines, const std::string& file,
                       const std::vector<Source>& sources, std::vector<DataError>& errors) {
    for (const auto& l : lines) {
        CheckSourceKey(l.source, sources, file, l.line, errors);
        // The limit is in characters, not bytes, and counts the opening TAB, which is still part
        // of the text.
        if (Utf8Length(l.text) > kMaxIntroductionLine)
            errors.push_back(
                {file, l.line, Msg("longer than %1$s characters", kMaxIntroductionLine)});
        // Sets aside one opening TAB at most; a second one right after it remains in the body and
        // is reported.
        const std::string_view body =
            std::string_view(l.text).substr(l.text.starts_with('\t') ? 1 : 0);
        if (body.find('\t') != std::string_view::npos)
            errors.push_back({file, l.line, Msg("a TAB may only open a line")});
        else if (HasControlCharacter(body))
            errors.push_back({file, l.line, Msg("a control character other than the opening TAB")});
        if (!HasCp1251Form(l.text))
            errors.push_back({file, l.line, Msg("a character with no Windows-1251 form")});
    }
}

// Lays the record out as code, TAB, Windows-1251 text, TAB; source and line number are not part of
// it. The conversion puts '?' for a character it cannot express, so the texts should have passed
// CheckTables first.
std::string CompiledRecordText(const DataRecord& record) {
    return record.code + "\t" + Utf8ToCp1251(record.text) + "\t";
}

} // namespace okonh
