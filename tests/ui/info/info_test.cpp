// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Controls.h"
#include "common/TextBridge.h"
#include "info/TfrmInfo.h"
#include "okonh/Classifier.h"
#include "okonh/DataReport.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <memory>

// Checks the TfrmInfo window through its named child controls: layout, text, placement, caret and
// keyboard focus. QTest runs init and cleanup around each test function and each data row, so
// every case gets a new window in m_info and no text, position or caret is carried over. The
// private accessors look the controls up in that window by object name at every call. Tests that
// depend on frame size, visibility or focus show the window first and wait for the window system
// before they measure.
class InfoTest : public QObject {
    Q_OBJECT

private slots:
    // The window is built but not shown, which lets a test replace the text or add a child before
    // the first showing.
    void init() { m_info = std::make_unique<TfrmInfo>(); }
    void cleanup() { m_info.reset(); }

    void window_and_controls() {
        QCOMPARE(m_info->windowTitle(), QStringLiteral("Информация об ОКОНХ"));
        m_info->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_info.get()));
        // frameGeometry() includes the window system's frame, which is known only once the window
        // is exposed. The checks below therefore use width() and height(), the client area,
        // instead of 572 and 460.
        QCOMPARE(m_info->frameGeometry().size(), QSize(572, 460));
        QVERIFY(m_info->minimumWidth() < 572 && m_info->maximumWidth() > 572); // sizeable

        QPlainTextEdit* memo = Memo1();
        QVERIFY(memo->isReadOnly());
        QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // QFont::fixedPitch() tells what was asked for and QFontInfo what the system matched;
        // either is enough, so the check does not depend on the fonts installed.
        QVERIFY(memo->font().fixedPitch() || QFontInfo(memo->font()).fixedPitch());
        // The text takes everything above the 22-pixel panel. With a client height of 440 it
        // covers rows 0 to 417 and the panel starts at 418.
        QCOMPARE(memo->geometry(), QRect(0, 0, m_info->width(), m_info->height() - 22));

        QCOMPARE(Panel1()->geometry(), QRect(0, m_info->height() - 22, m_info->width(), 22));
        QCOMPARE(Panel1()->frameShadow(), QFrame::Sunken);
        QCOMPARE(Button2()->parentWidget(), Panel1());
        // The geometry is relative to Panel1: 1 + 20 leaves one free pixel above and one below the
        // button in the 22-pixel panel.
        QCOMPARE(Button2()->geometry(), QRect(1, 1, 88, 20));
        QCOMPARE(Button2()->text(), QStringLiteral("Закрыть"));
        QVERIFY(Button2()->autoRaise());
        QVERIFY(Button2()->icon().isNull());
    }

    // One block per compiled line, each as it stands, paragraph TABs included.
    void text_is_the_compiled_introduction() {
        const auto lines = okonh::CompiledIntroduction();
        // An empty document still has one block, so zero lines could not match the count below.
        if (lines.empty())
            QSKIP("no introduction compiled in");
        const QTextDocument* document = Memo1()->document();
        // The count comes first because the loop visits only the compiled lines and would not
        // notice surplus blocks after them.
        QCOMPARE(document->blockCount(), static_cast<int>(lines.size()));
        for (std::size_t i = 0; i < lines.size(); ++i)
            QCOMPARE(document->findBlockByNumber(static_cast<int>(i)).text(),
                     okonh::ui::FromCore(lines[i]));
    }

    // Said beside the text, so the text's own lines stay as they are.
    void says_how_many_lines_are_missing() {
        const auto have = okonh::CompiledIntroduction().size();
        auto* note = okonh::test::Control<QLabel>(m_info.get(), "lblIncomplete");
        m_info->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_info.get()));
        // With the text complete the label must be hidden. Returning here also keeps the unsigned
        // subtraction below from wrapping.
        if (have >= okonh::kPublishedIntroductionLines) {
            QVERIFY(note->isHidden());
            return;
        }
        QVERIFY(note->isVisible());
        QCOMPARE(note->parentWidget(), Panel1());
        // With 100 lines compiled in, a constant of 139 gives "нет 39 из 139 строк". The total is
        // spelled out in the text, so a change of the constant must be made here too.
        QCOMPARE(note->text(), QStringLiteral("Введение неполное: нет %1 из 139 строк")
                                   .arg(okonh::kPublishedIntroductionLines - have));
        QVERIFY(!note->geometry().intersects(Button2()->geometry()));
        // right() is the label's last pixel column, so it has to be less than the panel's width.
        QVERIFY(note->geometry().right() < Panel1()->width());
        QVERIFY(!Memo1()->toPlainText().contains(note->text()));
    }

    void first_showing_is_centred_later_ones_keep_the_place() {
        m_info->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_info.get()));
        const QPoint centre = m_info->screen()->availableGeometry().center();
        // Halving odd and even sizes can shift each axis by a pixel, hence the tolerance of 2 for
        // both together.
        QVERIFY((m_info->frameGeometry().center() - centre).manhattanLength() <= 2);

        m_info->move(m_info->pos() + QPoint(40, 30));
        // The position is read back, not computed, because the window system may adjust a move.
        const QPoint moved = m_info->pos();
        QTest::mouseClick(Button2(), Qt::LeftButton);
        QVERIFY(m_info->isHidden());
        m_info->show();
        QCOMPARE(m_info->pos(), moved);
    }

    void caret_returns_to_start_data() {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("closed with its button") << true;
        QTest::newRow("closed by the window system") << false;
    }
    void caret_returns_to_start() {
        QFETCH(bool, byButton);
        // Long enough to scroll whatever the introduction holds yet.
        QStringList lines;
        for (int i = 0; i < 300; ++i)
            lines << QStringLiteral("строка %1").arg(i);
        QPlainTextEdit* memo = Memo1();
        memo->setPlainText(lines.join(QLatin1Char('\n')));

        m_info->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_info.get()));
        QCOMPARE(memo->textCursor().position(), 0);
        // The two moves leave the last character selected, with the caret just before it, so caret
        // and selection both have something to reset.
        memo->moveCursor(QTextCursor::End);
        memo->moveCursor(QTextCursor::Left, QTextCursor::KeepAnchor);
        memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
        // Without a scrolled view the final check for 0 would pass even if nothing had been reset.
        QVERIFY(memo->verticalScrollBar()->value() > 0);

        if (byButton)
            QTest::mouseClick(Button2(), Qt::LeftButton);
        else
            m_info->close();
        QVERIFY(m_info->isHidden());
        m_info->show();

        QCOMPARE(memo->textCursor().position(), 0);
        QVERIFY(!memo->textCursor().hasSelection());
        QCOMPARE(memo->verticalScrollBar()->value(), 0);
    }

    void tab_stays_in_the_text_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Tab") << int(Qt::Key_Tab) << Qt::KeyboardModifiers();
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier.
        QTest::newRow("Shift+Tab")
            << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ShiftModifier);
    }
    void tab_stays_in_the_text() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        // A second focusable control, so that a Tab passed on would have somewhere to go.
        auto* other = new QLineEdit(Panel1());
        // The button ends at x = 88, so the field at 100 does not overlap it.
        other->setGeometry(100, 1, 60, 20);
        m_info->show();
        // Being exposed is not enough here: focusWidget() needs the window to be active.
        QVERIFY(QTest::qWaitForWindowActive(m_info.get()));
        QCOMPARE(QApplication::focusWidget(), Memo1());
        const QString before = Memo1()->toPlainText();

        QTest::keyClick(Memo1(), static_cast<Qt::Key>(key), modifiers);

        QCOMPARE(QApplication::focusWidget(), Memo1());
        QCOMPARE(Memo1()->toPlainText(), before);
        QVERIFY(other->text().isEmpty());
    }

private:
    std::unique_ptr<TfrmInfo> m_info;
    QPlainTextEdit* Memo1() const {
        return okonh::test::Control<QPlainTextEdit>(m_info.get(), "Memo1");
    }
    QFrame* Panel1() const { return okonh::test::Control<QFrame>(m_info.get(), "Panel1"); }
    QToolButton* Button2() const {
        return okonh::test::Control<QToolButton>(m_info.get(), "Button2");
    }
};

QTEST_MAIN(InfoTest)
#include "info_test.moc"
