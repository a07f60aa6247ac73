// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>
#include <QWidget>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QToolButton;

// The classifier's introduction as read-only text. Not modal; closing only hides it.
class TfrmInfo : public QWidget {
    Q_OBJECT
public:
    explicit TfrmInfo(QWidget* parent = nullptr);

    // Shows another introduction (Windows-1251 lines), as an import brings.
    void SetIntroduction(const std::vector<std::string>& lines);

signals:
    // The user chose the files of a classifier to import; whoever holds the tables imports.
    void ImportRequested(const QStringList& files);

public slots:
    void Button1Click();
    void Button3Click();

protected:
    void FormShow();

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Says beside the text how many of the published lines it lacks.
    void ShowCompleteness(std::size_t lines);

    QPlainTextEdit* Memo1;
    QFrame* Panel1;
    QToolButton* Button2;
    QToolButton* Button3;  // imports the user's copy of the classifier
    QLabel* lblIncomplete; // how much of the introduction the program lacks

    bool m_placed = false;
};

extern TfrmInfo* frmInfo;
