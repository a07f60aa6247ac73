// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Checks.h"
#include "LineCount.h"
#include "okonh/Encoding.h"
#include "okonh/readers/Readers.h"

#include <map>
#include <set>
#include <string>

namespace okonh::fuzz {
namespace {

using readers::ReadRecord;

// What the reader gave, or that it refused the input.
struct PublishedText {
    bool usable = true;
    readers::TextEncoding encoding = readers::TextEncoding::Auto;
    std::vector<ReadRecord> records;
    std::vector<readers::ReadProblem> problems;
};

PublishedText ParsePublishedText(std::string_view input,
                                 const std::map<std::string, std::string>& known, bool endsWhole) {
    readers::ReadOptions options;
    options.format = readers::Format::PublishedText;
    options.endsWhole = endsWhole;
    options.knownNames = known;
    PublishedText text;
    try {
        auto read = readers::ReadClassifier(input, options);
        text.encoding = read.encoding;
        text.records = std::move(read.records);
        text.problems = std::move(read.problems);
    } catch (const readers::ReadError&) {
        text.usable = false;
    }
    return text;
}

bool IsCode(std::string_view code) {
    if (code.size() != 5)
        return false;
    for (const char c : code)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// What goes into the tables is clean Windows-1251 text: no control character, no unassigned
// byte and no blank at either end.
bool IsCleanText(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '\x98')
            return false;
    return text.empty() || (text.front() != ' ' && text.back() != ' ');
}

std::string CheckRecords(const PublishedText& text, std::size_t lines) {
    for (const ReadRecord& r : text.records) {
        if (!IsCode(r.code))
            return "a record whose code is not five digits: \"" + r.code + "\"";
        if (r.name.empty())
            return r.code + ": a record without a name";
        if (!IsCleanText(r.name) || !IsCleanText(r.enterprises))
            return r.code +
                   ": a text with a control character, an outer blank or an unassigned byte";
        if (r.line < 1 || r.line > lines)
            return r.code + ": a record on a line outside the text";
    }
    for (const auto& p : text.problems) {
        if (p.line > lines)
            return "a problem on a line outside the text: " + p.message;
        if (p.message.empty())
            return "a problem without a message";
    }
    return {};
}

bool Same(const ReadRecord& a, const ReadRecord& b) {
    return a.code == b.code && a.name == b.name && a.enterprises == b.enterprises &&
           a.line == b.line;
}

} // namespace

std::string CheckPublishedText(std::string_view input) {
    const auto lines = static_cast<std::size_t>(LineCount(input));
    const std::map<std::string, std::string> none;
    const PublishedText cautious = ParsePublishedText(input, none, false);
    const PublishedText whole = ParsePublishedText(input, none, true);
    for (const auto* text : {&cautious, &whole})
        if (std::string failed = CheckRecords(*text, lines); !failed.empty())
            return failed;
    if (cautious.usable != whole.usable || cautious.encoding != whole.encoding)
        return "--ends-whole changed how the text was read";
    // Saying the text ends whole may add its last record, and nothing else.
    if (whole.records.size() < cautious.records.size() ||
        whole.records.size() > cautious.records.size() + 1)
        return "--ends-whole changed more than the last record";
    for (std::size_t i = 0; i < cautious.records.size(); ++i)
        if (!Same(cautious.records[i], whole.records[i]))
            return cautious.records[i].code + ": read differently with --ends-whole";
    // A name the table already holds settles collapsed lines; giving back the names just read
    // keeps every record that was read without them.
    std::map<std::string, std::string> known;
    for (const auto& r : whole.records)
        known[r.code] = r.name;
    const PublishedText again = ParsePublishedText(input, known, true);
    if (std::string failed = CheckRecords(again, lines); !failed.empty())
        return failed;
    for (const auto& r : whole.records) {
        bool kept = false;
        for (const auto& a : again.records)
            kept = kept || (a.code == r.code && a.name == r.name && a.enterprises == r.enterprises);
        if (!kept)
            return r.code + ": lost or changed once its own name was known";
    }
    return {};
}

std::string CheckNamesList(std::string_view input) {
    const auto lines = static_cast<std::size_t>(LineCount(input));
    readers::ReadOptions options;
    options.layout = readers::Layout::Names;
    PublishedText names;
    try {
        auto read = readers::ReadClassifier(input, options);
        // Columns split at TABs or ';' make a table, whose rows the delimited check holds to
        // its own promises (a row may give a list without a name).
        if (read.format == readers::Format::Delimited)
            return {};
        // A document (RTF, Word, PDF) is named by its own format, its text read as names.
        if (read.format == readers::Format::PublishedText)
            return "told to read names, it read another layout";
        names.records = std::move(read.records);
        names.problems = std::move(read.problems);
    } catch (const readers::ReadError&) {
        names.usable = false;
    }
    if (std::string failed = CheckRecords(names, lines); !failed.empty())
        return failed;
    std::map<std::string, std::size_t> codes;
    for (const auto& r : names.records)
        if (!codes.emplace(r.code, r.line).second)
            return r.code + ": taken twice";
    // Told nothing, a text taken for a names list reads as when it is told so, but for the
    // few texts that look like more than a name: those it leaves out, and says so at their line.
    try {
        const auto told = readers::ReadClassifier(input, {});
        if (told.format == readers::Format::NamesList) {
            std::set<std::size_t> refused;
            for (const auto& p : told.problems)
                refused.insert(p.line);
            std::size_t k = 0;
            for (const auto& r : names.records) {
                if (k < told.records.size() && told.records[k].line == r.line) {
                    if (!Same(told.records[k], r))
                        return r.code + ": read differently unasked";
                    ++k;
                } else if (refused.count(r.line) == 0) {
                    return r.code + ": left out unasked without a word";
                }
            }
            if (k != told.records.size())
                return "read as a names list unasked, it gave other records";
        }
    } catch (const readers::ReadError&) {
    }
    return {};
}

} // namespace okonh::fuzz
