// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Checks.h"
#include "LineCount.h"
#include "ReaderCheck.h"
#include "okonh/readers/Readers.h"

#include <algorithm>
#include <set>
#include <string>

namespace okonh::fuzz {
namespace {

using readers::Format;
using readers::ReadResult;

bool IsCode(std::string_view code) {
    return code.size() == 5 &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Clean Windows-1251: no control character, no unassigned byte, no blank at an end, no run of
// blanks.
bool IsCleanText(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x20 || b == 0x7F || b == 0x98 || b == 0xA0)
            return false;
        if (text[i] == ' ' && i + 1 < text.size() && text[i + 1] == ' ')
            return false;
    }
    return text.empty() || (text.front() != ' ' && text.back() != ' ');
}

// What holds for every reader's result: `lines` is how far a record's line may go.
std::string CheckResult(const ReadResult& result, std::size_t lines) {
    std::set<std::string> codes;
    for (const auto& r : result.records) {
        if (!IsCode(r.code))
            return "a record whose code is not five digits: \"" + r.code + "\"";
        if (!codes.insert(r.code).second)
            return r.code + ": read twice";
        if (r.name.empty() && r.enterprises.empty())
            return r.code + ": a record with neither name nor list";
        if (!IsCleanText(r.name) || !IsCleanText(r.enterprises))
            return r.code + ": a text with a control character, an unassigned byte or stray "
                            "blanks";
        if (r.line > lines)
            return r.code + ": a record on a line outside the input";
    }
    for (const auto& p : result.problems) {
        if (p.message.empty())
            return "a problem without a message";
        if (p.line > lines)
            return "a problem on a line outside the input: " + p.message;
    }
    return {};
}

} // namespace

bool Same(const ReadResult& a, const ReadResult& b) {
    if (a.records.size() != b.records.size() || a.problems.size() != b.problems.size())
        return false;
    for (std::size_t i = 0; i < a.records.size(); ++i)
        if (a.records[i].code != b.records[i].code || a.records[i].name != b.records[i].name ||
            a.records[i].enterprises != b.records[i].enterprises ||
            a.records[i].line != b.records[i].line)
            return false;
    return true;
}

namespace {

// What a record takes stored, as the readers count it: each text, its line, and one more for
// each byte outside ASCII.
std::size_t StoredCost(const readers::ReadRecord& record) {
    std::size_t cost = 0;
    for (const std::string* text : {&record.name, &record.enterprises})
        if (!text->empty())
            cost += text->size() + 14 +
                    static_cast<std::size_t>(std::count_if(text->begin(), text->end(), [](char c) {
                        return static_cast<unsigned char>(c) >= 0x80;
                    }));
    return cost;
}

} // namespace

std::string CheckStoreBound(std::string_view input, Format format) {
    readers::ReadOptions options;
    options.format = format;
    ReadResult whole;
    try {
        whole = readers::ReadClassifier(input, options);
    } catch (const readers::ReadError&) {
        return {};
    }
    // Records met on two sheets with other texts count on their own sheet but are not taken:
    // there the bound may be passed by what was never taken.
    for (const auto& p : whole.problems)
        if (p.message.find("already read from sheet") != std::string::npos)
            return {};
    std::size_t taken = 0;
    for (const auto& r : whole.records)
        taken += StoredCost(r);
    if (taken == 0)
        return {};
    options.mostStoredBytes = taken;
    try {
        if (!Same(whole, readers::ReadClassifier(input, options)))
            return "a bound its records just fit changed the reading";
    } catch (const readers::ReadError& e) {
        return std::string("a bound its records just fit made it refuse: ") + e.what();
    }
    options.mostStoredBytes = taken - 1;
    try {
        readers::ReadClassifier(input, options);
        return "a bound its records pass by a byte did not end the read";
    } catch (const readers::ReadError& e) {
        if (std::string(e.what()).find("already take more than") == std::string::npos)
            return std::string("a bound its records pass refused it for another reason: ") +
                   e.what();
    }
    return {};
}

// Reads the input as `format`; a refusal is an answer too. Reading again with the encoding it
// found named gives the same records: detection only chooses, it does not change the reading.
std::string CheckFormat(std::string_view input, Format format, std::size_t lines,
                        const readers::MemoFile* memo) {
    readers::ReadOptions options;
    options.format = format;
    ReadResult first;
    try {
        first = readers::ReadClassifier(input, options, memo);
    } catch (const readers::ReadError& e) {
        return std::string(e.what()).empty() ? "a refusal without a message" : "";
    }
    if (first.format != format)
        return "read as another format than the one named";
    if (std::string failed = CheckResult(first, lines); !failed.empty())
        return failed;
    options.encoding = first.encoding;
    try {
        if (!Same(first, readers::ReadClassifier(input, options, memo)))
            return "naming the encoding it found changed the reading";
    } catch (const readers::ReadError& e) {
        return std::string("naming the encoding it found made it refuse: ") + e.what();
    }
    return {};
}

namespace {

std::size_t Lines(std::string_view input) {
    return static_cast<std::size_t>(LineCount(input));
}

} // namespace

std::string CheckDelimited(std::string_view input) {
    return CheckFormat(input, Format::Delimited, Lines(input));
}

std::string CheckHtml(std::string_view input) {
    return CheckFormat(input, Format::Html, Lines(input));
}

std::string CheckDbf(std::string_view input) {
    // The table, then after kMemoMark its memo file: a first byte 'F' makes it FoxPro's .fpt,
    // any other a .dbt. A record's line is its row number; no table has more rows than bytes.
    constexpr std::string_view kMemoMark = "--memo--";
    const auto mark = input.find(kMemoMark);
    if (mark == std::string_view::npos)
        return CheckFormat(input, Format::Dbf, input.size());
    const std::string_view rest = input.substr(mark + kMemoMark.size());
    readers::MemoFile memo;
    memo.name = "table.dbt";
    memo.found = true;
    memo.foxPro = !rest.empty() && rest.front() == 'F';
    if (!rest.empty())
        memo.bytes = std::string(rest.substr(1));
    return CheckFormat(input.substr(0, mark), Format::Dbf, mark, &memo);
}

} // namespace okonh::fuzz
