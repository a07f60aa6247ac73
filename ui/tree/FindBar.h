// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;

namespace okonh::ui {

// The strip above the tree where words are typed to find branches. It only collects the words
// and the keys; the tree window does the finding.
class FindBar : public QFrame {
    Q_OBJECT
public:
    explicit FindBar(QWidget* parent = nullptr);

    QString Text() const;
    // Puts the cursor in the box with its words selected, so typing replaces them.
    void Focus();
    // "2 из 7", "ничего не найдено", or nothing while the box is blank.
    void ShowCount(int current, int total, bool blank);

signals:
    void TextChanged(const QString& text);
    void NextRequested();
    void PreviousRequested();
    void CloseRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_edit;
    QLabel* m_count;
};

} // namespace okonh::ui
