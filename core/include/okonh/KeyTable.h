// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/UserTables.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace okonh {

// The editions of OKVED a transition key may lead to. The same code means different things in
// each (01.24 is poultry in ОК 029-2001 and a crop in ОК 029-2014), so a code never goes without
// its edition.
enum class OkvedEdition { Ok029_2001, Ok029_2007, Ok029_2014 };

// "ОК 029-2001", "ОК 029-2007", "ОК 029-2014", UTF-8.
std::string_view EditionName(OkvedEdition edition);
// "2001", "2007", "2014": the store's and the options' word for it.
std::string_view EditionTag(OkvedEdition edition);
// An option's value: 2001, 2007, 2014, "ОК 029-2001", "ОКВЭД 2", "1.1", "2"... (UTF-8, any
// case); false when it names no edition.
bool ParseEdition(std::string_view utf8, OkvedEdition& edition);
// The editions a heading names (Windows-1251): «ОК 029-2001», «ОКВЭД 2», «ОКВЭД 1.1»... in
// order, each once.
std::vector<OkvedEdition> EditionsNamedIn(std::string_view cp1251);

// An OKVED code as written (01.24, 0124, "01. 24", 01.24.1) in its dotted form: two digits,
// then optionally .d, .dd, .dd.d or .dd.dd. Empty when it is not of that shape.
std::string NormalOkved(std::string_view written);

// One pair of the key: an OKONH code and one OKVED code it leads to.
struct KeyPair {
    std::string okonh; // five digits
    std::string okved; // dotted
    OkvedEdition edition = OkvedEdition::Ok029_2001;
    std::size_t citation = 0; // index into KeyTable::citations
};

// The name of an OKVED code in one edition, Windows-1251.
struct KeyName {
    OkvedEdition edition = OkvedEdition::Ok029_2001;
    std::string okved;
    std::string name;
    std::size_t citation = 0;
};

// One OKVED code an OKONH code leads to, with its name when the key holds one.
struct KeyTarget {
    std::string okved;
    OkvedEdition edition = OkvedEdition::Ok029_2001;
    std::optional<std::string> name; // Windows-1251
};

// "01.24 name (ОК 029-2001); 01.25 (ОК 029-2001)", Windows-1251: every code with its edition,
// as each answer shows them.
std::string TargetsText(const std::vector<KeyTarget>& targets);

// The transition key a user imported: pairs from OKONH to OKVED codes, and OKVED names.
class KeyTable {
public:
    KeyTable() = default;
    // Sorts both lists and drops repeats (the first of equal pairs or names stays).
    KeyTable(std::vector<ImportCitation> citations, std::vector<KeyPair> pairs,
             std::vector<KeyName> names);

    bool Empty() const { return m_pairs.empty() && m_names.empty(); }
    const std::vector<ImportCitation>& Citations() const { return m_citations; }
    // In order of OKONH code, edition, OKVED code.
    const std::vector<KeyPair>& Pairs() const { return m_pairs; }
    // In order of edition, OKVED code.
    const std::vector<KeyName>& Names() const { return m_names; }

    // The OKVED codes `okonh` leads to, in edition and code order.
    std::vector<KeyTarget> TargetsOf(std::string_view okonh) const;
    // The OKONH codes that lead to `okved` (dotted) in any edition, ascending, each once.
    std::vector<std::string> SourcesOf(std::string_view okved) const;
    std::optional<std::string> NameOf(OkvedEdition edition, std::string_view okved) const;

    // For the data report.
    std::size_t OkonhCodesCovered() const;
    std::vector<OkvedEdition> Editions() const;
    std::string LastDate() const;

private:
    std::vector<ImportCitation> m_citations;
    std::vector<KeyPair> m_pairs;
    std::vector<KeyName> m_names;
};

} // namespace okonh
