// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;

namespace okonh::ui {

// The strip above the tree where words are typed to find branches. It only collects the words
// and the keys, and shows what the finder tells it; the finder does the finding.
class FindBar : public QFrame {
    Q_OBJECT
public:
    explicit FindBar(QWidget* parent = nullptr);

    QString Text() const;
    // Puts the cursor in the box with its words selected, so typing replaces them.
    void Focus();
    // "2 из 7", "ничего не найдено", or nothing while the box is blank.
    void ShowCount(int current, int total, bool blank);
    // «Возможно, вы имели в виду: …» under the box, `words` as a link that puts them in the box
    // and so finds them; an empty text takes it away.
    void ShowSuggestion(const QString& words);
    QString Suggestion() const { return m_suggestion; }
    // A line under the box, said once and kept until the bar closes; empty takes it away.
    void ShowNote(const QString& note);

signals:
    void TextChanged(const QString& text);
    void NextRequested();
    void PreviousRequested();
    void CloseRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowHint();
    void SuggestionActivated();

    QLineEdit* m_edit;
    QLabel* m_count;
    QLabel* m_hint; // the suggestion or the note
    QString m_suggestion;
    QString m_note;
};

} // namespace okonh::ui
