// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace okonh::ui {

// The files of a window import that hold a transition key rather than the classifier, told by
// their columns or their heading.
QStringList KeyFilesAmong(const QStringList& files);

struct WindowKeyImport {
    bool stored = false;  // the key is stored; the next answer reads it
    QString report;       // for the box, whether stored or not
    bool warning = false; // refused, or codes were left out
};
// Reads the key files (the edition from their headings: the window has no option for it) and
// stores the key in place of the one stored before, under the data folder's lock.
WindowKeyImport ImportKeyInWindow(const QStringList& files);

} // namespace okonh::ui
