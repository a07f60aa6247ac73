// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Checks.h"
#include "okonh/Classifier.h"
#include "okonh/ClassifierTable.h"
#include "okonh/utils.h"

#include <string>
#include <vector>

namespace okonh::fuzz {
namespace {

struct Tables {
    ClassifierTable names;
    ClassifierTable enterprises;
    Tables() {
        LoadNames(names);
        LoadEnterprises(enterprises);
    }
};

const Tables& Loaded() {
    static const Tables tables;
    return tables;
}

// Record by record, without the joined buffer or the cache of keys the look-up keeps.
std::size_t PlainFind(const ClassifierTable& table, std::string_view needle) {
    for (std::size_t i = 0; i < table.Count(); ++i)
        if (table.At(i).find(needle) != std::string::npos)
            return i;
    return ClassifierTable::npos;
}

std::string PlainLookup(std::string_view query, const ClassifierTable& table) {
    bool blank = true;
    for (const char c : query)
        blank = blank && static_cast<unsigned char>(c) <= ' ';
    if (blank)
        return {};
    std::vector<std::string> keys(1);
    for (const char c : query) {
        if (c >= '0' && c <= '9')
            keys.back() += c;
        else
            keys.emplace_back();
    }
    std::string result;
    for (auto& key : keys) {
        if (key.size() < 5)
            key.append(5 - key.size(), '0');
        const std::size_t index = PlainFind(table, key);
        if (index == ClassifierTable::npos)
            continue;
        std::string shown = table.At(index);
        shown.erase(shown.find(key), key.size() + 1);
        if (!shown.empty())
            shown.pop_back();
        result += result.empty() ? "" : ", ";
        result += shown;
    }
    return result;
}

std::string CheckTable(std::string_view input, const ClassifierTable& table, const char* name) {
    const std::string got = FindByCodes(input, table);
    const std::string want = PlainLookup(input, table);
    if (got != want)
        return std::string(name) + ": FindByCodes gave \"" + got + "\", a plain scan \"" + want +
               "\"";
    // Any needle without a NUL, digits or not, must agree with the plain scan.
    const std::string_view needle = input.substr(0, 12);
    if (table.FindFirstContaining(needle) != PlainFind(table, needle))
        return std::string(name) + ": FindFirstContaining disagrees with a plain scan";
    return {};
}

} // namespace

std::string CheckFindByCodes(std::string_view input) {
    const Tables& t = Loaded();
    if (auto failed = CheckTable(input, t.names, "names"); !failed.empty())
        return failed;
    if (auto failed = CheckTable(input, t.enterprises, "enterprises"); !failed.empty())
        return failed;
    return {};
}

} // namespace okonh::fuzz
