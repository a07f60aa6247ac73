// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "common/Accessibility.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QWidget>

namespace okonh::ui {
namespace {

constexpr char kRoleProperty[] = "okonhAccessibleRole";

QString FirstLine(const QString& text) {
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}

QString OwnCaption(const QWidget* widget) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text().remove(QLatin1Char('&'));
    return {};
}

bool HasOwnRole(const QWidget* widget) {
    return widget->property(kRoleProperty).isValid();
}

class RoledWidget : public QAccessibleWidget {
public:
    RoledWidget(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (CanActivate())
            names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& name) override {
        if (name == pressAction() && CanActivate())
            QMetaObject::invokeMethod(object(), "Activate");
        else
            QAccessibleWidget::doAction(name);
    }

private:
    bool CanActivate() const { return object()->metaObject()->indexOfMethod("Activate()") >= 0; }
};

QAccessibleInterface* RoleFactory(const QString& /*className*/, QObject* object) {
    if (object == nullptr || !object->isWidgetType())
        return nullptr;
    const QVariant role = object->property(kRoleProperty);
    if (!role.isValid())
        return nullptr;
    return new RoledWidget(static_cast<QWidget*>(object),
                           static_cast<QAccessible::Role>(role.toInt()));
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
        // A name set once would stay while the label's text changes.
        if (qobject_cast<const QLabel*>(control) && !HasOwnRole(control))
            continue;
        QString name = FirstLine(control->toolTip());
        if (name.isEmpty())
            name = OwnCaption(control);
        if (!name.isEmpty())
            control->setAccessibleName(name);
    }
    // The box one types into inside a combo box is read by the box's name.
    for (QComboBox* box : window->findChildren<QComboBox*>())
        if (QLineEdit* edit = box->lineEdit(); edit && edit->accessibleName().isEmpty())
            edit->setAccessibleName(box->accessibleName());
    if (window->accessibleName().isEmpty())
        window->setAccessibleName(window->windowTitle());
}

void SetAccessibleRole(QWidget* control, QAccessible::Role role) {
    // Newer factories are asked first, so this one goes before Qt's own for widgets.
    static const bool installed = [] {
        QAccessible::installFactory(&RoleFactory);
        return true;
    }();
    (void)installed;
    control->setProperty(kRoleProperty, static_cast<int>(role));
    // While a screen reader listens, Qt may have made the control's interface already (a label
    // whose text was set, a widget hidden), and it would keep the old role.
    if (QAccessible::isActive())
        if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(control);
            made != nullptr && made->role() != role)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void SetShortcutDescription(QWidget* control, const QString& keys) {
    control->setAccessibleDescription((keys.contains(QLatin1Char(','))
                                           ? QStringLiteral("Клавиши: ")
                                           : QStringLiteral("Клавиша: ")) +
                                      keys);
}

} // namespace okonh::ui
