// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "DataCheck.h"

#include "okonh/Encoding.h"
#include "okonh/Text.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace okonh::tools {
namespace {

// Blank lines pass as comments in the tables. ParseIntroduction does its own test instead, as a
// blank line there lacks the source word and is an error.
bool IsComment(std::string_view line) {
    return line.empty() || line.front() == '#';
}

// The count starts over at each character that is not a digit: "1234 5678" passes, while "123456"
// is caught at its fifth digit.
bool HasFiveDigitRun(std::string_view text) {
    int run = 0;
    for (const char c : text) {
        run = IsDigit(c) ? run + 1 : 0;
        if (run >= 5)
            return true;
    }
    return false;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which gives characters: "да"
// is four bytes and counts as 2. The input is not checked for being well formed.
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
    // substr shortens itself to what is there, so content of fewer than three bytes simply
    // compares unequal.
    if (content.substr(0, kByteOrderMark.size()) != kByteOrderMark)
        return content;
    errors.push_back(
        {file, 1, "the file begins with a byte-order mark: save it as UTF-8 without one"});
    // Parsing goes on after the mark, so the remaining mistakes are reported in the same run and
    // the line numbers do not shift.
    return content.substr(kByteOrderMark.size());
}

// Writes to source on success alone; after a failure the caller's value is unchanged.
bool ValidSource(std::string_view word, DataSource& source) {
    const auto parsed = ParseDataSource(word);
    if (parsed)
        source = *parsed;
    return parsed.has_value();
}

} // namespace

// Accepts LF, CR and CRLF, even mixed. The views point into content, which must outlive them. A
// final line break adds no empty line: "a\r\nb\n" gives "a" and "b".
std::vector<std::string_view> SplitLines(std::string_view content) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < content.size(); ++i) {
        if (content[i] == '\n' || content[i] == '\r') {
            lines.push_back(content.substr(start, i - start));
            // Takes CRLF as one break; otherwise an empty line would follow each line and the
            // reported line numbers would double.
            if (content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < content.size())
        lines.push_back(content.substr(start));
    return lines;
}

// Binary mode keeps the line breaks as they are for SplitLines. If the file cannot be opened,
// content is left untouched.
bool ReadFile(const std::string& path, std::string& content) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    content = buffer.str();
    // An empty file counts as read: copying nothing sets the fail flag on buffer, not on in, and
    // content becomes empty.
    return !in.bad();
}

std::string FormatError(const DataError& error) {
    return error.file + ":" + std::to_string(error.line) + ": " + error.message;
}

// A line that cannot be parsed adds an error and is left out, and reading continues, so one run
// reports all such lines. Line numbers start at 1 and include comments and blank lines.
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
        // Without a first TAB, tab1 + 1 would wrap round to 0 and search from the start, so the
        // "not found" value is passed along instead.
        const auto tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos) {
            errors.push_back(
                {file, lineNo, "expected three fields: code, text and source, separated by TAB"});
            continue;
        }
        const std::string_view sourceWord = line.substr(tab2 + 1);
        // For "10000", TAB, "name", TAB, "spec" the TABs are at 5 and 10, so the text is 10 - 5 -
        // 1 = 4 bytes from position 6. Recalled merely fills the field until ValidSource sets it.
        DataRecord record{std::string(line.substr(0, tab1)),
                          std::string(line.substr(tab1 + 1, tab2 - tab1 - 1)), DataSource::Recalled,
                          lineNo};
        // Tested before the source word, because a surplus TAB would otherwise be reported as an
        // unknown source.
        if (sourceWord.find('\t') != std::string_view::npos) {
            errors.push_back(
                {file, lineNo,
                 "more than three fields: the text holds a TAB, or a field follows the source"});
            continue;
        }
        if (!ValidSource(sourceWord, record.source)) {
            errors.push_back({file, lineNo,
                              "unknown source \"" + std::string(sourceWord) +
                                  "\" (expected spec, published or recalled)"});
            continue;
        }
        records.push_back(std::move(record));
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
        if (!line.empty() && line.front() == '#')
            continue;
        // Splits at the first TAB alone, so a second one right after the source word stays as the
        // opening TAB of the text.
        const auto tab = line.find('\t');
        IntroLine intro{
            std::string(tab == std::string_view::npos ? std::string_view{} : line.substr(tab + 1)),
            DataSource::Recalled, lineNo};
        if (tab == std::string_view::npos || !ValidSource(line.substr(0, tab), intro.source)) {
            errors.push_back(
                {file, lineNo,
                 "expected a source word (spec, published or recalled), a TAB and the text"});
            continue;
        }
        result.push_back(std::move(intro));
    }
    return result;
}

void CheckTables(const std::vector<DataRecord>& names, const std::string& namesFile,
                 const std::vector<DataRecord>& enterprises, const std::string& enterprisesFile,
                 std::vector<DataError>& errors) {
    std::set<std::string> nameCodes;
    std::set<char> topLevel;
    // Collected before any record is checked, so a branch may stand above its top-level record in
    // the file.
    for (const auto& r : names)
        if (r.code.size() == 5 && r.code.substr(1) == "0000")
            topLevel.insert(r.code[0]);

    // Reports at most one fault in the form of the code, then checks the text whatever the code
    // was like. The caller supplies seen, so duplicates are looked for within one table.
    const auto checkOne = [&](const DataRecord& r, const std::string& file,
                              std::map<std::string, int>& seen) {
        const auto fail = [&](const std::string& message) {
            errors.push_back({file, r.line, message});
        };
        bool codeOk = r.code.size() == 5;
        for (const char c : r.code)
            codeOk = codeOk && IsDigit(c);
        if (!codeOk) {
            fail("code \"" + r.code + "\" is not five digits");
        } else if (r.code[0] == '0') {
            fail("code " + r.code + " begins with 0");
        } else if (r.code[0] == '4') {
            fail("code " + r.code + " begins with 4: the classifier has no such branch");
        } else {
            // emplace keeps the existing entry, so a third occurrence still refers to the line of
            // the first.
            const auto [it, fresh] = seen.emplace(r.code, r.line);
            if (!fresh)
                fail("duplicate code " + r.code + " (first at line " + std::to_string(it->second) +
                     ")");
            if (!topLevel.count(r.code[0]))
                fail("code " + r.code + " has no top-level record " + r.code.substr(0, 1) + "0000");
        }
        if (r.text.empty())
            fail("empty text");
        if (HasFiveDigitRun(r.text))
            fail("the text holds five digits in a row, which a lookup would take for a code");
        if (HasControlCharacter(r.text))
            fail("the text holds a TAB, a line break or another control character");
        if (!HasCp1251Form(r.text))
            fail("the text holds a character with no Windows-1251 form");
        // True means five digits and no more: a duplicate, or a code beginning with 0 or 4, also
        // returns true although it was reported.
        return codeOk;
    };

    std::map<std::string, int> seenNames;
    for (const auto& r : names)
        if (checkOne(r, namesFile, seenNames))
            nameCodes.insert(r.code);
    // Kept apart from seenNames, since an enterprises code is expected to be in the names table
    // too.
    std::map<std::string, int> seenEnterprises;
    for (const auto& r : enterprises) {
        // A malformed code stops here: looking for its name would add a second error for the same
        // fault, and substr(1) below throws on an empty code.
        if (!checkOne(r, enterprisesFile, seenEnterprises))
            continue;
        if (!nameCodes.count(r.code))
            errors.push_back(
                {enterprisesFile, r.line, "code " + r.code + " has no record in the names table"});
        if (r.code.substr(1) == "0000")
            errors.push_back(
                {enterprisesFile, r.line,
                 "code " + r.code + " is a top-level branch, which lists no enterprises"});
    }
}

void CheckIntroduction(const std::vector<IntroLine>& lines, const std::string& file,
                       std::vector<DataError>& errors) {
    for (const auto& l : lines) {
        if (Utf8Length(l.text) > kMaxIntroductionLine)
            errors.push_back(
                {file, l.line,
                 "longer than " + std::to_string(kMaxIntroductionLine) + " characters"});
        // One opening TAB is allowed and taken off before the search, so a TAB followed by text
        // passes and two TABs in a row do not. The length check above does count the opening TAB.
        const std::string_view body =
            std::string_view(l.text).substr(l.text.starts_with('\t') ? 1 : 0);
        // Comes before the control character test so that a TAB gets its own message and is
        // reported once.
        if (body.find('\t') != std::string_view::npos)
            errors.push_back({file, l.line, "a TAB may only open a line"});
        else if (HasControlCharacter(body))
            errors.push_back({file, l.line, "a control character other than the opening TAB"});
        if (!HasCp1251Form(l.text))
            errors.push_back({file, l.line, "a character with no Windows-1251 form"});
    }
}

// Joins code and text with a TAB and closes with another; the source and line number are dropped.
// The text leaves as Windows-1251 bytes, so the result must not be treated as UTF-8.
std::string CompiledRecordText(const DataRecord& record) {
    return record.code + "\t" + Utf8ToCp1251(record.text) + "\t";
}

} // namespace okonh::tools
