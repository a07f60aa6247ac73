// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace okonh::ui {

// The desktop's dialog for choosing existing files to open; blocks until it is closed. Empty
// when the user cancelled.
QStringList AskOpenFiles(QWidget* parent, const QString& caption, const QString& filter);

// Tests answer the dialog through this instead of a real modal one: while a hook is set, no
// dialog is shown and the hook's answer is taken.
using FileDialogHook = std::function<QStringList(const QString& caption, const QString& filter)>;
void SetFileDialogHook(FileDialogHook hook);

} // namespace okonh::ui
