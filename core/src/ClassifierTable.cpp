// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/ClassifierTable.h"

#include "Collation.h"
#include "okonh/Text.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace okonh {

ClassifierTable::ClassifierTable() = default;
ClassifierTable::~ClassifierTable() = default;
ClassifierTable::ClassifierTable(ClassifierTable&&) noexcept = default;
ClassifierTable& ClassifierTable::operator=(ClassifierTable&&) noexcept = default;

namespace {

bool HasCodePrefix(std::string_view record) {
    return record.size() >= 5 && AllDigits(record.substr(0, 5));
}

} // namespace

std::size_t ClassifierTable::EndOf(std::size_t index) const {
    return (index + 1 < m_starts.size() ? m_starts[index + 1] : m_joined.size()) - 1;
}

std::string_view ClassifierTable::At(std::size_t index) const {
    if (index >= m_starts.size())
        throw std::out_of_range("ClassifierTable::At");
    return {m_joined.data() + m_starts[index], EndOf(index) - m_starts[index]};
}

int ClassifierTable::CompareAt(std::size_t index, std::string_view record,
                               std::optional<std::string>& recordKey) {
    const std::string_view held = At(index);
    // Digits collate in their own order and are never ignored, so two records whose codes
    // differ are ordered by their codes, as the collator would order them.
    if (HasCodePrefix(held) && HasCodePrefix(record)) {
        const int byCode = held.substr(0, 5).compare(record.substr(0, 5));
        if (byCode != 0)
            return byCode;
    }
    if (m_keys.empty())
        m_keys.resize(m_starts.size());
    if (!m_keys[index])
        m_keys[index] = detail::CollationKey(held, detail::CaseRule::Ignore);
    if (!recordKey)
        recordKey = detail::CollationKey(record, detail::CaseRule::Ignore);
    return m_keys[index]->compare(*recordKey);
}

void ClassifierTable::Reserve(std::size_t records, std::size_t bytes) {
    m_starts.reserve(m_starts.size() + records);
    m_joined.reserve(m_joined.size() + bytes + records);
}

bool ClassifierTable::Add(std::string_view record) {
    std::optional<std::string> key;
    // Records usually arrive in order, so try the end before searching.
    std::size_t pos = m_starts.size();
    if (pos > 0 && CompareAt(pos - 1, record, key) >= 0) {
        std::size_t low = 0, high = pos;
        while (low < high) {
            const std::size_t mid = low + (high - low) / 2;
            if (CompareAt(mid, record, key) < 0)
                low = mid + 1;
            else
                high = mid;
        }
        pos = low;
        if (pos < m_starts.size() && CompareAt(pos, record, key) == 0)
            return false;
    }
    if (!m_keys.empty())
        m_keys.insert(m_keys.begin() + static_cast<std::ptrdiff_t>(pos), std::move(key));
    const std::size_t at = pos < m_starts.size() ? m_starts[pos] : m_joined.size();
    const auto where = m_joined.begin() + static_cast<std::ptrdiff_t>(at);
    m_joined.insert(m_joined.insert(where, record.begin(), record.end()) +
                        static_cast<std::ptrdiff_t>(record.size()),
                    '\0');
    for (std::size_t i = pos; i < m_starts.size(); ++i)
        m_starts[i] += record.size() + 1;
    m_starts.insert(m_starts.begin() + static_cast<std::ptrdiff_t>(pos), at);
    return true;
}

std::size_t ClassifierTable::FindFirstContaining(std::string_view needle) const {
    if (needle.find('\0') != std::string_view::npos) {
        for (std::size_t i = 0; i < Count(); ++i)
            if (At(i).find(needle) != std::string_view::npos)
                return i;
        return npos;
    }
    if (needle.empty())
        return m_starts.empty() ? npos : 0;
    // Counted in places, not pointers: an empty table has no buffer, and a pointer past the end
    // of one is undefined even when it is only compared.
    if (needle.size() > m_joined.size())
        return npos;
    // memchr skips the Cyrillic text at memory speed; only a byte equal to the key's first
    // digit costs a comparison. It looks only where the whole needle still fits.
    const char* const begin = m_joined.data();
    const std::size_t last = m_joined.size() - needle.size();
    for (std::size_t at = 0; at <= last; ++at) {
        const void* hit = std::memchr(begin + at, needle.front(), last - at + 1);
        if (!hit)
            return npos;
        at = static_cast<std::size_t>(static_cast<const char*>(hit) - begin);
        if (std::memcmp(begin + at, needle.data(), needle.size()) == 0)
            return static_cast<std::size_t>(std::upper_bound(m_starts.begin(), m_starts.end(), at) -
                                            m_starts.begin()) -
                   1;
    }
    return npos;
}

} // namespace okonh
