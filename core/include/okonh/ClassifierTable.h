// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace okonh {

// A read-only list of classifier records (Windows-1251 text: five code digits, TAB, text, TAB),
// kept in ascending order of the whole record compared case-insensitively. Lookups scan it in
// that order, so the order is part of the contract.
class ClassifierTable {
public:
    ClassifierTable();
    ~ClassifierTable();
    ClassifierTable(ClassifierTable&&) noexcept;
    ClassifierTable& operator=(ClassifierTable&&) noexcept;
    ClassifierTable(const ClassifierTable&) = delete;
    ClassifierTable& operator=(const ClassifierTable&) = delete;

    // Inserts in sorted place; a record equal to one already held is dropped.
    // Returns false when it was dropped. A record whose code follows the last one's is
    // appended at once.
    bool Add(std::string_view record);
    // Room for `records` more records of `bytes` in all, so that a large table is not grown by
    // doubling to twice its size.
    void Reserve(std::size_t records, std::size_t bytes);

    std::size_t Count() const { return m_starts.size(); }
    // Valid until the next Add; a moved table keeps it.
    std::string_view At(std::size_t index) const;

    // Index of the first record, in table order, in which `needle` occurs; npos when none.
    // Still one linear scan, but over one buffer instead of record by record.
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::size_t FindFirstContaining(std::string_view needle) const;

private:
    // Order of the record at `index` against `record`: <0, 0 or >0.
    int CompareAt(std::size_t index, std::string_view record,
                  std::optional<std::string>& recordKey);
    std::size_t EndOf(std::size_t index) const;

    // All records joined, each followed by a NUL, in table order: one buffer rather than a
    // string each, and a needle without NUL cannot match across two records.
    std::vector<char> m_joined;
    std::vector<std::size_t> m_starts; // offset of each record in m_joined
    // Collation keys, parallel to the records once a first one is made, only when two records
    // tie on their codes: checked data never needs one, so loading it costs no collator.
    std::vector<std::optional<std::string>> m_keys;
};

} // namespace okonh
