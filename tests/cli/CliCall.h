// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "CommandLine.h"

#include <sstream>
#include <string>
#include <vector>

namespace okonh::test {

struct Result {
    int status;
    std::string out;
    std::string err;
};

// Runs the command line in the process, with `input` as its standard input.
inline Result Call(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = cli::Run(args, in, out, err);
    return {status, out.str(), err.str()};
}

} // namespace okonh::test
