// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "common/MessageBox.h"

#include "common/Application.h"

#include <QMessageBox>

namespace okonh::ui {
namespace {

// Shows the program's modal boxes. The three public functions differ only in the kind and caption
// they pass to Show, which hands them to the hook if one is set and otherwise runs a QMessageBox.
// The hook is shared by all of them, and setting an empty one brings the real boxes back.
MessageHook& Hook() {
    static MessageHook hook;
    return hook;
}

void Show(QWidget* parent, BoxKind kind, const QString& caption, const QString& text) {
    if (Hook()) {
        Hook()(kind, caption, text);
        return;
    }
    const QMessageBox::Icon icon = kind == BoxKind::Error     ? QMessageBox::Critical
                                   : kind == BoxKind::Warning ? QMessageBox::Warning
                                                              : QMessageBox::NoIcon;
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    // Runs a nested event loop, so other events are handled before this returns.
    box.exec();
}

} // namespace

void ShowMessage(QWidget* parent, const QString& caption, const QString& text) {
    Show(parent, BoxKind::Message, caption, text);
}

void ShowWarning(QWidget* parent, const QString& caption, const QString& text) {
    Show(parent, BoxKind::Warning, caption, text);
}

void ShowError(QWidget* parent, const QString& text) {
    Show(parent, BoxKind::Error, ApplicationTitle(), text);
}

void SetMessageHook(MessageHook hook) {
    Hook() = std::move(hook);
}

} // namespace okonh::ui
