// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QBasicTimer>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;

namespace okonh::ui {

// The program's tooltip timing, which Qt only partly exposes: a tooltip shows once the pointer
// has rested 500 ms, the next one follows 50 ms after moving to a neighbouring control, and a
// tooltip stays up 25000 ms. Installed on the application, it runs the show timer in place of
// Qt's own (whose 700 and 20 ms are fixed) and gives every widget showing its own tooltip the
// longer display time unless the widget chose one.
class ToolTipTiming : public QObject {
    Q_OBJECT
public:
    static constexpr int kWakeUpMs = 500;
    static constexpr int kReshowMs = 50;
    static constexpr int kDisplayMs = 25000;

    explicit ToolTipTiming(QObject* parent = nullptr);
    ~ToolTipTiming() override;

    // The delay of the tooltip waiting to show, or -1 when none waits.
    int PendingDelay() const;
    // The widget whose tooltip waits or last showed.
    QWidget* Target() const { return m_widget; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void Track(QWidget* widget, const QPoint& pos, const QPoint& globalPos);
    void WakeUp();

    QBasicTimer m_wakeUp;
    // Runs while the next tooltip may follow at the short delay.
    QBasicTimer m_fallAsleep;
    int m_pendingDelay = -1;
    QPointer<QWidget> m_widget;
    QPoint m_pos;
    QPoint m_globalPos;
};

} // namespace okonh::ui
