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
    // Returns false when it was dropped.
    bool Add(std::string record);
    // Room for `records` more records of `bytes` in all, so that a large table is not grown by
    // doubling to twice its size.
    void Reserve(std::size_t records, std::size_t bytes);

    std::size_t Count() const { return m_records.size(); }
    const std::string& At(std::size_t index) const { return m_records.at(index); }

    // Index of the first record, in table order, in which `needle` occurs; npos when none.
    // Still one linear scan, but over one buffer instead of record by record.
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::size_t FindFirstContaining(std::string_view needle) const;

private:
    void Rejoin();
    // Order of m_records[index] against `record`: <0, 0 or >0.
    int CompareAt(std::size_t index, const std::string& record,
                  std::optional<std::string>& recordKey);

    std::vector<std::string> m_records;
    // Collation keys, parallel to m_records, made only when two records tie on their codes:
    // checked data never needs one, so loading it costs no collator.
    std::vector<std::optional<std::string>> m_keys;
    // All records joined, each followed by a NUL; a needle without NUL cannot match across two.
    std::string m_joined;
    std::vector<std::size_t> m_starts; // offset of each record in m_joined
};

} // namespace okonh
