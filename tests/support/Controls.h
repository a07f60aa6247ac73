// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>
#include <QWidget>
#include <QtGlobal>

namespace okonh::test {

// A window's control found by its object name. The windows keep their controls to themselves;
// a name that is missing or of another kind is a broken test, so it stops the run with the name.
// A window that is seldom opened makes its controls when Qt first polishes it, before it first
// shows it; a window looked into here is polished first, as showing it would.
template <class T> T* Control(const QObject* window, const char* name) {
    if (window->isWidgetType())
        static_cast<const QWidget*>(window)->ensurePolished();
    T* control = window->findChild<T*>(QString::fromLatin1(name));
    if (control == nullptr)
        qFatal("%s has no control %s of the expected kind", qPrintable(window->objectName()), name);
    return control;
}

} // namespace okonh::test
