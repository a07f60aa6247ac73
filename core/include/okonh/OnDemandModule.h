// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace okonh {

// A private library of the program opened when it is first needed, so that a look-up does not
// load what only an import, a search by words or a sort needs (the readers, the stemmer, ICU).
// Looked for beside the program's own folder (lib/okonh/modules next to bin/, as in the build
// tree), then in the folder it is installed to. A library of another version is refused.
class OnDemandModule {
public:
    // The library okonh-NAME.so, opened once for the process; throws std::runtime_error saying
    // what is missing when it cannot be had.
    static const OnDemandModule& Get(const std::string& name);

    // The address of `symbol` in it; throws std::runtime_error when it lacks the symbol.
    void* Symbol(const char* symbol) const;

private:
    explicit OnDemandModule(void* handle, std::string path)
        : m_handle(handle), m_path(std::move(path)) {}
    void* m_handle;
    std::string m_path;
};

} // namespace okonh

// Every module defines it, returning the version it was built with.
#define OKONH_MODULE_VERSION_SYMBOL "okonh_module_version"
