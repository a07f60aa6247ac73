// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <string>
#include <vector>

namespace okonh::platform {

// Keeps one window's list property in an INI settings file across runs: restored when the window
// is first shown, saved once when it closes (or, failing that, when it is destroyed).
// Entries are Windows-1251 text, top of the list first.
class TFormStorage {
public:
    static constexpr int kVersion = 0;

    // `iniFileName` is resolved as a bare settings name; `section` is the window's name and
    // `storedProperty` the path of the kept property, such as "txtKod.Items". Where the name
    // finds no place (no home), the history starts empty and every save fails.
    TFormStorage(QString iniFileName, std::string section, const std::string& storedProperty);

    struct RestoreResult {
        bool replace = false; // replace the list with `items`
        std::vector<std::string> items;
        QString error; // not empty: the file could not be read
    };
    RestoreResult Restore();

    // Writes the entries once per run, and only after a restore; empty when done or when there
    // was nothing to do, else the message to show.
    QString Save(const std::vector<std::string>& items);

    bool Restored() const { return m_restored; }
    bool Saved() const { return m_saved; }
    // Empty when the settings have no place.
    const QString& FileName() const { return m_fileName; }
    const std::string& ItemsSection() const { return m_itemsSection; }

private:
    QString m_iniFileName;
    QString m_fileName;
    std::string m_section;
    std::string m_itemsSection;
    bool m_restored = false;
    bool m_saved = false;
};

} // namespace okonh::platform
