// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "about/ToolTipTiming.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QTimerEvent>
#include <QToolTip>
#include <QWidget>

namespace okonh::ui {

namespace {

// Set while our own tooltip request is being delivered; shared by every instance, so that one
// never takes another's request for Qt's.
int g_delivering = 0;

} // namespace

ToolTipTiming::ToolTipTiming(QObject* parent) : QObject(parent) {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

ToolTipTiming::~ToolTipTiming() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

int ToolTipTiming::PendingDelay() const {
    return m_wakeUp.isActive() ? m_pendingDelay : -1;
}

bool ToolTipTiming::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::ToolTip:
        if (g_delivering == 0)
            return true; // Qt's own request, on its slower clock: ours stands in for it
        if (widget->toolTipDuration() < 0)
            widget->setToolTipDuration(kDisplayMs);
        return false;
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = mouse->position().toPoint();
        if (mouse->spontaneous() && mouse->buttons() == Qt::NoButton &&
            widget->rect().contains(pos))
            Track(widget, pos, mouse->globalPosition().toPoint());
        return false;
    }
    // The events that put Qt's tooltips to sleep do the same here.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::ActivationChange:
        m_fallAsleep.stop();
        m_wakeUp.stop();
        return false;
    case QEvent::Leave:
        if (widget == m_widget || widget->isAncestorOf(m_widget))
            m_wakeUp.stop();
        return false;
    default:
        return false;
    }
}

void ToolTipTiming::Track(QWidget* widget, const QPoint& pos, const QPoint& globalPos) {
    // A move the child ignored is offered to its parents too; the child keeps it.
    if (m_widget != nullptr && widget->isAncestorOf(m_widget) && globalPos == m_globalPos)
        return;
    m_widget = widget;
    m_pos = pos;
    m_globalPos = globalPos;
    m_pendingDelay = m_fallAsleep.isActive() || QToolTip::isVisible() ? kReshowMs : kWakeUpMs;
    m_wakeUp.start(m_pendingDelay, this);
}

void ToolTipTiming::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_wakeUp.timerId()) {
        m_wakeUp.stop();
        WakeUp();
    } else if (event->timerId() == m_fallAsleep.timerId()) {
        m_fallAsleep.stop();
    } else {
        QObject::timerEvent(event);
    }
}

void ToolTipTiming::WakeUp() {
    QWidget* widget = m_widget;
    if (widget == nullptr)
        return;
    // Tooltips belong to the window at work, as Qt has it: the active one or its children.
    bool show = widget->window()->testAttribute(Qt::WA_AlwaysShowToolTips);
    for (QWidget* top = widget->window(); top != nullptr && !show;) {
        show = top->isActiveWindow();
        top = top->parentWidget() != nullptr ? top->parentWidget()->window() : nullptr;
    }
    if (!show)
        return;
    QHelpEvent help(QEvent::ToolTip, m_pos, m_globalPos);
    ++g_delivering;
    QCoreApplication::sendEvent(widget, &help);
    --g_delivering;
    if (help.isAccepted() && m_widget != nullptr) {
        const int asleep =
            m_widget->style()->styleHint(QStyle::SH_ToolTip_FallAsleepDelay, nullptr, m_widget);
        m_fallAsleep.start(asleep, this);
    }
}

} // namespace okonh::ui
