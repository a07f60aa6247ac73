// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QWidget>

class QFrame;
class QLabel;

// The borderless strip shown while a long operation blocks the event loop.
class TfrmWait : public QWidget {
    Q_OBJECT
public:
    explicit TfrmWait(QWidget* parent = nullptr);

    // What ShowWait does with this strip.
    void ShowOver(const QString& message, QWidget* anchor);

private:
    // Paints the strip and pushes it to the screen now: the caller blocks the event loop next.
    void PaintNow();

    QFrame* Shape1;
    QLabel* lblMessage;
};

extern TfrmWait* frmWait;

// Places the strip centred over `anchor` unless it is already shown, sets the message and
// paints it at once.
void ShowWait(const QString& message, QWidget* anchor);
void HideWait();
