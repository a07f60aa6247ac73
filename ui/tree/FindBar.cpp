// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "tree/FindBar.h"

#include "common/Accessibility.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace okonh::ui {

// Builds a search strip that does no searching itself: it reports edits, next and previous steps
// and closing through signals, and displays what its owner passes back. Typed text goes out
// through TextChanged; the owner answers with ShowCount, ShowSuggestion and ShowNote. The
// suggestion and the note are kept apart and merged by ShowHint into one label below the box.
// Accepting a suggestion writes it into the box, so it takes the same path as typing.
FindBar::FindBar(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("pnlFind"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    SetAccessibleRole(this, QAccessible::Pane);
    setAccessibleName(QStringLiteral("Поиск по словам"));

    auto* label = new QLabel(QStringLiteral("&Найти:"), this);
    label->setObjectName(QStringLiteral("lblFind"));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("txtFind"));
    m_edit->setPlaceholderText(QStringLiteral("слова из названия отрасли или списка предприятий"));
    m_edit->setClearButtonEnabled(true);
    m_edit->setToolTip(QStringLiteral(
        "Отрасли, где есть все слова, в любой форме; число оставляет коды, начинающиеся с него.\n"
        "Enter или F3 — следующая, Shift+F3 — предыдущая, Esc — всё дерево"));
    m_edit->installEventFilter(this);
    label->setBuddy(m_edit);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("lblFound"));
    // Reserving the width of the longest fixed message keeps the edit box from changing width as
    // the label switches between empty, short counts and that message.
    m_count->setMinimumWidth(
        m_count->fontMetrics().horizontalAdvance(QStringLiteral("ничего не найдено")));
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("btnFindClose"));
    close->setText(QStringLiteral("×"));
    close->setAutoRaise(true);
    close->setFocusPolicy(Qt::NoFocus);
    close->setToolTip(QStringLiteral("Закрыть поиск (Esc)"));
    // The box's own clear button has no words of its own.
    for (QToolButton* clear : m_edit->findChildren<QToolButton*>())
        clear->setAccessibleName(QStringLiteral("Очистить"));

    // Under the box, shown only when there is something to say: a suggestion can be long.
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("lblSuggestion"));
    m_hint->setTextFormat(Qt::RichText);
    m_hint->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    m_hint->setWordWrap(true);
    // Hidden explicitly, so showing the bar does not show an empty label; ShowHint alone decides
    // its visibility afterwards.
    m_hint->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 2, 2);
    layout->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(label);
    row->addWidget(m_edit, 1);
    row->addWidget(m_count);
    row->addWidget(close);
    layout->addLayout(row);
    layout->addWidget(m_hint);

    // textChanged also fires for setText, unlike textEdited, and SuggestionActivated relies on
    // that to start a new search.
    connect(m_edit, &QLineEdit::textChanged, this, &FindBar::TextChanged);
    connect(m_hint, &QLabel::linkActivated, this, &FindBar::SuggestionActivated);
    connect(close, &QToolButton::clicked, this, &FindBar::CloseRequested);
}

QString FindBar::Text() const {
    return m_edit->text();
}

// Selecting the old words lets the next typed character replace them.
void FindBar::Focus() {
    m_edit->setFocus(Qt::ShortcutFocusReason);
    m_edit->selectAll();
}

// `current` counts from zero: current 0 with total 5 reads as 1 of 5. `blank` takes precedence
// over the total, so an empty query is not reported as finding nothing.
void FindBar::ShowCount(int current, int total, bool blank) {
    if (blank)
        m_count->clear();
    else if (total == 0)
        m_count->setText(QStringLiteral("ничего не найдено"));
    else
        m_count->setText(QStringLiteral("%1 из %2").arg(current + 1).arg(total));
}

void FindBar::ShowSuggestion(const QString& words) {
    m_suggestion = words;
    ShowHint();
}

// Replaces only the note and leaves a suggestion standing; an empty string removes its line.
void FindBar::ShowNote(const QString& note) {
    m_note = note;
    ShowHint();
}

void FindBar::ShowHint() {
    QStringList lines;
    if (!m_suggestion.isEmpty())
        lines << QStringLiteral("Возможно, вы имели в виду: <a href=\"#\">%1</a>")
                     .arg(m_suggestion.toHtmlEscaped());
    if (!m_note.isEmpty())
        lines << m_note.toHtmlEscaped();
    m_hint->setText(lines.join(QStringLiteral("<br>")));
    m_hint->setAccessibleName(m_suggestion.isEmpty()
                                  ? m_note
                                  : QStringLiteral("Возможно, вы имели в виду: ") + m_suggestion);
    m_hint->setVisible(!lines.isEmpty());
}

void FindBar::SuggestionActivated() {
    if (m_suggestion.isEmpty())
        return;
    // The box's change finds the words and says anew what to suggest.
    m_edit->setText(m_suggestion);
    m_edit->setFocus(Qt::OtherFocusReason);
}

// Returning true consumes the key, so neither the edit box nor its parents act on it. Other keys,
// F3 among them, pass through.
bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Shift is tested as a bit, so it counts even when held with other modifiers, such as
            // the keypad flag.
            if (key->modifiers() & Qt::ShiftModifier)
                emit PreviousRequested();
            else
                emit NextRequested();
            return true;
        case Qt::Key_Escape:
            emit CloseRequested();
            return true;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace okonh::ui
