// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace okonh {

// How much a record's text can be trusted, strongest first. The order is part of the contract:
// a stronger kind may replace the text of a weaker one, never the other way round.
enum class SourceKind {
    Classifier, // the classifier's own published text
    Official,   // an official document quoting the code with the branch's name
    ThirdParty, // a list in other software or on a website
    Unverified, // checked against no published text
    Imported,   // read at run time from a file the user chose; never shipped
};

inline constexpr SourceKind kSourceKinds[] = {SourceKind::Classifier, SourceKind::Official,
                                              SourceKind::ThirdParty, SourceKind::Unverified,
                                              SourceKind::Imported};

// "classifier", "official", "third-party", "unverified", "imported".
std::string_view SourceKindName(SourceKind kind);
std::optional<SourceKind> ParseSourceKind(std::string_view word);
// True when `a` ranks above `b`.
bool IsStronger(SourceKind a, SourceKind b);

// One cited document: a line of resources/data/sources.tsv, or a file imported at run time.
// Texts are UTF-8 while the data files are read and Windows-1251 once compiled in, like the
// records they describe.
struct Source {
    std::string key;
    SourceKind kind = SourceKind::Unverified;
    std::string title;     // what the document is
    std::string date;      // its date as the document gives it, or "undated"
    std::string where;     // where it was read: an address or a file name
    std::string retypeset; // what was re-typeset to the classifier's typography; empty if nothing
    int line = 0;          // line in sources.tsv; 0 for a source made at run time

    // "title | date | where | re-typeset: ..." in one line.
    std::string Citation() const;
};

// A compiled-in source; the strings are Windows-1251.
struct CompiledSource {
    std::string_view key;
    SourceKind kind;
    std::string_view title;
    std::string_view date;
    std::string_view where;
    std::string_view retypeset;
};

Source ToSource(const CompiledSource& compiled);

} // namespace okonh
