// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/KeyTable.h"
#include "okonh/UserTables.h"

#include <optional>
#include <string>
#include <string_view>

namespace okonh {

// The transition key is stored beside the imported tables, as one file replaced whole.
inline constexpr const char* kKeyStoreName = "okved-key.tsv";
std::string KeyStorePath(const std::string& folder);
bool HasStoredKey(const std::string& folder);

std::string FormatKey(const KeyTable& key);
// False, with a message naming the line, when `content` is not one whole key store.
bool ParseKey(std::string_view content, KeyTable& key, std::string& error);

// Replaces the stored key through the same store mechanism as the tables (ReplaceStoreFile);
// the caller holds LockUserTables. Empty on success, else what failed (English).
std::string WriteKey(const std::string& folder, const KeyTable& key, StoreFileSystem& fs);
std::string WriteKey(const std::string& folder, const KeyTable& key);
// Removes the stored key; an absent one is not an error.
std::string ForgetKey(const std::string& folder);

enum class KeyState {
    Absent,     // none imported
    InUse,      // read whole
    Unreadable, // the file cannot be read
    Damaged,    // not one whole store of this program
};

struct KeyLoad {
    KeyState state = KeyState::Absent;
    std::string path;
    std::string detail; // why it is not used (English)
    KeyTable key;
};

// Never throws for a bad store: its state says why it is not used.
KeyLoad LoadKey(const std::string& folder);

// The key read from its store the first time an answer needs it, not at start-up: most runs
// and most windows never show an OKVED code.
class KeyStore {
public:
    explicit KeyStore(std::string folder) : m_folder(std::move(folder)) {}
    const KeyLoad& Get();
    // After an import or a forget: the next Get reads the store again.
    void Reset() { m_load.reset(); }
    void Set(KeyLoad load) { m_load = std::move(load); }

private:
    std::string m_folder;
    std::optional<KeyLoad> m_load;
};

// The key's lines of the data report: its pairs, the OKONH codes it covers of the published
// count, the OKVED names it holds and its editions (UTF-8).
std::string KeyReport(const KeyLoad& load);

} // namespace okonh
