// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "storage/TFormStorage.h"

#include "ini/TIniFile.h"
#include "storage/SettingsLock.h"

#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <unordered_map>

namespace okonh::platform {
namespace {

// Decimal with an optional sign, blanks around it allowed; anything else, or a value out of
// range, gives `def`.
int ToInt(std::string_view text, int def) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return def;
    return value;
}

std::string ItemKey(std::size_t index) {
    char key[32];
    std::snprintf(key, sizeof key, "Item%zu", index);
    return key;
}

// A value that starts and ends with the same kind of quote would lose that pair on reading.
std::string Quoted(const std::string& value) {
    if (!value.empty() && ((value.front() == '"' && value.back() == '"') ||
                           (value.front() == '\'' && value.back() == '\'')))
        return '"' + value + '"';
    return value;
}

// A count up to this is restored as written even where the file holds fewer entries (the
// missing ones read as empty); a larger one is held to the keys the section really has, so an
// absurd count neither runs away with memory nor leaves a trail of blank entries.
constexpr std::size_t kCountAlwaysKept = 1024;

// The stored list: nothing when the file's version is older than the store's or the count is
// not a positive number.
std::optional<std::vector<std::string>> ReadItems(const TIniFile& ini, const std::string& section,
                                                  const std::string& itemsSection) {
    if (ToInt(ini.ReadString(section, "FormVersion", ""), 0) < TFormStorage::kVersion)
        return std::nullopt;
    const int count = ToInt(ini.ReadString(itemsSection, "Count", "0"), 0);
    if (count <= 0)
        return std::nullopt;
    std::size_t n = static_cast<std::size_t>(count);
    if (n > kCountAlwaysKept) {
        n = std::min(n, ini.KeyCount(itemsSection));
        while (n > 0 && !ini.HasKey(itemsSection, ItemKey(n - 1)))
            --n;
    }
    std::vector<std::string> items;
    items.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        items.push_back(ini.ReadString(itemsSection, ItemKey(i), ""));
    return items;
}

// This run's entries in their order, then those another copy saved meanwhile: each stored entry
// not matched by one of this run's, repeats counted, in stored order.
std::vector<std::string> Merged(const std::vector<std::string>& ours,
                                const std::vector<std::string>& stored) {
    std::unordered_map<std::string_view, std::size_t> unmatched;
    for (const std::string& item : ours)
        ++unmatched[item];
    std::vector<std::string> merged = ours;
    for (const std::string& item : stored) {
        const auto found = unmatched.find(item);
        if (found != unmatched.end() && found->second > 0)
            --found->second;
        else
            merged.push_back(item);
    }
    return merged;
}

} // namespace

TFormStorage::TFormStorage(QString iniFileName, std::string section,
                           const std::string& storedProperty)
    : m_iniFileName(iniFileName), m_fileName(ProfilePath(iniFileName)),
      m_section(std::move(section)) {
    std::string item = storedProperty;
    std::replace(item.begin(), item.end(), '.', '_');
    char composed[512];
    std::snprintf(composed, sizeof composed, "%s.%s", m_section.c_str(), item.c_str());
    m_itemsSection = composed;
}

TFormStorage::RestoreResult TFormStorage::Restore() {
    RestoreResult result;
    if (m_fileName.isEmpty()) {
        // No file to read: an empty history, as on a first run; the save reports what was lost.
        m_restored = true;
        return result;
    }
    const TIniFile ini = [this] {
        // A file rewritten in place is never read half-written.
        const SettingsLock lock(m_fileName, SettingsLock::Kind::Shared);
        return TIniFile(m_fileName);
    }();
    if (ini.State() == TIniFile::LoadState::Failed) {
        // Not marked as restored, so the unreadable file is not overwritten at the end.
        result.error = QStringLiteral("Unable to read %1: %2").arg(m_fileName, ini.ErrorText());
        return result;
    }
    if (auto items = ReadItems(ini, m_section, m_itemsSection)) {
        result.items = std::move(*items);
        result.replace = true;
    }
    m_restored = true;
    return result;
}

QString TFormStorage::Save(const std::vector<std::string>& items) {
    if (!m_restored || m_saved)
        return {};
    // One attempt per run: a failure is reported once, not again at destruction.
    m_saved = true;
    const QString failed = QStringLiteral("Unable to write to %1")
                               .arg(m_fileName.isEmpty() ? m_iniFileName : m_fileName);
    if (m_fileName.isEmpty())
        return failed;
    // The lock file needs the folder.
    MakeSettingsFolder(QFileInfo(m_fileName).absolutePath());
    // Another copy of the program may have saved since this one restored: the file is read
    // again under the lock and its entries are kept.
    const SettingsLock lock(m_fileName, SettingsLock::Kind::Exclusive);
    TIniFile ini(m_fileName);
    if (ini.State() == TIniFile::LoadState::Failed)
        return failed;
    const std::vector<std::string> all = Merged(
        items, ReadItems(ini, m_section, m_itemsSection).value_or(std::vector<std::string>{}));
    bool ok = ini.WriteString(m_section, "FormVersion", std::to_string(kVersion));
    ini.EraseSection(m_itemsSection);
    if (!all.empty()) {
        ok = ok && ini.WriteString(m_itemsSection, "Count", std::to_string(all.size()));
        for (std::size_t i = 0; ok && i < all.size(); ++i)
            ok = ini.WriteString(m_itemsSection, ItemKey(i), Quoted(all[i]));
    }
    if (!ok || !ini.UpdateFile())
        return failed;
    return {};
}

} // namespace okonh::platform
