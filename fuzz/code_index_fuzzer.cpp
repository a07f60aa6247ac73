// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Checks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// An empty string from the check means the input passed. Otherwise the reason is printed before
// the abort, which is what makes libFuzzer record the input as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string failed =
        okonh::fuzz::CheckCodeIndex(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!failed.empty()) {
        std::fprintf(stderr, "code_index: %s\n", failed.c_str());
        std::abort();
    }
    return 0;
}
