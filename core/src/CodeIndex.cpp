// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/CodeIndex.h"

#include "okonh/ClassifierTable.h"
#include "okonh/Record.h"

#include <new>

namespace okonh {
namespace {

constexpr std::size_t kCodes = 100000;

// The code's number, or kCodes when it is not five digits.
std::size_t Slot(std::string_view code) {
    if (code.size() != 5)
        return kCodes;
    std::size_t value = 0;
    for (const char c : code) {
        if (c < '0' || c > '9')
            return kCodes;
        value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    return value;
}

} // namespace

CodeIndex::CodeIndex(const ClassifierTable& table)
    : m_table(&table),
      m_slots(static_cast<std::uint32_t*>(std::calloc(kCodes, sizeof(std::uint32_t)))) {
    if (!m_slots)
        throw std::bad_alloc();
    std::uint32_t* slots = m_slots.get();
    for (std::size_t i = 0; i < table.Count(); ++i) {
        const std::size_t slot = Slot(RecordCode(table.At(i)));
        // The first record of a code in table order is the one a scan finds.
        if (slot < kCodes && slots[slot] == 0)
            slots[slot] = static_cast<std::uint32_t>(i + 1);
    }
}

std::optional<std::string_view> CodeIndex::Find(std::string_view code) const {
    const std::size_t slot = Slot(code);
    if (slot >= kCodes)
        return std::nullopt;
    const std::uint32_t at = m_slots.get()[slot];
    if (at == 0)
        return std::nullopt;
    return m_table->At(at - 1);
}

} // namespace okonh
