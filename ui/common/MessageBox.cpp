// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "common/MessageBox.h"

#include "common/Application.h"

#include <QMessageBox>

namespace okonh::ui {
namespace {

MessageHook& Hook() {
    static MessageHook hook;
    return hook;
}

void Show(QWidget* parent, BoxKind kind, const QString& caption, const QString& text) {
    if (Hook()) {
        Hook()(kind, caption, text);
        return;
    }
    QMessageBox box(kind == BoxKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon, caption,
                    text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

void ShowMessage(QWidget* parent, const QString& caption, const QString& text) {
    Show(parent, BoxKind::Message, caption, text);
}

void ShowError(QWidget* parent, const QString& text) {
    Show(parent, BoxKind::Error, ApplicationTitle(), text);
}

void SetMessageHook(MessageHook hook) {
    Hook() = std::move(hook);
}

} // namespace okonh::ui
