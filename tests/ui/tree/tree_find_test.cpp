// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Controls.h"
#include "Fixture.h"
#include "app/Program.h"
#include "common/Application.h"
#include "common/MessageBox.h"
#include "common/TreeByCodes.h"
#include "main/TfrmMain.h"
#include "okonh/Classifier.h"
#include "tree/MatchDelegate.h"
#include "tree/TfrmTree.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

namespace {

using okonh::ui::MatchDelegate;

// Lists the nodes parent first, then its children, top to bottom as the tree draws them. The stack
// gives back the last one pushed, so siblings are pushed from last to first. Tests rely on this
// order: ShownValues is compared unsorted with 1, 17, 172 further down.
QList<QTreeWidgetItem*> AllItems(QTreeWidget* tv) {
    QList<QTreeWidgetItem*> items;
    QList<QTreeWidgetItem*> stack;
    for (int i = tv->topLevelItemCount(); i-- > 0;)
        stack.push_back(tv->topLevelItem(i));
    while (!stack.isEmpty()) {
        QTreeWidgetItem* item = stack.takeLast();
        items.push_back(item);
        for (int c = item->childCount(); c-- > 0;)
            stack.push_back(item->child(c));
    }
    return items;
}

// Finds a node by the number kept in its Qt::UserRole data, which for the tables here is the code
// without its trailing zeros: 21240 is 2124, 10000 is 1. Gives nullptr when no node has the value;
// the tests ask for values that their tables hold and use the result directly.
QTreeWidgetItem* ItemOf(QTreeWidget* tv, int value) {
    for (QTreeWidgetItem* item : AllItems(tv))
        if (item->data(0, Qt::UserRole).toInt() == value)
            return item;
    return nullptr;
}

// Values of the rows a user sees: not hidden, and every ancestor expanded.
QList<int> ShownValues(QTreeWidget* tv) {
    QList<int> values;
    for (QTreeWidgetItem* item : AllItems(tv)) {
        // isHidden() tells only of the item's own flag, so an item under a hidden or collapsed
        // parent still has to be ruled out by walking up. The walk stops at the first ancestor
        // that conceals it.
        bool shown = !item->isHidden();
        for (QTreeWidgetItem* up = item->parent(); shown && up != nullptr; up = up->parent())
            shown = !up->isHidden() && up->isExpanded();
        if (shown)
            values.push_back(item->data(0, Qt::UserRole).toInt());
    }
    return values;
}

// Types text key by key as a keyboard would; QTest::keyClicks knows only ASCII keys.
void Type(QLineEdit* edit, const QString& text) {
    for (const QChar c : text) {
        // The line edit inserts the event's text, so the key code may stay unknown. One event goes
        // out for each QChar, so the filter runs through every prefix of the words, as it does
        // under a real typist.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        // sendEvent() delivers at once and does not take ownership, which is why the events can
        // live on the stack.
        QCoreApplication::sendEvent(edit, &press);
        QCoreApplication::sendEvent(edit, &release);
    }
}

} // namespace

// Drives the find bar of the tree window through the real program. One Program, with its main and
// tree windows, serves all the tests, so state such as the words in the find field passes from one
// to the next. A typical test calls Open, StartFinding and Type, then reads the tree, its
// delegate's marks and the labels. Qt Test runs the slots in the order they are declared, and a
// slot ending in _data supplies the rows of the test it is named after.
class TreeFindTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        // Both variables must point to the temporary folder before Program is built, so that
        // settings looked up through them are not the user's own.
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", m_home.path().toUtf8());
        okonh::ui::SetApplicationTitle(QStringLiteral("Quorvin"));
        m_program = std::make_unique<okonh::ui::Program>(QStringList{QStringLiteral("ZELVORA")});
        m_main = &m_program->Main();
        m_tree = &m_program->Tree();
        // Tables of the test's own, given the way an import gives them.
        UseFixtureTables();
        // Message boxes are caught here instead of waiting for a click. Each is kept as
        // "caption|text", so one string compares both parts.
        okonh::ui::SetMessageHook(
            [this](okonh::ui::BoxKind kind, const QString& caption, const QString& text) {
                // A failed QCOMPARE leaves only this lambda: the failure is recorded, the message
                // is not kept, and the running test goes on.
                QCOMPARE(kind, okonh::ui::BoxKind::Message);
                m_messages.push_back(caption + QLatin1Char('|') + text);
            });
    }
    void cleanupTestCase() {
        // The hook captures this test object, so it is taken off before the program is torn down.
        // After the reset m_main and m_tree must not be used.
        okonh::ui::SetMessageHook(nullptr);
        m_program.reset();
    }
    // Runs after every test and every data row, failed ones included. The next Open then starts
    // from a closed window, and the exact comparison of m_messages sees only its own test's
    // messages.
    void cleanup() {
        m_tree->hide();
        m_messages.clear();
    }

    void bar_opens_when_asked_data() {
        QTest::addColumn<bool>("byShortcut");
        QTest::newRow("Ctrl+F") << true;
        QTest::newRow("magnifier on the bottom panel") << false;
    }
    void bar_opens_when_asked() {
        QFETCH(bool, byShortcut);
        Open(true);
        QWidget* bar = okonh::test::Control<QWidget>(m_tree, "pnlFind");
        QVERIFY(!bar->isVisible());
        // Until then the tree fills the window above the bottom panel, as without the bar.
        QCOMPARE(tv1()->geometry().top(), 0);
        QToolButton* magnifier = okonh::test::Control<QToolButton>(m_tree, "btnFind");
        QCOMPARE(magnifier->parentWidget(), okonh::test::Control<QWidget>(m_tree, "Panel1"));
        QVERIFY(magnifier->geometry().left() >
                okonh::test::Control<QLabel>(m_tree, "Label1")->geometry().right());
        QVERIFY(!magnifier->toolTip().isEmpty());
        if (byShortcut)
            QTest::keyClick(tv1(), Qt::Key_F, Qt::ControlModifier);
        else
            QTest::mouseClick(magnifier, Qt::LeftButton);
        QVERIFY(bar->isVisible());
        // Focus may arrive only once the event loop has run, hence the retrying check.
        QTRY_VERIFY(txtFind()->hasFocus());
        // QRect::bottom() is the last row inside the rectangle, so the tree has to begin one pixel
        // below it.
        QCOMPARE(tv1()->geometry().top(), bar->geometry().bottom() + 1);
    }

    void filter_as_typed_data() {
        QTest::addColumn<bool>("byCodes");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QList<int>>("shown");
        // Value of the node that becomes current; -1 when nothing matches, which also ends the
        // test before the checks on the current node.
        QTest::addColumn<int>("best");
        // Start and length pairs within the caption. In "ремонт обуви" by codes the name begins at
        // 7, so the words are 7, 6 and 7 + 6 + 1 = 14, 5.
        QTest::addColumn<QList<int>>("boldInCaption");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("count");
        // The matches are 2124, 21241 and 21242; 2 and 21 are there only as their ancestors. That
        // is why five rows are shown while the count says 3.
        const QList<int> poultry{2, 21, 2124, 21241, 21242};
        QTest::newRow("name, by codes")
            << true << QStringLiteral("птицеводство") << poultry << 2124 << QList<int>{7, 12}
            << QString() << QStringLiteral("1 из 3");
        QTest::newRow("name, by names")
            << false << QStringLiteral("ПТИЦЕВОДСТВО") << poultry << 2124 << QList<int>{0, 12}
            << QString() << QStringLiteral("1 из 3");
        // The word is in no name, only in the lists of 21241 and 21242, and in another form than
        // the one typed. So nothing in the caption is bold, and the list's own form is given as
        // the hint.
        QTest::newRow("list only, shown after the caption")
            << true << QStringLiteral("птицефабрика") << QList<int>{2, 21, 2124, 21241, 21242}
            << 21241 << QList<int>{} << QStringLiteral("птицефабрики") << QStringLiteral("1 из 2");
        QTest::newRow("name and list")
            << true << QStringLiteral("ремонт обуви") << QList<int>{1, 11, 111} << 111
            << QList<int>{7, 6, 14, 5} << QString() << QStringLiteral("1 из 1");
        // "мя" is enough to find "мясное", and the whole word is marked: it starts at 7 + 12 + 1 =
        // 20 and has 6 letters.
        QTest::newRow("last word still being typed")
            << true << QStringLiteral("птицеводство мя") << QList<int>{2, 21, 2124, 21242} << 21242
            << QList<int>{7, 12, 20, 6} << QString() << QStringLiteral("1 из 1");
        // Both 20000 and 30000 have "хозяйство" in their names, but only the second code begins
        // with 3. The digit itself gets no bold span in the caption.
        QTest::newRow("digits keep codes beginning with them")
            << false << QStringLiteral("хозяйство 3") << QList<int>{3} << 3 << QList<int>{7, 9}
            << QString() << QStringLiteral("1 из 1");
        QTest::newRow("nothing found")
            << true << QStringLiteral("космонавтика") << QList<int>{} << -1 << QList<int>{}
            << QString() << QStringLiteral("ничего не найдено");
    }
    void filter_as_typed() {
        QFETCH(bool, byCodes);
        QFETCH(QString, words);
        QFETCH(QList<int>, shown);
        QFETCH(int, best);
        QFETCH(QList<int>, boldInCaption);
        QFETCH(QString, hint);
        QFETCH(QString, count);
        Open(byCodes);
        StartFinding();
        Type(words);
        QList<int> seen = ShownValues(tv1());
        // Only the set of rows matters here, so both lists are sorted before they are compared.
        std::sort(seen.begin(), seen.end());
        std::sort(shown.begin(), shown.end());
        QCOMPARE(seen, shown);
        QCOMPARE(okonh::test::Control<QLabel>(m_tree, "lblFound")->text(), count);
        if (best < 0)
            return;
        // The test selects nothing itself: typing alone has to make the best match current and the
        // only one selected.
        QTreeWidgetItem* current = tv1()->currentItem();
        QVERIFY(current != nullptr);
        QCOMPARE(current->data(0, Qt::UserRole).toInt(), best);
        QCOMPARE(tv1()->selectedItems(), QList<QTreeWidgetItem*>{current});
        QCOMPARE(Marks()->CaptionSpans(current), boldInCaption);
        QCOMPARE(Marks()->Hint(current), hint);
    }

    void next_and_previous() {
        Open(true);
        StartFinding();
        Type(QStringLiteral("птицеводство"));
        QCOMPARE(CurrentValue(), 2124);
        // Enter and F3 both step forward through the three matches in tree order: 2124, 21241,
        // 21242.
        QTest::keyClick(txtFind(), Qt::Key_Return);
        QCOMPARE(CurrentValue(), 21241);
        QTest::keyClick(txtFind(), Qt::Key_F3);
        QCOMPARE(CurrentValue(), 21242);
        QCOMPARE(okonh::test::Control<QLabel>(m_tree, "lblFound")->text(),
                 QStringLiteral("3 из 3"));
        QTest::keyClick(txtFind(), Qt::Key_F3);
        QCOMPARE(CurrentValue(), 2124); // round to the first
        // Going back from the first match wraps round to the last.
        QTest::keyClick(txtFind(), Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(CurrentValue(), 21242);
        // F3 works from the tree too.
        tv1()->setFocus();
        QTest::keyClick(tv1(), Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(CurrentValue(), 21241);
    }

    void escape_brings_back_the_whole_tree() {
        Open(true);
        const int all = static_cast<int>(AllItems(tv1()).size());
        // Node 1 has no match for the words typed below, so the filter hides it. Its expansion
        // must still be there when the bar closes.
        ItemOf(tv1(), 1)->setExpanded(true); // opened by hand before the finding
        StartFinding();
        Type(QStringLiteral("птицеводство"));
        QTest::keyClick(txtFind(), Qt::Key_Return);
        QCOMPARE(CurrentValue(), 21241);
        // Sent to the find field, Escape closes the bar alone; the window must stay open.
        QTest::keyClick(txtFind(), Qt::Key_Escape);
        QVERIFY(!okonh::test::Control<QWidget>(m_tree, "pnlFind")->isVisible());
        QVERIFY(m_tree->isVisible());
        int hidden = 0, marked = 0;
        for (QTreeWidgetItem* item : AllItems(tv1())) {
            hidden += item->isHidden() ? 1 : 0;
            marked += Marks()->IsMarked(item) ? 1 : 0;
        }
        QCOMPARE(hidden, 0);
        QCOMPARE(marked, 0);
        QCOMPARE(static_cast<int>(AllItems(tv1()).size()), all);
        // The chosen node stays chosen and in sight; the rest is expanded as before.
        QCOMPARE(CurrentValue(), 21241);
        QCOMPARE(tv1()->selectedItems(), QList<QTreeWidgetItem*>{tv1()->currentItem()});
        // 2124 is the parent of the chosen 21241, so it has to be expanded for the choice to be in
        // sight.
        QVERIFY(ItemOf(tv1(), 2124)->isExpanded());
        QVERIFY(ItemOf(tv1(), 1)->isExpanded());
        QVERIFY(!ItemOf(tv1(), 3)->isExpanded());
        QVERIFY(!ItemOf(tv1(), 11)->isExpanded());
        // A second Escape, from the tree, closes the window as before.
        QTest::keyClick(tv1(), Qt::Key_Escape);
        QVERIFY(!m_tree->isVisible());
    }

    void blank_words_show_the_whole_tree() {
        Open(true);
        const int all = static_cast<int>(AllItems(tv1()).size());
        StartFinding();
        Type(QStringLiteral("обуви"));
        // The three rows are 111 "ремонт обуви" and the ancestors 11 and 1 that lead to it.
        QCOMPARE(ShownValues(tv1()).size(), 3);
        // clear() empties the field without a key press, so the tree has to follow the text itself
        // and not just the keyboard.
        txtFind()->clear();
        int hidden = 0;
        for (QTreeWidgetItem* item : AllItems(tv1()))
            hidden += item->isHidden() ? 1 : 0;
        QCOMPARE(hidden, 0);
        QCOMPARE(static_cast<int>(AllItems(tv1()).size()), all);
        QVERIFY(okonh::test::Control<QWidget>(m_tree, "pnlFind")->isVisible());
        QCOMPARE(okonh::test::Control<QLabel>(m_tree, "lblFound")->text(), QString());
    }

    void found_branch_lists_its_enterprises_data() {
        QTest::addColumn<bool>("byMouse");
        QTest::newRow("double click") << true;
        QTest::newRow("Enter on the tree") << false;
    }
    void found_branch_lists_its_enterprises() {
        QFETCH(bool, byMouse);
        Open(false);
        StartFinding();
        // Both words come from the enterprise list of 21241, where they stand in the opposite
        // order, so this also shows that word order does not matter.
        Type(QStringLiteral("яиц производство"));
        QTreeWidgetItem* item = tv1()->currentItem();
        QVERIFY(item != nullptr);
        QCOMPARE(item->data(0, Qt::UserRole).toInt(), 21241);
        if (byMouse) {
            // visualItemRect() is in viewport coordinates, so the clicks go to the viewport and
            // not to the tree widget. The rectangle is invalid for an item that is not laid out,
            // for example under a collapsed parent.
            const QRect rect = tv1()->visualItemRect(item);
            QVERIFY(rect.isValid());
            // As a real double click comes: a click, then the second press as a double click.
            QTest::mouseClick(tv1()->viewport(), Qt::LeftButton, {}, rect.center());
            QTest::mouseDClick(tv1()->viewport(), Qt::LeftButton, {}, rect.center());
        } else {
            tv1()->setFocus();
            QTest::keyClick(tv1(), Qt::Key_Return);
        }
        // The whole list is compared, so a second message from the same double click would fail
        // the test too.
        QCOMPARE(m_messages, QStringList{QStringLiteral("Quorvin|птицефабрики, производство яиц")});
    }

    void magnifier_stays_after_the_status_line() {
        Open(true);
        QTreeWidgetItem* item = ItemOf(tv1(), 2124); // a branch without a list of enterprises
        tv1()->setCurrentItem(item);
        auto* label = okonh::test::Control<QLabel>(m_tree, "Label1");
        const QString hint = label->text();
        m_tree->tv1DblClick();
        // Makes sure the status text really changed; otherwise the position check below would say
        // nothing about a new text.
        QVERIFY(label->text() != hint);
        QVERIFY(okonh::test::Control<QToolButton>(m_tree, "btnFind")->geometry().left() >
                label->geometry().right());
    }

    void found_words_are_drawn_in_bold() {
        Open(true);
        StartFinding();
        Type(QStringLiteral("ремонт"));
        QTreeWidgetItem* item = tv1()->currentItem();
        QVERIFY(item != nullptr);
        tv1()->clearSelection(); // the selection colour would hide the difference
        const QRect rect = tv1()->visualItemRect(item);
        QVERIFY(Marks()->IsMarked(item));
        // The same rectangle is grabbed with and without marks. The selection is already gone and
        // the row stays in place, so the bold words are what can differ between the images.
        const QImage marked = tv1()->viewport()->grab(rect).toImage();
        Marks()->ClearMarks();
        const QImage plain = tv1()->viewport()->grab(rect).toImage();
        QVERIFY(marked != plain);
    }

    void reopening_rebuilds_without_the_bar() {
        Open(true);
        StartFinding();
        Type(QStringLiteral("обуви"));
        // Closed with the bar still open and the tree still filtered, without the Escape that
        // would restore it.
        m_tree->hide();
        Open(false);
        QVERIFY(!okonh::test::Control<QWidget>(m_tree, "pnlFind")->isVisible());
        int hidden = 0;
        for (QTreeWidgetItem* item : AllItems(tv1()))
            hidden += item->isHidden() ? 1 : 0;
        QCOMPARE(hidden, 0);
        // By names "лесное" sorts before "промышленность", whereas by codes 10000 would be first.
        // This proves the tree was rebuilt and not just shown again.
        QCOMPARE(tv1()->topLevelItem(0)->text(0), QStringLiteral("лесное хозяйство (ОКОНХ:30000)"));
        // The words are kept for the next Ctrl+F, which finds them in the new view.
        QTest::keyClick(tv1(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(txtFind()->text(), QStringLiteral("обуви"));
        // The form itself («ремонт обуви») before the word of its root («обувная»).
        QCOMPARE(CurrentValue(), 111);
        // By names the caption begins with the name, so "обуви" starts after the six letters of
        // "ремонт" and a space: 7, with 5 letters.
        QCOMPARE(Marks()->CaptionSpans(tv1()->currentItem()), (QList<int>{7, 5}));
    }

    // The word index outlives a closing, but not tables replaced while the window was closed.
    void tables_replaced_while_closed_are_searched() {
        Open(true);
        StartFinding();
        Type(QStringLiteral("обуви"));
        QCOMPARE(CurrentValue(), 111);
        m_tree->hide();
        // In the new table "ремонт обуви" is 17200 instead of 11100, so an index left from the old
        // tables could not lead to 172. The second table is empty, so only names can match.
        m_main->SetTables(okonh::test::MakeTable({{"10000", "промышленность"},
                                                  {"17000", "легкая промышленность"},
                                                  {"17200", "ремонт обуви"}}),
                          okonh::ClassifierTable());
        Open(true);
        // Ctrl+F alone has to search again with the kept words; StartFinding would clear them.
        QTest::keyClick(tv1(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(txtFind()->text(), QStringLiteral("обуви"));
        QCOMPARE(CurrentValue(), 172);
        QCOMPARE(ShownValues(tv1()), (QList<int>{1, 17, 172}));
        m_tree->hide();
        // The tables belong to the shared main window, so the fixture is put back for the tests
        // that follow.
        UseFixtureTables();
    }

    void unfound_word_suggests_the_nearest_words() {
        Open(true);
        StartFinding();
        // Only the first word is misspelt, with т for д. The suggestion must correct it and keep
        // the second as typed.
        Type(QStringLiteral("птицевотство яичное"));
        auto* hint = okonh::test::Control<QLabel>(m_tree, "lblSuggestion");
        QVERIFY(hint->isVisible());
        QCOMPARE(
            hint->text(),
            QStringLiteral("Возможно, вы имели в виду: <a href=\"#\">птицеводство яичное</a>"));
        QCOMPARE(okonh::test::Control<QLabel>(m_tree, "lblFound")->text(),
                 QStringLiteral("ничего не найдено"));
        // A wait cursor set during the search for near words must have been taken off again.
        QVERIFY(QApplication::overrideCursor() == nullptr);
        // The link searches what it offers.
        emit hint->linkActivated(QStringLiteral("#"));
        QCOMPARE(txtFind()->text(), QStringLiteral("птицеводство яичное"));
        QCOMPARE(CurrentValue(), 21241);
        QVERIFY(!hint->isVisible());
        // Words found, though not in one branch: nothing to offer.
        txtFind()->clear();
        // Each word has matches, the first under 2 and the second under 1, but no node has both.
        Type(QStringLiteral("птицеводство обуви"));
        QCOMPARE(okonh::test::Control<QLabel>(m_tree, "lblFound")->text(),
                 QStringLiteral("ничего не найдено"));
        QVERIFY(!hint->isVisible());
        // Nothing near: nothing offered either.
        txtFind()->clear();
        Type(QStringLiteral("космонавтика"));
        QVERIFY(!hint->isVisible());
    }

private:
    // The first table gives the names that build the tree, the second the enterprise lists.
    // Nesting follows the codes: 21241 lies under 21240, 21000 and 20000. 21240 has no list on
    // purpose, for the status line test. The expected values, counts and spans in the tests come
    // from these rows, so a change here means changing them as well.
    void UseFixtureTables() {
        m_main->SetTables(
            okonh::test::MakeTable({{"10000", "промышленность"},
                                    {"11000", "обувная промышленность"},
                                    {"11100", "ремонт обуви"},
                                    {"20000", "сельское хозяйство"},
                                    {"21000", "животноводство"},
                                    {"21240", "птицеводство"},
                                    {"21241", "птицеводство яичное"},
                                    {"21242", "птицеводство мясное"},
                                    {"30000", "лесное хозяйство"}}),
            okonh::test::MakeTable({{"11100", "мастерские по ремонту обуви, обувные ателье"},
                                    {"21241", "птицефабрики, производство яиц"},
                                    {"21242", "бройлерные птицефабрики"}}));
    }
    QTreeWidget* tv1() const { return okonh::test::Control<QTreeWidget>(m_tree, "tv1"); }
    // The :: is needed: inside the class the plain name finds this one-argument member and hides
    // the function above.
    void Type(const QString& text) const { ::Type(txtFind(), text); }
    MatchDelegate* Marks() const {
        auto* marks = qobject_cast<MatchDelegate*>(tv1()->itemDelegate());
        // qobject_cast gives null for a delegate of another class. QVERIFY cannot be used here,
        // since it returns without a value and this method must return a pointer, so the run is
        // aborted.
        if (marks == nullptr)
            qFatal("the tree draws its items without the found words");
        return marks;
    }
    QLineEdit* txtFind() const { return okonh::test::Control<QLineEdit>(m_tree, "txtFind"); }

    // Gives -1 when no item is current, so a comparison fails with readable values instead of a
    // null pointer being followed.
    int CurrentValue() const {
        QTreeWidgetItem* item = tv1()->currentItem();
        return item != nullptr ? item->data(0, Qt::UserRole).toInt() : -1;
    }

    // Through the search window's menu.
    void Open(bool byCodes) {
        okonh::test::Control<QAction>(m_main, byCodes ? "N1" : "N2")->trigger();
        // TreeByCodes is a global the menu action has to switch. A check that fails in this helper
        // returns from the helper only, and the calling test carries on.
        QCOMPARE(TreeByCodes, byCodes);
        m_tree->activateWindow();
        // Key and focus checks need an active window, so the test waits for it before sending
        // anything.
        QVERIFY(QTest::qWaitForWindowActive(m_tree));
    }

    // Needs a window already opened by Open. The field keeps its words when the window closes, so
    // those of an earlier test are cleared before new ones are typed.
    void StartFinding() {
        QTest::keyClick(tv1(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(txtFind()->isVisible());
        txtFind()->clear();
    }

    // Declared before m_program, so the folder is removed only after the program is gone.
    QTemporaryDir m_home;
    std::unique_ptr<okonh::ui::Program> m_program;
    // This and m_tree point at windows reached through m_program and do not own them.
    TfrmMain* m_main = nullptr;
    TfrmTree* m_tree = nullptr;
    QStringList m_messages;
};

// Creates the QApplication that the widgets need before the test object runs. The moc file is
// included below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TreeFindTest)
#include "tree_find_test.moc"
