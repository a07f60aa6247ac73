// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/ClassifierTable.h"
#include "okonh/Encoding.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace okonh::test {

// A table from (code, UTF-8 text) pairs, laid out as shipped records are.
inline ClassifierTable MakeTable(std::initializer_list<std::pair<const char*, const char*>> rows) {
    ClassifierTable table;
    for (const auto& [code, text] : rows)
        table.Add(std::string(code) + "\t" + Utf8ToCp1251(text) + "\t");
    return table;
}

inline std::string Cp(const std::string& utf8) {
    return Utf8ToCp1251(utf8);
}
inline std::string U8(std::string_view cp1251) {
    return Cp1251ToUtf8(cp1251);
}

} // namespace okonh::test
