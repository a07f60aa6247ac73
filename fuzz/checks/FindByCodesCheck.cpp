// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Checks.h"
#include "okonh/Classifier.h"
#include "okonh/ClassifierTable.h"
#include "okonh/CodeAnswer.h"
#include "okonh/CodeIndex.h"
#include "okonh/Record.h"
#include "okonh/utils.h"

#include <string>
#include <vector>

namespace okonh::fuzz {
namespace {

// Holds the code look-ups to plain record-by-record scans on one fuzz input. CheckFindByCodes
// takes the input through the query cut, then the answers per code, then the joined look-up on
// both tables, and stops at the first disagreement. An empty string means the input passed; any
// other string describes the mismatch. The scans are kept simple so that they can serve as the
// reference, and all checks share one set of tables, filled once and only read afterwards.
ClassifierTable Filled(void (*load)(ClassifierTable&)) {
    ClassifierTable table;
    load(table);
    return table;
}

// Members are initialised in the order they are declared, so both tables must stay above the
// indexes built from them.
struct Tables {
    ClassifierTable names = Filled(LoadNames);
    ClassifierTable enterprises = Filled(LoadEnterprises);
    RecordKinds nameKinds = RecordKinds::Of(CompiledNames());
    RecordKinds enterpriseKinds = RecordKinds::Of(CompiledEnterprises());
    CodeIndex nameIndex{names};
    CodeIndex enterpriseIndex{enterprises};
};

// Filled on the first call and reused for later inputs, so loading is paid for once per process.
const Tables& Loaded() {
    static const Tables tables;
    return tables;
}

// Record by record, without the joined buffer or the cache of keys the look-up keeps.
std::size_t PlainFind(const ClassifierTable& table, std::string_view needle) {
    // The lowest matching index wins, and the match may lie anywhere in the record, not only in
    // its code. An empty needle matches record 0.
    for (std::size_t i = 0; i < table.Count(); ++i)
        if (table.At(i).find(needle) != std::string::npos)
            return i;
    return ClassifierTable::npos;
}

// Rebuilds the expected answer from the query alone. Each non-digit closes a key, so neighbouring
// separators leave empty keys: "12, 3" splits into "12", "" and "3", which are padded to 12000,
// 00000 and 30000.
std::string PlainLookup(std::string_view query, const ClassifierTable& table) {
    bool blank = true;
    // The cast keeps bytes from 0x80 up from counting as blank where char is signed. A blank query
    // must return here, or its empty keys would be looked up as 00000.
    for (const char c : query)
        blank = blank && static_cast<unsigned char>(c) <= ' ';
    if (blank)
        return {};
    std::vector<std::string> keys(1);
    for (const char c : query) {
        if (c >= '0' && c <= '9')
            keys.back() += c;
        else
            keys.emplace_back();
    }
    std::string result;
    for (auto& key : keys) {
        // Only short keys are padded; one longer than five digits is searched for as it stands.
        if (key.size() < 5)
            key.append(5 - key.size(), '0');
        const std::size_t index = PlainFind(table, key);
        if (index == ClassifierTable::npos)
            continue;
        std::string shown(table.At(index));
        // Takes out the key with the character after it, then the last character of what is left:
        // "12000 abc;" would become "abc". The find cannot fail, since PlainFind matched this key
        // in this record.
        shown.erase(shown.find(key), key.size() + 1);
        if (!shown.empty())
            shown.pop_back();
        // The separator depends on the text so far, not on the number of matches, so a first match
        // that shows nothing puts no comma in front of the next.
        result += result.empty() ? "" : ", ";
        result += shown;
    }
    return result;
}

std::string CheckTable(std::string_view input, const ClassifierTable& table, const char* name) {
    const std::string got = FindByCodes(input, table);
    const std::string want = PlainLookup(input, table);
    if (got != want)
        return std::string(name) + ": FindByCodes gave \"" + got + "\", a plain scan \"" + want +
               "\"";
    // Any needle without a NUL, digits or not, must agree with the plain scan.
    const std::string_view needle = input.substr(0, 12);
    if (table.FindFirstContaining(needle) != PlainFind(table, needle))
        return std::string(name) + ": FindFirstContaining disagrees with a plain scan";
    return {};
}

bool IsDigitChar(char c) {
    return c >= '0' && c <= '9';
}

// What the cut promises: a prefix of at most 255 characters that splits no run of digits, and
// drops nothing before 255 but the start of a run the 255th character would split.
std::string CheckCut(std::string_view input) {
    const std::string_view cut = CutQuery(input);
    // substr stops at the end of the input, so a cut longer than the query also fails here.
    if (input.substr(0, cut.size()) != cut)
        return "CutQuery: not a prefix of the query";
    if (input.size() <= kMaxQueryLength)
        return cut.size() == input.size() ? std::string() : "CutQuery: cut a short query";
    if (cut.size() > kMaxQueryLength)
        return "CutQuery: longer than the cut";
    // The input is longer than the limit and the cut is not, so the index after the cut is in
    // range.
    if (!cut.empty() && IsDigitChar(cut.back()) && IsDigitChar(input[cut.size()]))
        return "CutQuery: split a run of digits";
    // Shorter than the cut only by a run that reaches past the 255th character.
    if (cut.size() < kMaxQueryLength)
        for (std::size_t i = cut.size(); i <= kMaxQueryLength; ++i)
            if (!IsDigitChar(input[i]))
                return "CutQuery: dropped more than the run the cut splits";
    return {};
}

// Exactly the record with that code, by a plain scan.
bool Holds(const ClassifierTable& table, std::string_view code) {
    for (std::size_t i = 0; i < table.Count(); ++i)
        if (RecordCode(table.At(i)) == code)
            return true;
    return false;
}

// One answer per run of digits, found exactly when the names table holds the code, and only
// ancestors the table holds as parents.
std::string CheckPerCode(std::string_view input, const Tables& t) {
    std::vector<std::string> runs;
    // Unlike the keys in PlainLookup, runs are never empty: "a12bb3" gives "12" and "3".
    bool inRun = false;
    for (const char c : input) {
        if (IsDigitChar(c)) {
            if (!inRun)
                runs.emplace_back();
            runs.back() += c;
        }
        inRun = IsDigitChar(c);
    }
    const auto answers =
        AnswerPerCode(input, {t.names, t.enterprises, t.nameKinds, t.enterpriseKinds});
    if (answers.size() != runs.size())
        return "AnswerPerCode: not one answer per run of digits";
    // The index by code answers as the scan does, to the last parent.
    const auto indexed =
        AnswerPerCode(input, {t.names, t.enterprises, t.nameKinds, t.enterpriseKinds, &t.nameIndex,
                              &t.enterpriseIndex});
    if (indexed.size() != answers.size())
        return "AnswerPerCode: the index gives another number of answers";
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const CodeAnswer &a = answers[i], &b = indexed[i];
        // The parent counts are compared before the loop, so one position is valid in both lists.
        bool same = a.status == b.status && a.name == b.name && a.nameKind == b.nameKind &&
                    a.enterprises == b.enterprises && a.enterprisesKind == b.enterprisesKind &&
                    a.parents.size() == b.parents.size();
        for (std::size_t p = 0; same && p < a.parents.size(); ++p)
            same = a.parents[p].code == b.parents[p].code && a.parents[p].name == b.parents[p].name;
        if (!same)
            return "AnswerPerCode: the index and a scan answer " + a.key + " differently";
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const CodeAnswer& a = answers[i];
        if (a.key != runs[i])
            return "AnswerPerCode: key " + a.key + " is not the run " + runs[i];
        // More than five digits, or a leading 0 or 4, rules a code out: "123456", "012" and "41"
        // are impossible, "12" is not.
        const bool impossible = runs[i].size() > 5 || runs[i][0] == '0' || runs[i][0] == '4';
        if (impossible != (a.status == CodeStatus::Impossible))
            return "AnswerPerCode: " + a.key + " wrongly taken as possible or impossible";
        if (impossible)
            continue;
        if (Holds(t.names, a.code) != (a.status == CodeStatus::Found) ||
            a.name.has_value() != (a.status == CodeStatus::Found))
            return "AnswerPerCode: " + a.code + " found or missing against a plain scan";
        // Checked apart from the status, as a code without a name may still have a list.
        if (a.enterprises.has_value() != Holds(t.enterprises, a.code))
            return "AnswerPerCode: the list of " + a.code + " disagrees with a plain scan";
        if (a.name.has_value() != a.nameKind.has_value())
            return "AnswerPerCode: " + a.code + " has a name without its kind of source";
        const std::string_view key = BranchKey(a.code);
        std::string previous;
        for (const auto& p : a.parents) {
            const std::string_view parentKey = BranchKey(p.code);
            // A parent's key must be a strictly shorter prefix of the code's own key. Codes must
            // also rise strictly, which rules out a parent given twice.
            if (!Holds(t.names, p.code) || parentKey.size() >= key.size() ||
                key.substr(0, parentKey.size()) != parentKey || p.code <= previous)
                return "AnswerPerCode: " + p.code + " is no parent of " + a.code;
            previous = p.code;
        }
    }
    return {};
}

} // namespace

std::string CheckFindByCodes(std::string_view input) {
    const Tables& t = Loaded();
    if (auto failed = CheckCut(input); !failed.empty())
        return failed;
    // This check and the table checks get the whole input, not the cut query, so longer queries
    // are tried too.
    if (auto failed = CheckPerCode(input, t); !failed.empty())
        return failed;
    if (auto failed = CheckTable(input, t.names, "names"); !failed.empty())
        return failed;
    if (auto failed = CheckTable(input, t.enterprises, "enterprises"); !failed.empty())
        return failed;
    return {};
}

} // namespace okonh::fuzz
