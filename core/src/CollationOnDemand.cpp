// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// The collation of a program that links no ICU: the collation module, opened at the first key
// asked for. The command line's look-up asks for none (its tables come in code order); the tree
// by names does.
#include "Collation.h"
#include "okonh/OnDemandModule.h"

namespace okonh::detail {

std::string CollationKey(std::string_view cp1251, CaseRule rule) {
    using Key = void (*)(std::string_view, int, std::string&);
    static const auto key =
        reinterpret_cast<Key>(OnDemandModule::Get("collation").Symbol("okonh_collation_key"));
    std::string out;
    key(cp1251, rule == CaseRule::Ignore ? 0 : 1, out);
    return out;
}

} // namespace okonh::detail
