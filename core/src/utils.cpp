// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/utils.h"

#include "okonh/ClassifierTable.h"
#include "okonh/Text.h"

#include <algorithm>
#include <vector>

namespace okonh {
namespace {

std::vector<std::string_view> Tokens(std::string_view query) {
    std::vector<std::string_view> tokens;
    std::size_t start = 0;
    for (std::size_t i = 0; i < query.size(); ++i) {
        if (!IsDigit(query[i])) {
            tokens.push_back(query.substr(start, i - start));
            start = i + 1;
        }
    }
    tokens.push_back(query.substr(start));
    return tokens;
}

std::string SearchKey(std::string_view token) {
    std::string key(token);
    if (key.size() < 5)
        key.append(5 - key.size(), '0');
    return key;
}

} // namespace

std::string_view CutQuery(std::string_view query) {
    if (query.size() <= kMaxQueryLength)
        return query;
    std::size_t end = kMaxQueryLength;
    // A run of digits that the cut splits would be looked up as its first digits, a code it is
    // not: it goes with the rest.
    if (IsDigit(query[end]))
        while (end > 0 && IsDigit(query[end - 1]))
            --end;
    return query.substr(0, end);
}

std::vector<std::string> SearchKeys(std::string_view query) {
    std::vector<std::string> keys;
    if (IsBlankText(query))
        return keys;
    for (const auto token : Tokens(query)) {
        std::string key = SearchKey(token);
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(std::move(key));
    }
    return keys;
}

std::string FindByCodes(std::string_view query, const ClassifierTable& table) {
    std::string result;
    if (IsBlankText(query))
        return result;
    // A query may repeat a key up to 128 times; each key is scanned for once.
    std::vector<std::pair<std::string, std::size_t>> seen;
    for (const auto token : Tokens(query)) {
        std::string key = SearchKey(token);
        std::size_t index = ClassifierTable::npos;
        const auto known =
            std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.first == key; });
        if (known != seen.end()) {
            index = known->second;
        } else {
            index = table.FindFirstContaining(key);
            seen.emplace_back(key, index);
        }
        if (index == ClassifierTable::npos)
            continue;
        std::string shown(table.At(index));
        shown.erase(shown.find(key), 6);
        if (!shown.empty())
            shown.pop_back();
        if (!result.empty())
            result += ", ";
        result += shown;
    }
    return result;
}

} // namespace okonh
