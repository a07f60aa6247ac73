// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/DataReport.h"

#include "okonh/Encoding.h"
#include "okonh/Messages.h"
#include "okonh/Record.h"

#include <sstream>

namespace okonh {
namespace {

// The report is Windows-1251, as the texts it quotes are; its own words come from the catalogue
// in UTF-8.
template <typename Item> KindCounts Count(std::span<const Item> items) {
    // Builds a plain-text report comparing the compiled tables with the published counts, and
    // listing for each cited document how many items rest on it. DataReport writes the sections in
    // a fixed order into one stream: a total and a breakdown by kind for each of the three
    // collections, a breakdown by code length for the names, then the sources. The counting
    // templates serve both records and introduction lines, since they use only the kind and source
    // of an item. A kind's numeric value is its index in the counts, so KindCounts must have room
    // for every kind.
    KindCounts counts{};
    for (const auto& item : items)
        ++counts[static_cast<std::size_t>(item.kind)];
    return counts;
}

template <typename Item>
std::size_t CountSource(std::span<const Item> items, std::string_view key) {
    std::size_t n = 0;
    for (const auto& item : items)
        n += item.source == key;
    return n;
}

// The shipped kinds always, so a zero shows; the run-time kind only when something has it.
void KindLine(std::ostringstream& out, const KindCounts& counts) {
    out << Utf8ToCp1251(Msg("  by kind:"));
    bool first = true;
    for (const auto kind : kSourceKinds) {
        const std::size_t n = counts[static_cast<std::size_t>(kind)];
        if (kind == SourceKind::Imported && n == 0)
            continue;
        out << (first ? " " : ", ") << SourceKindName(kind) << " " << n;
        first = false;
    }
    out << "\n";
}

// The label arrives marked for translation but untranslated, and is looked up here. Comparing
// first keeps the unsigned subtraction from wrapping: 95 of 100 prints 5 missing, 103 of 100
// prints 3 more.
void CountLine(std::ostringstream& out, const char* what, std::size_t have, std::size_t published) {
    out << Utf8ToCp1251(Msg("%1$s: %2$s of %3$s published", Msg(what), have, published));
    if (have < published)
        out << Utf8ToCp1251(Msg(" (%1$s missing)", published - have));
    else if (have > published)
        out << Utf8ToCp1251(Msg(" (%1$s more than published)", have - published));
    out << "\n";
}

} // namespace

KindCounts CountByKind(std::span<const CompiledRecord> records) {
    return Count(records);
}

KindCounts CountByKind(std::span<const CompiledLine> lines) {
    return Count(lines);
}

std::string DataReport(std::span<const CompiledRecord> names,
                       std::span<const CompiledRecord> enterprises,
                       std::span<const CompiledLine> introduction,
                       std::span<const CompiledSource> sources) {
    std::ostringstream out;
    out << Utf8ToCp1251(Msg("OKONH data report")) << "\n";
    CountLine(out, OKONH_N_("names (shOKONH)"), names.size(), kPublishedNames);
    KindLine(out, CountByKind(names));

    std::size_t byDigits[5] = {0, 0, 0, 0, 0};
    std::size_t innerZero = 0;
    for (const auto& r : names) {
        const std::string_view key = BranchKey(RecordCode(r.record));
        // Entry 0 counts the keys of one digit. A key outside 1 to 5 digits is left out of this
        // breakdown, though the total above still includes it.
        if (!key.empty() && key.size() <= 5)
            ++byDigits[key.size() - 1];
        // Counts keys such as 105, where a zero stands among the significant digits.
        if (key.find('0') != std::string_view::npos)
            ++innerZero;
    }
    out << Utf8ToCp1251(Msg("  by significant digits:"));
    for (int d = 0; d < 5; ++d)
        out << (d ? ", " : " ") << d + 1 << ": " << byDigits[d] << "/" << kPublishedByDigits[d];
    out << "\n"
        << Utf8ToCp1251(
               Msg("  codes with an inner zero: %1$s/%2$s", innerZero, kPublishedInnerZeroCodes))
        << "\n";

    CountLine(out, OKONH_N_("enterprises (shOkonh1)"), enterprises.size(), kPublishedEnterprises);
    KindLine(out, CountByKind(enterprises));
    CountLine(out, OKONH_N_("introduction lines"), introduction.size(),
              kPublishedIntroductionLines);
    KindLine(out, CountByKind(introduction));

    out << Utf8ToCp1251(Msg("cited documents:")) << "\n";
    for (const auto& s : sources) {
        // A source that nothing cites is still listed, with zeros. The citation on the second line
        // is written without conversion, unlike the catalogue's words.
        out << Utf8ToCp1251(
                   Msg("  %1$s (%2$s): names %3$s, enterprises %4$s, introduction lines %5$s",
                       s.key, SourceKindName(s.kind), CountSource(names, s.key),
                       CountSource(enterprises, s.key), CountSource(introduction, s.key)))
            << "\n    " << ToSource(s).Citation() << "\n";
    }
    return out.str();
}

} // namespace okonh
