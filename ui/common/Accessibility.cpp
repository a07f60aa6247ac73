// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "common/Accessibility.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

namespace okonh::ui {
namespace {

QString FirstLine(const QString& text) {
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}

QString OwnCaption(const QWidget* widget) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    return {};
}

} // namespace

void NameControls(QWidget* window) {
    const QList<QWidget*> controls = window->findChildren<QWidget*>();
    for (QWidget* control : controls) {
        if (const auto* label = qobject_cast<const QLabel*>(control); label && label->buddy())
            if (label->buddy()->accessibleName().isEmpty())
                label->buddy()->setAccessibleName(label->text().remove(QLatin1Char('&')));
    }
    for (QWidget* control : controls) {
        if (!control->accessibleName().isEmpty())
            continue;
        QString name = FirstLine(control->toolTip());
        if (name.isEmpty())
            name = OwnCaption(control);
        if (!name.isEmpty())
            control->setAccessibleName(name);
    }
    if (window->accessibleName().isEmpty())
        window->setAccessibleName(window->windowTitle());
}

} // namespace okonh::ui
