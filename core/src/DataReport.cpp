// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/DataReport.h"

#include "okonh/Record.h"

#include <sstream>

namespace okonh {
namespace {

void SourceLine(std::ostringstream& out, std::span<const CompiledRecord> records) {
    std::size_t counts[3] = {0, 0, 0};
    for (const auto& r : records)
        ++counts[static_cast<int>(r.source)];
    out << "  by source: spec " << counts[0] << ", published " << counts[1] << ", recalled "
        << counts[2] << "\n";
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

std::string DataReport(std::span<const CompiledRecord> names,
                       std::span<const CompiledRecord> enterprises, std::size_t introductionLines) {
    std::ostringstream out;
    out << "OKONH data report\n";
    CountLine(out, "names (shOKONH)", names.size(), kPublishedNames);
    SourceLine(out, names);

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
    SourceLine(out, enterprises);
    CountLine(out, "introduction lines", introductionLines, kPublishedIntroductionLines);
    return out.str();
}

} // namespace okonh
