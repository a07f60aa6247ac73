#include "okonh/ClassifierTable.h"

#include <algorithm>
#include <cstring>

#include "Collation.h"

namespace okonh {

ClassifierTable::ClassifierTable() = default;
ClassifierTable::~ClassifierTable() = default;
ClassifierTable::ClassifierTable(ClassifierTable&&) noexcept = default;
ClassifierTable& ClassifierTable::operator=(ClassifierTable&&) noexcept = default;

bool ClassifierTable::Add(std::string record) {
    std::string key = detail::CollationKey(record, detail::CaseRule::Ignore);
    // Records usually arrive in order, so try the end before searching.
    auto pos = m_keys.end();
    if (!m_keys.empty() && !(m_keys.back() < key))
        pos = std::lower_bound(m_keys.begin(), m_keys.end(), key);
    if (pos != m_keys.end() && *pos == key)
        return false;
    const auto index = pos - m_keys.begin();
    const bool atEnd = pos == m_keys.end();
    m_keys.insert(pos, std::move(key));
    m_records.insert(m_records.begin() + index, std::move(record));
    if (atEnd) {
        m_starts.push_back(m_joined.size());
        m_joined += m_records.back();
        m_joined += '\0';
    } else {
        Rejoin();
    }
    return true;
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
        p = static_cast<const char*>(std::memchr(p, needle.front(), static_cast<std::size_t>(end - p)));
        if (!p || p + needle.size() > end)
            return npos;
        if (std::memcmp(p, needle.data(), needle.size()) == 0) {
            const auto at = static_cast<std::size_t>(p - begin);
            return static_cast<std::size_t>(std::upper_bound(m_starts.begin(), m_starts.end(), at) -
                                            m_starts.begin()) - 1;
        }
    }
    return npos;
}

} // namespace okonh
