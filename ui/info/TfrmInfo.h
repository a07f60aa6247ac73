// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class QFrame;
class QPlainTextEdit;
class QToolButton;

// The classifier's introduction as read-only text. Not modal; closing only hides it.
class TfrmInfo : public QWidget {
    Q_OBJECT
public:
    explicit TfrmInfo(QWidget* parent = nullptr);

public slots:
    void Button1Click();

protected:
    void FormShow();

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeControls();

    QPlainTextEdit* Memo1 = nullptr;
    QFrame* Panel1 = nullptr;
    QToolButton* Button2 = nullptr;

    bool m_placed = false;
    bool m_made = false;
};

extern TfrmInfo* frmInfo;
