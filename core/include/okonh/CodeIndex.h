// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace okonh {

class ClassifierTable;

// The record of each five-digit code of one table, found in constant time whatever the table's
// size: a direct array over the 100 000 codes, built once. For a table the data check accepts
// it finds what a scan for the code finds; the window's look-up keeps its scan. The table must
// outlive the index and stay unchanged.
class CodeIndex {
public:
    explicit CodeIndex(const ClassifierTable& table);

    // The first record, in table order, whose code is `code`; none when there is none or `code`
    // is not five digits.
    std::optional<std::string_view> Find(std::string_view code) const;

private:
    struct Free {
        void operator()(std::uint32_t* p) const { std::free(p); }
    };
    const ClassifierTable* m_table;
    // Record index + 1, 0 for none. Zeroed pages come from the system untouched, so a small
    // table pays only for the pages its codes fall on.
    std::unique_ptr<std::uint32_t, Free> m_slots;
};

} // namespace okonh
