// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/OnDemandModule.h"

#include "okonh/Messages.h"

#include <dlfcn.h>
#include <limits.h>
#include <map>
#include <memory>
#include <unistd.h>

#ifndef OKONH_MODULE_DIR
// Loads the program's shared libraries by name when first asked for and hands out addresses from
// them. Get looks in its map of opened modules, then in the folders in turn, and keeps a module
// only after its version matches the program's. Symbol then looks up entries in the kept handle.
// Failures are thrown as ModuleUnavailable with a reason and are not remembered, so the next Get
// tries again.
#define OKONH_MODULE_DIR "/usr/lib/okonh/modules"
#endif
#ifndef OKONH_VERSION
#define OKONH_VERSION "0"
#endif

namespace okonh {
namespace {

// lib/okonh/modules beside the folder of the running program: the build tree keeps its modules
// there, and so does an installation whose library folder is plain lib.
std::string BesideProgram() {
    char path[PATH_MAX];
    // readlink adds no NUL, so the string is built from the returned length. On failure the folder
    // is empty and Get skips it.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    std::string folder(path, static_cast<std::size_t>(n));
    // "/usr/bin/okonh" becomes "/usr/bin", and the result "/usr/bin/../lib/okonh/modules".
    folder.erase(folder.find_last_of('/') == std::string::npos ? 0 : folder.find_last_of('/'));
    return folder + "/../lib/okonh/modules";
}

std::vector<std::string>& TestFolders() {
    static std::vector<std::string> folders;
    return folders;
}

// Opened for the process: a module's code may be running when another is asked for.
std::map<std::string, std::unique_ptr<OnDemandModule>>& Opened() {
    static std::map<std::string, std::unique_ptr<OnDemandModule>> opened;
    return opened;
}

} // namespace

// An empty list brings back the default folders. References that Get returned earlier end here, as
// the map owned their objects.
void OnDemandModule::LookIn(std::vector<std::string> folders) {
    TestFolders() = std::move(folders);
    // Forgotten, never closed: what came from them may still be in use.
    Opened().clear();
}

const OnDemandModule& OnDemandModule::Get(const std::string& name) {
    auto& opened = Opened();
    if (const auto it = opened.find(name); it != opened.end())
        return *it->second;
    const std::string file = "okonh-" + name + ".so";
    std::string tried, error;
    std::vector<std::string> folders = TestFolders();
    if (folders.empty())
        folders = {BesideProgram(), std::string(OKONH_MODULE_DIR)};
    for (const std::string& folder : folders) {
        if (folder.empty())
            continue;
        const std::string path = folder + "/" + file;
        // Only an absent file sends the search on to the next folder. One that is present but does
        // not load or match throws.
        if (::access(path.c_str(), F_OK) != 0) {
            tried += (tried.empty() ? "" : ", ") + path;
            continue;
        }
        // RTLD_NOW makes an unresolved function fail here and not at its first call; RTLD_LOCAL
        // keeps the module's symbols from libraries loaded later.
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const std::string why = ::dlerror();
            throw ModuleUnavailable(ModuleUnavailable::Reason::Unloadable, path, why,
                                    Msg("cannot load %1$s: %2$s", path, why));
        }
        using Version = const char* (*)();
        const auto version =
            reinterpret_cast<Version>(::dlsym(handle, OKONH_MODULE_VERSION_SYMBOL));
        // Checked before the module is kept, so no other entry is looked up in a library of
        // another version.
        if (!version || std::string(version()) != OKONH_VERSION) {
            ::dlclose(handle);
            throw ModuleUnavailable(ModuleUnavailable::Reason::OtherVersion, path, {},
                                    Msg("%1$s is not of this version (%2$s) of the program; "
                                        "reinstall it",
                                        path, OKONH_VERSION));
        }
        auto module = std::unique_ptr<OnDemandModule>(new OnDemandModule(handle, path));
        return *opened.emplace(name, std::move(module)).first->second;
    }
    throw ModuleUnavailable(ModuleUnavailable::Reason::Missing, file, tried,
                            Msg("the program's library %1$s is missing (looked for %2$s); "
                                "reinstall the program",
                                file, tried));
}

// The address carries no type, so the caller must cast it to the entry's exact signature.
void* OnDemandModule::Symbol(const char* symbol) const {
    void* address = ::dlsym(m_handle, symbol);
    if (!address)
        throw ModuleUnavailable(ModuleUnavailable::Reason::LacksEntry, m_path, symbol,
                                Msg("%1$s lacks %2$s; reinstall the program", m_path, symbol));
    return address;
}

} // namespace okonh
