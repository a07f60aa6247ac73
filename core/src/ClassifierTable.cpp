// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/ClassifierTable.h"

#include "Collation.h"
#include "okonh/Text.h"

#include <algorithm>
#include <cstring>

namespace okonh {

ClassifierTable::ClassifierTable() = default;
ClassifierTable::~ClassifierTable() = default;
ClassifierTable::ClassifierTable(ClassifierTable&&) noexcept = default;
ClassifierTable& ClassifierTable::operator=(ClassifierTable&&) noexcept = default;

namespace {

bool HasCodePrefix(const std::string& record) {
    return record.size() >= 5 && AllDigits(std::string_view(record).substr(0, 5));
}

} // namespace

int ClassifierTable::CompareAt(std::size_t index, const std::string& record,
                               std::optional<std::string>& recordKey) {
    const std::string& held = m_records[index];
    // Digits collate in their own order and are never ignored, so two records whose codes
    // differ are ordered by their codes, as the collator would order them.
    if (HasCodePrefix(held) && HasCodePrefix(record)) {
        const int byCode = held.compare(0, 5, record, 0, 5);
        if (byCode != 0)
            return byCode;
    }
    if (!m_keys[index])
        m_keys[index] = detail::CollationKey(held, detail::CaseRule::Ignore);
    if (!recordKey)
        recordKey = detail::CollationKey(record, detail::CaseRule::Ignore);
    return m_keys[index]->compare(*recordKey);
}

bool ClassifierTable::Add(std::string record) {
    std::optional<std::string> key;
    // Records usually arrive in order, so try the end before searching.
    std::size_t pos = m_records.size();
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
        if (pos < m_records.size() && CompareAt(pos, record, key) == 0)
            return false;
    }
    const bool atEnd = pos == m_records.size();
    m_keys.insert(m_keys.begin() + static_cast<std::ptrdiff_t>(pos), std::move(key));
    m_records.insert(m_records.begin() + static_cast<std::ptrdiff_t>(pos), std::move(record));
    if (atEnd) {
        m_starts.push_back(m_joined.size());
        m_joined += m_records.back();
        m_joined += '\0';
    } else {
        Rejoin();
    }
    return true;
}

void ClassifierTable::Reserve(std::size_t records, std::size_t bytes) {
    m_records.reserve(m_records.size() + records);
    m_keys.reserve(m_keys.size() + records);
    m_starts.reserve(m_starts.size() + records);
    m_joined.reserve(m_joined.size() + bytes + records);
}

void ClassifierTable::Rejoin() {
    m_joined.clear();
    m_starts.clear();
    for (const std::string& record : m_records) {
        m_starts.push_back(m_joined.size());
        m_joined += record;
        m_joined += '\0';
    }
}

std::size_t ClassifierTable::FindFirstContaining(std::string_view needle) const {
    if (needle.find('\0') != std::string_view::npos) {
        for (std::size_t i = 0; i < m_records.size(); ++i)
            if (m_records[i].find(needle) != std::string::npos)
                return i;
        return npos;
    }
    if (needle.empty())
        return m_records.empty() ? npos : 0;
    // memchr skips the Cyrillic text at memory speed; only a byte equal to the key's first
    // digit costs a comparison.
    const char* const begin = m_joined.data();
    const char* const end = begin + m_joined.size();
    for (const char* p = begin; p + needle.size() <= end; ++p) {
        p = static_cast<const char*>(
            std::memchr(p, needle.front(), static_cast<std::size_t>(end - p)));
        if (!p || p + needle.size() > end)
            return npos;
        if (std::memcmp(p, needle.data(), needle.size()) == 0) {
            const auto at = static_cast<std::size_t>(p - begin);
            return static_cast<std::size_t>(std::upper_bound(m_starts.begin(), m_starts.end(), at) -
                                            m_starts.begin()) -
                   1;
        }
    }
    return npos;
}

} // namespace okonh
