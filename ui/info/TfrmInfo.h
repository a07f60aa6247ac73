// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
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

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeControls();
    // Says beside the text how many of the published lines it lacks.
    void ShowCompleteness(std::size_t lines);

    QPlainTextEdit* Memo1 = nullptr;
    QFrame* Panel1 = nullptr;
    QToolButton* Button2 = nullptr;
    QToolButton* Button3 = nullptr;  // imports the user's copy of the classifier
    QLabel* lblIncomplete = nullptr; // how much of the introduction the program lacks

    // The introduction given by an import, and its line count; null for the compiled-in one.
    QString m_introduction;
    std::size_t m_introductionLines = 0;
    bool m_placed = false;
    bool m_made = false;
};

extern TfrmInfo* frmInfo;
