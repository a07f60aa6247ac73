// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace okonh::ui {

// A plain message box with one OK button; blocks until it is closed.
void ShowMessage(QWidget* parent, const QString& caption, const QString& text);
// The same with a warning's icon: what was asked for was done only in part.
void ShowWarning(QWidget* parent, const QString& caption, const QString& text);
// The standard error box for a fault caught in an event handler, or a failed save.
void ShowError(QWidget* parent, const QString& text);

// Tests answer boxes through this instead of real modal dialogs: while a hook is set, the box
// is not shown and the hook receives what it would have said.
enum class BoxKind { Message, Warning, Error };
using MessageHook = std::function<void(BoxKind kind, const QString& caption, const QString& text)>;
void SetMessageHook(MessageHook hook);

} // namespace okonh::ui
