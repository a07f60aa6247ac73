// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/Classifier.h"
#include "okonh/Source.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace okonh {

class ClassifierTable;
class CodeIndex;

// The five levels of the code, as the introduction's drawing of the five positions names them.
enum class CodeLevel { Branch, Subbranch, Kind, Group, Subgroup };

// "отрасль", "подотрасль", "вид", "группа", "подгруппа", Windows-1251.
std::string_view CodeLevelName(CodeLevel level);

// The level of a five-digit code (no check that the classifier has it): the position of its last
// significant digit. The branches that use two digits (81000 to 89000, 91000 to 99000, listed by
// the introduction as branches of their own) are branches, and their groupings count from there:
// 81000 is a branch, 81100 a sub-branch.
CodeLevel LevelOfCode(std::string_view code);

// Why a key cannot be an OKONH code.
enum class Impossibility { None, LeadingZero, LeadingFour, TooLong };

enum class CodeStatus {
    Found,      // the names table holds the code
    Missing,    // a code the classifier may have, but the program's tables hold no record of
    Impossible, // a key the classifier cannot have
};

// Where each record of a table comes from, by code.
class RecordKinds {
public:
    static RecordKinds Of(std::span<const CompiledRecord> records);
    void Set(std::string code, SourceKind kind) { m_kinds[std::move(code)] = kind; }
    std::optional<SourceKind> Find(std::string_view code) const;

private:
    std::map<std::string, SourceKind, std::less<>> m_kinds;
};

// The tables one answer reads; all must outlive the call. With the indexes of the two tables a
// record is found in constant time; without them each look-up scans its table.
struct CodeTables {
    const ClassifierTable& names;
    const ClassifierTable& enterprises;
    const RecordKinds& nameKinds;
    const RecordKinds& enterpriseKinds;
    const CodeIndex* nameIndex = nullptr;
    const CodeIndex* enterpriseIndex = nullptr;
};

struct CodeParent {
    std::string code;
    std::string name;
};

// The answer for one key of a query. Texts are Windows-1251.
struct CodeAnswer {
    std::string key;  // the digits as typed
    std::string code; // the five-digit code the key stands for; empty for more than five digits
    CodeStatus status = CodeStatus::Missing;
    Impossibility impossibility = Impossibility::None;
    std::optional<CodeLevel> level; // none for an impossible key
    std::optional<std::string> name;
    std::optional<SourceKind> nameKind;
    std::optional<std::string> enterprises;
    std::optional<SourceKind> enterprisesKind;
    std::vector<CodeParent> parents; // the ancestors the names table holds, from the top down
};

// The keys of a query: every run of digits, in order, repeats kept. Separators of any kind and
// any number give no key; the query is taken whole, however long.
std::vector<std::string_view> QueryKeys(std::string_view query);

// One answer per key of `query`.
std::vector<CodeAnswer> AnswerPerCode(std::string_view query, const CodeTables& tables);
CodeAnswer AnswerCode(std::string_view key, const CodeTables& tables);

} // namespace okonh
