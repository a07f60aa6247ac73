// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "info/TfrmInfo.h"

#include "common/Accessibility.h"
#include "common/FileDialog.h"
#include "common/MadeOnPolish.h"
#include "common/Palette.h"
#include "common/TextBridge.h"
#include "common/WindowPlacement.h"
#include "okonh/Classifier.h"
#include "okonh/DataReport.h"

#include <QAction>
#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QStringList>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

TfrmInfo* frmInfo = nullptr;

namespace {

constexpr int kOuterWidth = 572;
constexpr int kOuterHeight = 460;

template <class Lines> QString IntroductionText(const Lines& source) {
    QStringList lines;
    for (const std::string_view line : source)
        lines.append(okonh::ui::FromCore(line));
    return lines.join(QLatin1Char('\n'));
}

// The desktop's own monospace face, the one its user chose to read; where the platform names
// none, the system's fixed-pitch fallback.
QFont FixedPitchFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (!QFontInfo(font).fixedPitch()) {
        font.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
    }
    return font;
}

} // namespace

TfrmInfo::TfrmInfo(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmInfo"));
    okonh::ui::SetAccessibleRole(this, QAccessible::Window);
    okonh::ui::UseLightPalette(this);
    setWindowTitle(QStringLiteral("Информация об ОКОНХ"));
    // The outer size is known only once the window has a frame; see showEvent.
    resize(kOuterWidth, kOuterHeight);
    // The window has its name from the start; its controls get theirs when they are made.
    okonh::ui::NameControls(this);
}

void TfrmInfo::MakeControls() {
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Read-only still shows the caret and lets the keys move it, as a text to read should.
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setPlainText(m_introduction.isNull() ? IntroductionText(okonh::CompiledIntroduction())
                                                : m_introduction);
    Memo1->installEventFilter(this);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setFixedHeight(22);
    okonh::ui::SetAccessibleRole(Panel1, QAccessible::Pane);

    Button2 = new QToolButton(Panel1);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setText(QStringLiteral("Закрыть"));
    Button2->setAutoRaise(true);
    Button2->setFocusPolicy(Qt::NoFocus);
    Button2->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Button2->setGeometry(1, 1, 88, 20);
    connect(Button2, &QToolButton::clicked, this, &TfrmInfo::Button1Click);
    // As the tree and About windows close: Esc, or Ctrl+W as in any program.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* closing = new QAction(this);
        closing->setShortcut(keys);
        closing->setShortcutContext(Qt::WindowShortcut);
        connect(closing, &QAction::triggered, this, &TfrmInfo::Button1Click);
        addAction(closing);
    }
    okonh::ui::SetShortcutDescription(Button2, QStringLiteral("Esc, Ctrl+W"));

    // Beside the close button, in the same flat style, so a user who never opens a terminal can
    // bring in the classifier too.
    Button3 = new QToolButton(Panel1);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setText(QStringLiteral("Загрузить классификатор…"));
    Button3->setAutoRaise(true);
    Button3->setFocusPolicy(Qt::NoFocus);
    Button3->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Button3->setToolTip(QStringLiteral(
        "Загрузить классификатор из своего файла: текст, CSV, DBF или сохранённая веб-страница"));
    Button3->setGeometry(91, 1, std::max(160, Button3->sizeHint().width()), 20);
    connect(Button3, &QToolButton::clicked, this, &TfrmInfo::Button3Click);
    // The buttons never take the focus; from the keyboard the import is Ctrl+O, as opening a file
    // is in any program.
    auto* open = new QAction(this);
    open->setShortcut(QKeySequence::Open);
    open->setShortcutContext(Qt::WindowShortcut);
    connect(open, &QAction::triggered, this, &TfrmInfo::Button3Click);
    addAction(open);
    Button3->setToolTip(Button3->toolTip() + QStringLiteral(" (") +
                        QKeySequence(QKeySequence::Open).toString(QKeySequence::NativeText) +
                        QLatin1Char(')'));

    // Beside the text, not in it: the text's own lines stay exactly as they are.
    lblIncomplete = new QLabel(Panel1);
    lblIncomplete->setObjectName(QStringLiteral("lblIncomplete"));
    QPalette grey = lblIncomplete->palette();
    grey.setColor(QPalette::WindowText, okonh::ui::NoteGrey());
    lblIncomplete->setPalette(grey);
    ShowCompleteness(m_introduction.isNull() ? okonh::CompiledIntroduction().size()
                                             : m_introductionLines);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Memo1, 1);
    layout->addWidget(Panel1);

    setFocusProxy(Memo1);
    Memo1->setAccessibleName(windowTitle());
    okonh::ui::NameControls(this);
}

bool TfrmInfo::event(QEvent* event) {
    if (okonh::ui::MakeControlsOnPolish(event, m_made, [this] { MakeControls(); }))
        return true;
    return QWidget::event(event);
}

void TfrmInfo::Button1Click() {
    close();
}

void TfrmInfo::Button3Click() {
    const QStringList files = okonh::ui::AskOpenFiles(
        this, QStringLiteral("Загрузить классификатор"),
        QStringLiteral(
            "Классификатор (*.txt *.csv *.tsv *.dbf *.htm *.html *.xls *.xlsx *.ods *.doc "
            "*.docx *.rtf *.pdf);;Все файлы (*)"));
    if (!files.isEmpty())
        emit ImportRequested(files);
}

void TfrmInfo::SetIntroduction(const std::vector<std::string>& lines) {
    m_introduction = IntroductionText(lines);
    m_introductionLines = lines.size();
    // Not made yet: the controls take the text when they are.
    if (!m_made)
        return;
    Memo1->setPlainText(m_introduction);
    ShowCompleteness(lines.size());
    FormShow();
}

void TfrmInfo::ShowCompleteness(std::size_t lines) {
    // However narrow the user makes the window, the bottom panel shows its texts whole.
    const auto fitPanel = [this](const QWidget* last) {
        setMinimumSize(last->geometry().right() + 1 + 2 * Panel1->frameWidth(),
                       Panel1->height() + 5 * Memo1->fontMetrics().lineSpacing());
    };
    if (lines >= okonh::kPublishedIntroductionLines) {
        lblIncomplete->hide();
        fitPanel(Button3);
        return;
    }
    lblIncomplete->setText(QStringLiteral("Введение неполное: нет %1 из %2 строк")
                               .arg(okonh::kPublishedIntroductionLines - lines)
                               .arg(okonh::kPublishedIntroductionLines));
    lblIncomplete->resize(lblIncomplete->sizeHint());
    lblIncomplete->move(Button3->geometry().right() + 8,
                        (Panel1->height() - lblIncomplete->height()) / 2);
    lblIncomplete->show();
    fitPanel(lblIncomplete);
}

void TfrmInfo::FormShow() {
    QTextCursor cursor = Memo1->textCursor();
    cursor.movePosition(QTextCursor::Start);
    Memo1->setTextCursor(cursor);
    Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->minimum());
    Memo1->setFocus();
}

void TfrmInfo::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Restoring from the task bar is not an opening.
    if (event->spontaneous())
        return;
    if (!m_placed) {
        m_placed = true;
        // The drawing of the code positions is aligned with blanks: it needs a fixed pitch.
        // Chosen here, not at start-up: finding the face loads a font file, and the window is
        // often never opened.
        Memo1->setFont(FixedPitchFont());
        okonh::ui::PlaceAtFirstShow(this, QSize(kOuterWidth, kOuterHeight));
    }
    FormShow();
}

bool TfrmInfo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Memo1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A read-only text would hand Tab on to the next control; here it stays put.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}
