// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "Fixtures.h"

#include <string>
#include <vector>

namespace okonh::bench {

namespace fx = okonh::readers::fixtures;

// Made-up records enough for a file of megabytes, each code distinct, with long lists.
const std::vector<fx::Record>& Large() {
    static const auto records = [] {
        auto r = fx::Synthetic(12001, 12001);
        r.erase(r.begin());
        for (auto& record : r)
            for (int i = 0; i < 6; ++i)
                record.enterprises += ", пробные склады, базы и мастерские номер " +
                                      std::to_string(i) + " для замера памяти";
        return r;
    }();
    return records;
}

} // namespace okonh::bench
