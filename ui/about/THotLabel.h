// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

class QEnterEvent;
class QMouseEvent;

namespace okonh::ui {

// A label that reports the pointer entering and leaving it and a left click on it: the About
// window's links, close area and product badges.
class THotLabel : public QLabel {
    Q_OBJECT
public:
    explicit THotLabel(QWidget* parent = nullptr);

signals:
    void MouseEnter();
    void MouseLeave();
    void Click();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

} // namespace okonh::ui
