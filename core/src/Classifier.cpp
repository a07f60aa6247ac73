// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/Classifier.h"

#include <string>

namespace okonh {

// Appends the compiled-in records to a table in their stored order, without clearing it first, and
// finds a compiled-in source by exact key.
void LoadNames(ClassifierTable& table) {
    for (const auto& r : CompiledNames())
        table.Add(std::string(r.record));
}

void LoadEnterprises(ClassifierTable& table) {
    for (const auto& r : CompiledEnterprises())
        table.Add(std::string(r.record));
}

const CompiledSource* FindCompiledSource(std::string_view key) {
    for (const auto& s : CompiledSources())
        if (s.key == key)
            return &s;
    // An unknown key gives null, so callers must test the result.
    return nullptr;
}

} // namespace okonh
