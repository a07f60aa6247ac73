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

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* Memo1;
    QFrame* Panel1;
    QToolButton* Button2;

    bool m_placed = false;
};

extern TfrmInfo* frmInfo;
