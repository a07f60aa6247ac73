// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

class QEnterEvent;
class QKeyEvent;
class QMouseEvent;
class QPainter;

namespace okonh::ui {

// A label that reports the pointer entering and leaving it and a left click on it: the About
// window's links, close area and product badges. From the keyboard it takes the focus in the
// Tab order, shows a focus frame, and Enter or Space on it is a click.
class THotLabel : public QLabel {
    Q_OBJECT
public:
    explicit THotLabel(QWidget* parent = nullptr);

    // What a click does; also a screen reader's press.
    Q_INVOKABLE void Activate();

signals:
    void MouseEnter();
    void MouseLeave();
    void Click();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Drawn last, over whatever the label shows, while it has the keyboard focus.
    void PaintFocusFrame(QPainter& painter) const;

private:
    bool m_pressed = false;
};

} // namespace okonh::ui
