// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace okonh {

// A private library of the program opened when it is first needed, so that a look-up does not
// load what only an import, a search by words or a sort needs (the readers, the stemmer, ICU).
// Looked for beside the program's own folder (lib/okonh/modules next to bin/, as in the build
// tree), then in the folder it is installed to. A library of another version is refused.
class OnDemandModule {
public:
    // The library okonh-NAME.so, opened once for the process; throws ModuleUnavailable saying
    // what is missing when it cannot be had. One that could not be had is looked for again at
    // the next call.
    static const OnDemandModule& Get(const std::string& name);

    // The address of `symbol` in it; throws ModuleUnavailable when it lacks the symbol.
    void* Symbol(const char* symbol) const;

    // For tests: the folders looked in, in place of the two above; empty restores them. The
    // modules opened before are looked for again at the next call, but stay loaded.
    static void LookIn(std::vector<std::string> folders);

private:
    explicit OnDemandModule(void* handle, std::string path)
        : m_handle(handle), m_path(std::move(path)) {}
    void* m_handle;
    std::string m_path;
};

// Why a module could not be had; what() says it in English, and the parts let a window say it in
// its own words.
class ModuleUnavailable : public std::runtime_error {
public:
    enum class Reason {
        Missing,      // in none of the folders: `detail` lists the paths looked at
        Unloadable,   // the loader refused it: `detail` is its message
        OtherVersion, // built with another version of the program
        LacksEntry,   // opened, but without the entry point `detail`
    };
    ModuleUnavailable(Reason reason, std::string file, std::string detail, const std::string& what)
        : std::runtime_error(what), m_reason(reason), m_file(std::move(file)),
          m_detail(std::move(detail)) {}

    Reason Why() const { return m_reason; }
    // The library's name (okonh-import.so) when missing, else its path.
    const std::string& File() const { return m_file; }
    const std::string& Detail() const { return m_detail; }

private:
    Reason m_reason;
    std::string m_file;
    std::string m_detail;
};

} // namespace okonh

// Every module defines it, returning the version it was built with.
#define OKONH_MODULE_VERSION_SYMBOL "okonh_module_version"
