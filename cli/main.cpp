// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "CommandLine.h"
#include "OutputDescriptor.h"

#include <csignal>
#include <exception>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    // A reader that goes away is a failed write, answered by the documented status 1, not a
    // signal that ends the program without a word.
    std::signal(SIGPIPE, SIG_IGN);
    std::ios::sync_with_stdio(false);
    okonh::cli::OutputDescriptor buffer(STDOUT_FILENO);
    std::ostream out(&buffer);
    try {
        return okonh::cli::Run(std::vector<std::string>(argv + 1, argv + argc), std::cin, out,
                               std::cerr);
    } catch (const std::exception& e) {
        // A private library that cannot be opened, or memory that cannot be had.
        out.flush();
        std::cerr << "okonh: " << e.what() << "\n";
        return okonh::cli::kExitIoError;
    }
}
