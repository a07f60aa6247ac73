// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// Made-up tables at a multiple of the published size, for measuring how the command line grows
// with the table: the published spread of code lengths at the published size, codes spread
// evenly over every possible one (first digit not 0 or 4) above it. Texts as SyntheticTables.h
// makes them; none of it is the classifier's.
#pragma once

#include "SyntheticTables.h"
#include "okonh/UserTables.h"

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace okonh::bench {

inline std::vector<std::string> ScaledCodes(std::size_t scale) {
    std::vector<std::string> codes;
    if (scale <= 1) {
        codes = SyntheticCodes();
        std::sort(codes.begin(), codes.end()); // in code order, as a store holds them
        return codes;
    }
    const std::size_t wanted = kSyntheticNames * scale;
    std::vector<std::string> candidates;
    for (int c = 10001; c <= 99999; ++c)
        if (c / 10000 != 4 && c % 10000 != 0)
            candidates.push_back(std::to_string(c));
    std::set<std::string> chosen = {"10000", "20000", "30000", "50000",
                                    "60000", "70000", "80000", "90000"};
    const std::size_t rest = wanted - chosen.size();
    for (std::size_t i = 0; i < rest && i < candidates.size(); ++i)
        chosen.insert(candidates[i * candidates.size() / rest]);
    return {chosen.begin(), chosen.end()};
}

// The records as an import stores them (UTF-8, one citation): a name for every code, a list of
// 1 to `listItems` items for as many groupings below the top level as the scale asks, spread
// evenly.
inline UserTables ScaledTables(std::size_t scale, std::size_t listItems) {
    detail::Random random;
    UserTables tables;
    tables.citations.push_back({"synthetic.tsv", "2026-01-01"});
    const std::vector<std::string> codes = ScaledCodes(scale);
    const std::size_t lists = kSyntheticLists * std::max<std::size_t>(scale, 1);
    const std::size_t belowTop = codes.size() - 8;
    std::size_t below = 0;
    for (const std::string& code : codes) {
        tables.names.push_back(
            {code, detail::Words(random, 2 + static_cast<int>(random.Next(4))), 0});
        if (code.substr(1) == "0000")
            continue;
        const bool listed = (below + 1) * lists / belowTop > below * lists / belowTop;
        ++below;
        if (!listed)
            continue;
        std::string list;
        const int items = 1 + static_cast<int>(random.Next(static_cast<std::uint32_t>(listItems)));
        for (int k = 0; k < items; ++k)
            list += (k ? ", " : "") + detail::Words(random, 1 + static_cast<int>(random.Next(4)));
        tables.enterprises.push_back({code, list, 0});
    }
    return tables;
}

// A column of codes: the table's codes in a stride, one line in ten a code it lacks.
inline std::string CodeColumn(const std::vector<std::string>& codes, std::size_t lines) {
    std::string missing = "10001";
    while (std::binary_search(codes.begin(), codes.end(), missing))
        missing = std::to_string(std::stoi(missing) + 1);
    std::string column;
    column.reserve(lines * 6);
    for (std::size_t i = 0; i < lines; ++i)
        column += (i % 10 == 9 ? missing : codes[(i * 7) % codes.size()]) + "\n";
    return column;
}

} // namespace okonh::bench
