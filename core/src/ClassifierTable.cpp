#include "okonh/ClassifierTable.h"

#include <algorithm>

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
    m_keys.insert(pos, std::move(key));
    m_records.insert(m_records.begin() + index, std::move(record));
    return true;
}

} // namespace okonh
