// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace okonh::platform {

// An advisory lock that copies of the program running at once take around reading and
// rewriting one settings file. It is held on "<file>.lock" beside the file; where that cannot be
// opened (a folder that refuses new files) on the settings file itself, which is then rewritten
// in place rather than replaced. A lock that cannot be had within a few seconds, or at all, is
// gone without: the file is still read and written, only without the guard.
class SettingsLock {
public:
    enum class Kind { Shared, Exclusive };

    SettingsLock(const QString& file, Kind kind);
    ~SettingsLock();
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

    bool Held() const { return m_fd >= 0; }

    static QString LockFileOf(const QString& file) { return file + QStringLiteral(".lock"); }

private:
    int m_fd = -1;
};

} // namespace okonh::platform
