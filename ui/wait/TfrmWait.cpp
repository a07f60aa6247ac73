// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "wait/TfrmWait.h"

#include "common/Accessibility.h"
#include "common/Palette.h"
#include "common/WindowPlacement.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWindow>

TfrmWait* frmWait = nullptr;

namespace {

constexpr int kWidth = 394;
constexpr int kHeight = 19;
// How long to wait for the window system to map the strip before painting it anyway.
constexpr int kExposeWaitMs = 250;

} // namespace

TfrmWait::TfrmWait(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("frmWait"));
    // It only tells the user to wait; it must not take the focus from the window at work.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(kWidth, kHeight);
    okonh::ui::SetAccessibleRole(this, QAccessible::Window);
    okonh::ui::UseLightPalette(this);

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape1->setLineWidth(1);
    QPalette shapePalette = Shape1->palette();
    shapePalette.setColor(QPalette::Window, Qt::white);
    shapePalette.setColor(QPalette::WindowText, Qt::black);
    Shape1->setPalette(shapePalette);
    Shape1->setAutoFillBackground(true);
    Shape1->setGeometry(0, 0, kWidth, kHeight);
    okonh::ui::SetAccessibleRole(Shape1, QAccessible::Pane);

    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setGeometry(1, 1, kWidth - 2, kHeight - 2);
    lblMessage->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Tahoma"));
    // Where Tahoma is missing, the nearest sans face of the system stands in.
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(13);
    font.setBold(true);
    lblMessage->setFont(font);
    QPalette labelPalette = lblMessage->palette();
    labelPalette.setColor(QPalette::Window, QColor(240, 251, 255));
    labelPalette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    lblMessage->setPalette(labelPalette);
    lblMessage->setAutoFillBackground(true);
    lblMessage->setCursor(Qt::WaitCursor);
    lblMessage->setText(QStringLiteral("Подождите, идет обработка"));
}

void TfrmWait::PaintNow() {
    // A window just shown is mapped asynchronously, and paint done before that is lost. Only
    // window-system and posted events are let through meanwhile: input waits until the long
    // work is over, as it would in a blocked loop.
    const QWindow* window = windowHandle();
    QDeadlineTimer deadline(kExposeWaitMs);
    while (window != nullptr && !window->isExposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    repaint();
}

void TfrmWait::ShowOver(const QString& message, QWidget* anchor) {
    if (!isVisible()) {
        QRect area;
        if (anchor != nullptr)
            area = okonh::ui::OuterGeometry(anchor);
        else if (const QScreen* screen = QGuiApplication::primaryScreen())
            area = screen->availableGeometry();
        move(okonh::ui::CentredOver(area, okonh::ui::OuterGeometry(this).size()));
        show();
    }
    lblMessage->setText(message);
    setAccessibleName(message);
    PaintNow();
}

void ShowWait(const QString& message, QWidget* anchor) {
    if (frmWait != nullptr)
        frmWait->ShowOver(message, anchor);
}

void HideWait() {
    if (frmWait != nullptr)
        frmWait->hide();
}
