// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// The collation module (okonh-collation.so): ICU's Russian collation for a program that opens it
// on demand.
#include "Collation.h"

#include <string>
#include <string_view>

extern "C" {

__attribute__((visibility("default"))) const char* okonh_module_version() {
    return OKONH_VERSION;
}

__attribute__((visibility("default"))) void okonh_collation_key(std::string_view cp1251, int rule,
                                                                std::string& out) {
    out = okonh::detail::CollationKey(cp1251, rule == 0 ? okonh::detail::CaseRule::Ignore
                                                        : okonh::detail::CaseRule::Respect);
}
}
