// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Checks.h"
#include "LineCount.h"
#include "PublishedText.h"
#include "okonh/Encoding.h"

#include <map>
#include <string>

namespace okonh::fuzz {
namespace {

using tools::ParsePublishedText;
using tools::PublishedRecord;
using tools::PublishedText;

bool IsCode(std::string_view code) {
    if (code.size() != 5)
        return false;
    for (const char c : code)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// What goes into the tables is clean text: it has a Windows-1251 form, no control character
// and no blank at either end.
bool IsCleanText(std::string_view text) {
    if (!HasCp1251Form(text))
        return false;
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return text.empty() || (text.front() != ' ' && text.back() != ' ');
}

std::string CheckRecords(const PublishedText& text, int lines) {
    for (const PublishedRecord& r : text.records) {
        if (!IsCode(r.code))
            return "a record whose code is not five digits: \"" + r.code + "\"";
        if (r.name.empty())
            return r.code + ": a record without a name";
        if (!IsCleanText(r.name) || !IsCleanText(r.enterprises))
            return r.code +
                   ": a text with a control character, an outer blank or no Windows-1251 form";
        if (r.line < 1 || r.line > lines)
            return r.code + ": a record on a line outside the text";
    }
    for (const auto& p : text.problems) {
        if (p.line < 0 || p.line > lines)
            return "a problem on a line outside the text: " + p.message;
        if (p.message.empty())
            return "a problem without a message";
    }
    return {};
}

bool Same(const PublishedRecord& a, const PublishedRecord& b) {
    return a.code == b.code && a.name == b.name && a.enterprises == b.enterprises &&
           a.line == b.line;
}

} // namespace

std::string CheckPublishedText(std::string_view input) {
    const int lines = LineCount(input);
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

} // namespace okonh::fuzz
