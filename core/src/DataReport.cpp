// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/DataReport.h"

#include "okonh/Record.h"

#include <sstream>

namespace okonh {
namespace {

template <typename Item> KindCounts Count(std::span<const Item> items) {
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
    out << "  by kind:";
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

void CountLine(std::ostringstream& out, const char* what, std::size_t have, std::size_t published) {
    out << what << ": " << have << " of " << published << " published";
    if (have < published)
        out << " (" << published - have << " missing)";
    else if (have > published)
        out << " (" << have - published << " more than published)";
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
    out << "OKONH data report\n";
    CountLine(out, "names (shOKONH)", names.size(), kPublishedNames);
    KindLine(out, CountByKind(names));

    std::size_t byDigits[5] = {0, 0, 0, 0, 0};
    std::size_t innerZero = 0;
    for (const auto& r : names) {
        const std::string_view key = BranchKey(RecordCode(r.record));
        if (!key.empty() && key.size() <= 5)
            ++byDigits[key.size() - 1];
        if (key.find('0') != std::string_view::npos)
            ++innerZero;
    }
    out << "  by significant digits:";
    for (int d = 0; d < 5; ++d)
        out << (d ? ", " : " ") << d + 1 << ": " << byDigits[d] << "/" << kPublishedByDigits[d];
    out << "\n  codes with an inner zero: " << innerZero << "/" << kPublishedInnerZeroCodes << "\n";

    CountLine(out, "enterprises (shOkonh1)", enterprises.size(), kPublishedEnterprises);
    KindLine(out, CountByKind(enterprises));
    CountLine(out, "introduction lines", introduction.size(), kPublishedIntroductionLines);
    KindLine(out, CountByKind(introduction));

    out << "cited documents:\n";
    for (const auto& s : sources) {
        out << "  " << s.key << " (" << SourceKindName(s.kind) << "): names "
            << CountSource(names, s.key) << ", enterprises " << CountSource(enterprises, s.key)
            << ", introduction lines " << CountSource(introduction, s.key) << "\n    "
            << ToSource(s).Citation() << "\n";
    }
    return out.str();
}

} // namespace okonh
