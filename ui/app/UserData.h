// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/ClassifierData.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace okonh::ui {

// What a user reads when the stored tables cannot be used, or empty when they can.
QString UntrustedTablesMessage(const UserDataStatus& status);

// An import started from a window: the files are read, checked and stored, all or nothing.
struct WindowImport {
    bool applied = false; // the new tables are stored; `data` holds them
    ClassifierData data;
    QString report;       // for the box, whether applied or not
    bool warning = false; // lines were left out, or nothing was taken: a warning's icon
};
WindowImport ImportInWindow(const QStringList& files);

// Shows a message box once `window` has been shown (in the next turn of the event loop when it
// is already) and no modal window stands before it.
void ShowWhenShown(QWidget* window, const QString& text);

} // namespace okonh::ui
