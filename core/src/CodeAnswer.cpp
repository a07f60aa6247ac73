// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/CodeAnswer.h"

#include "okonh/ClassifierTable.h"
#include "okonh/CodeIndex.h"
#include "okonh/Record.h"
#include "okonh/Text.h"

namespace okonh {
namespace {

// The text of the record with exactly this code, if the table holds one.
std::optional<std::string> TextOf(const ClassifierTable& table, const CodeIndex* byCode,
                                  std::string_view code) {
    if (byCode) {
        const auto record = byCode->Find(code);
        if (!record)
            return std::nullopt;
        return std::string(RecordText(*record));
    }
    // Without an index the table is scanned. npos is tested before At could be called with it, and
    // the code comparison refuses a record that holds these digits somewhere other than in its
    // code.
    const std::size_t index = table.FindFirstContaining(code);
    if (index == ClassifierTable::npos || RecordCode(table.At(index)) != code)
        return std::nullopt;
    return std::string(RecordText(table.At(index)));
}

// True for 81000 and 93100, false for 80000 and 90100: after an 8 or 9, a non-zero second digit
// makes the branch one of two digits.
bool IsTwoDigitBranch(std::string_view code) {
    return code.size() == 5 && (code[0] == '8' || code[0] == '9') && code[1] != '0';
}

} // namespace

std::string_view CodeLevelName(CodeLevel level) {
    switch (level) {
    case CodeLevel::Branch:
        return "\xEE\xF2\xF0\xE0\xF1\xEB\xFC"; // отрасль
    case CodeLevel::Subbranch:
        return "\xEF\xEE\xE4\xEE\xF2\xF0\xE0\xF1\xEB\xFC"; // подотрасль
    case CodeLevel::Kind:
        return "\xE2\xE8\xE4"; // вид
    case CodeLevel::Group:
        return "\xE3\xF0\xF3\xEF\xEF\xE0"; // группа
    case CodeLevel::Subgroup:
        return "\xEF\xEE\xE4\xE3\xF0\xF3\xEF\xEF\xE0"; // подгруппа
    }
    return {};
}

// The level follows from the length of the branch key. A two-digit branch spends two digits on the
// first level, so a key of length 2 then counts as position 1, like a one-digit branch.
CodeLevel LevelOfCode(std::string_view code) {
    std::size_t position = BranchKey(code).size(); // 1 to 5
    if (IsTwoDigitBranch(code))
        --position;
    // The two clamps keep the cast within the five levels; at position 0 the subtraction below
    // would wrap round.
    if (position < 1)
        position = 1;
    if (position > 5)
        position = 5;
    return static_cast<CodeLevel>(position - 1);
}

RecordKinds RecordKinds::Of(std::span<const CompiledRecord> records) {
    RecordKinds kinds;
    for (const auto& r : records)
        kinds.Set(std::string(RecordCode(r.record)), r.kind);
    return kinds;
}

std::optional<SourceKind> RecordKinds::Find(std::string_view code) const {
    const auto it = m_kinds.find(code);
    if (it == m_kinds.end())
        return std::nullopt;
    return it->second;
}

// Returns each unbroken run of digits in order, whatever its length: "61100, 71" gives "61100" and
// "71", and a query with no digit gives nothing. The keys are views into the query's text, which
// must outlive them.
std::vector<std::string_view> QueryKeys(std::string_view query) {
    std::vector<std::string_view> keys;
    std::size_t i = 0;
    while (i < query.size()) {
        if (!IsDigit(query[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < query.size() && IsDigit(query[i]))
            ++i;
        keys.push_back(query.substr(start, i - start));
    }
    return keys;
}

// Expects a key of digits, as QueryKeys cuts them, and pads it on the right: "61" is answered as
// 61000. An empty key becomes 00000 and is refused for its leading zero.
CodeAnswer AnswerCode(std::string_view key, const CodeTables& tables) {
    CodeAnswer answer;
    answer.key = std::string(key);
    // Must come before the padding, where 5 - key.size() would wrap for a longer key. The answer
    // then carries the key but no code.
    if (key.size() > 5) {
        answer.status = CodeStatus::Impossible;
        answer.impossibility = Impossibility::TooLong;
        return answer;
    }
    answer.code = answer.key + std::string(5 - key.size(), '0');
    if (answer.code[0] == '0' || answer.code[0] == '4') {
        answer.status = CodeStatus::Impossible;
        answer.impossibility =
            answer.code[0] == '0' ? Impossibility::LeadingZero : Impossibility::LeadingFour;
        return answer;
    }
    answer.level = LevelOfCode(answer.code);
    answer.name = TextOf(tables.names, tables.nameIndex, answer.code);
    answer.enterprises = TextOf(tables.enterprises, tables.enterpriseIndex, answer.code);
    if (answer.name)
        answer.nameKind = tables.nameKinds.Find(answer.code);
    if (answer.enterprises)
        answer.enterprisesKind = tables.enterpriseKinds.Find(answer.code);
    answer.status = answer.name || answer.enterprises ? CodeStatus::Found : CodeStatus::Missing;

    // Every shorter prefix that is a code of its own; "80" of 80100 is 80000 again, so a prefix
    // ending in zero adds nothing. A branch of two digits stands beside 80000 or 90000 in the
    // introduction's list, not under it, so its chain starts at itself.
    const std::string_view branchKey = BranchKey(answer.code);
    // The bound leaves out the full key, which is the code itself. For the key 125 the lengths 1
    // and 2 give 10000 and 12000; for 105 the length 2 ends in zero and is passed over.
    for (std::size_t len = IsTwoDigitBranch(answer.code) ? 2 : 1; len < branchKey.size(); ++len) {
        if (branchKey[len - 1] == '0')
            continue;
        std::string parent(branchKey.substr(0, len));
        parent.append(5 - len, '0');
        // A prefix with no record in the names table is left out without notice, so the chain can
        // have gaps.
        if (auto name = TextOf(tables.names, tables.nameIndex, parent))
            answer.parents.push_back({std::move(parent), std::move(*name)});
    }
    return answer;
}

std::vector<CodeAnswer> AnswerPerCode(std::string_view query, const CodeTables& tables) {
    std::vector<CodeAnswer> answers;
    for (const auto key : QueryKeys(query))
        answers.push_back(AnswerCode(key, tables));
    return answers;
}

} // namespace okonh
