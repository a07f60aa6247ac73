// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// A stand-in for a module of the program, built for the test only: of the version it is told,
// and with no entry point but the version's.
extern "C" {

__attribute__((visibility("default"))) const char* okonh_module_version() {
    return OKONH_FAKE_VERSION;
}
}
