// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// The floor a one-shot look-up is held against: a C++ program that prints two lines.
#include <iostream>

int main() {
    std::ios::sync_with_stdio(false);
    std::cout << "first line\nsecond line\n";
}
