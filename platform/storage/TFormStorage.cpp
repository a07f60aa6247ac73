// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "storage/TFormStorage.h"

#include "ini/TIniFile.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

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

// The shortest item line, "Item0=" and its line end.
constexpr std::size_t kShortestItemLine = 7;
// A count up to this is restored as written even where the file holds fewer lines (the missing
// entries read as empty); only a larger one is held to what the file can hold.
constexpr std::size_t kCountAlwaysKept = 1024;

} // namespace

TFormStorage::TFormStorage(QString iniFileName, std::string section,
                           const std::string& storedProperty)
    : m_fileName(ProfilePath(iniFileName)), m_section(std::move(section)) {
    std::string item = storedProperty;
    std::replace(item.begin(), item.end(), '.', '_');
    char composed[512];
    std::snprintf(composed, sizeof composed, "%s.%s", m_section.c_str(), item.c_str());
    m_itemsSection = composed;
}

TFormStorage::RestoreResult TFormStorage::Restore() {
    RestoreResult result;
    const TIniFile ini(m_fileName);
    if (ini.State() == TIniFile::LoadState::Failed) {
        // Not marked as restored, so the unreadable file is not overwritten at the end.
        result.error = QStringLiteral("Unable to read %1: %2").arg(m_fileName, ini.ErrorText());
        return result;
    }
    if (ToInt(ini.ReadString(m_section, "FormVersion", ""), 0) >= kVersion) {
        const int count = ToInt(ini.ReadString(m_itemsSection, "Count", "0"), 0);
        if (count > 0) {
            // Keys past those present read as empty; no file holds more keys than its size
            // allows, so a huge count cannot run away with memory or time.
            const std::size_t n =
                std::min(static_cast<std::size_t>(count),
                         std::max(kCountAlwaysKept, ini.FileSize() / kShortestItemLine));
            result.items.reserve(n);
            for (std::size_t i = 0; i < n; ++i)
                result.items.push_back(ini.ReadString(m_itemsSection, ItemKey(i), ""));
            result.replace = true;
        }
    }
    m_restored = true;
    return result;
}

QString TFormStorage::Save(const std::vector<std::string>& items) {
    if (!m_restored || m_saved)
        return {};
    // One attempt per run: a failure is reported once, not again at destruction.
    m_saved = true;
    const QString failed = QStringLiteral("Unable to write to %1").arg(m_fileName);
    TIniFile ini(m_fileName);
    if (ini.State() == TIniFile::LoadState::Failed)
        return failed;
    bool ok = ini.WriteString(m_section, "FormVersion", std::to_string(kVersion));
    ini.EraseSection(m_itemsSection);
    if (!items.empty()) {
        ok = ok && ini.WriteString(m_itemsSection, "Count", std::to_string(items.size()));
        for (std::size_t i = 0; ok && i < items.size(); ++i)
            ok = ini.WriteString(m_itemsSection, ItemKey(i), Quoted(items[i]));
    }
    if (!ok || !ini.UpdateFile())
        return failed;
    return {};
}

} // namespace okonh::platform
