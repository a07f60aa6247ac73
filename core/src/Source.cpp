// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/Source.h"

namespace okonh {

// Turns source kinds into words and back, ranks them, and builds the citation text of a source.
// The words are defined in one switch, which ParseSourceKind searches, so both directions agree.
std::string_view SourceKindName(SourceKind kind) {
    switch (kind) {
    case SourceKind::Classifier:
        return "classifier";
    case SourceKind::Official:
        return "official";
    case SourceKind::ThirdParty:
        return "third-party";
    case SourceKind::Unverified:
        return "unverified";
    case SourceKind::Imported:
        return "imported";
    }
    // Reached only by a value outside the enumerators.
    return "unverified";
}

// The match is exact: «Official» gives nullopt.
std::optional<SourceKind> ParseSourceKind(std::string_view word) {
    for (const auto kind : kSourceKinds)
        if (SourceKindName(kind) == word)
            return kind;
    return std::nullopt;
}

// Rank is the enumerators' numeric order, lowest strongest, so reordering them changes results.
// Equal kinds are not stronger.
bool IsStronger(SourceKind a, SourceKind b) {
    return static_cast<int>(a) < static_cast<int>(b);
}

std::string Source::Citation() const {
    // Titles hold commas of their own, so the parts are set apart more plainly.
    std::string out = title;
    // Empty parts leave no separator behind.
    for (const std::string* part : {&date, &where})
        if (!part->empty())
            out += (out.empty() ? "" : " | ") + *part;
    if (!retypeset.empty())
        out += " | re-typeset: " + retypeset;
    return out;
}

// Copies the texts, so the result owns them.
Source ToSource(const CompiledSource& compiled) {
    return {std::string(compiled.key),
            compiled.kind,
            std::string(compiled.title),
            std::string(compiled.date),
            std::string(compiled.where),
            std::string(compiled.retypeset),
            0};
}

} // namespace okonh
