// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "common/FileDialog.h"

#include <QFileDialog>

namespace okonh::ui {
namespace {

FileDialogHook& Hook() {
    static FileDialogHook hook;
    return hook;
}

} // namespace

QStringList AskOpenFiles(QWidget* parent, const QString& caption, const QString& filter) {
    if (Hook())
        return Hook()(caption, filter);
    return QFileDialog::getOpenFileNames(parent, caption, QString(), filter);
}

void SetFileDialogHook(FileDialogHook hook) {
    Hook() = std::move(hook);
}

} // namespace okonh::ui
