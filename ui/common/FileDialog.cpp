// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "common/FileDialog.h"

#include <QFileDialog>
#include <QSettings>

namespace okonh::ui {
namespace {

FileDialogHook& Hook() {
    static FileDialogHook hook;
    return hook;
}

// Qt's file dialog writes its own state (last folder, sidebar, recent folders) to the user's
// QtProject.conf whenever one closes, and to /.config without a home; the program keeps no
// settings but its history. The user-scope settings of Qt's own components are pointed below
// /dev/null, which is never a folder, so that file is neither read nor written. The program itself
// keeps nothing through QSettings.
void KeepQtSettingsUnwritten() {
    static const bool done = [] {
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
        return true;
    }();
    (void)done;
}

} // namespace

QStringList AskOpenFiles(QWidget* parent, const QString& caption, const QString& filter) {
    if (Hook())
        return Hook()(caption, filter);
    KeepQtSettingsUnwritten();
    return QFileDialog::getOpenFileNames(parent, caption, QString(), filter);
}

void SetFileDialogHook(FileDialogHook hook) {
    Hook() = std::move(hook);
}

} // namespace okonh::ui
