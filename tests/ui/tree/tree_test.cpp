// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Controls.h"
#include "Fixture.h"
#include "about/TfrmAbout.h"
#include "about/ToolTipTiming.h"
#include "app/Program.h"
#include "common/Application.h"
#include "common/MessageBox.h"
#include "common/TextBridge.h"
#include "common/TreeByCodes.h"
#include "main/TfrmMain.h"
#include "okonh/BranchTree.h"
#include "okonh/Classifier.h"
#include "tree/TfrmTree.h"
#include "wait/TfrmWait.h"

#include <QAction>
#include <QHelpEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <functional>
#include <memory>

namespace {

// Lies one past Qt::UserRole, where an item keeps its branch value, so marking an item in
// reopening leaves that value alone.
constexpr int kMarkRole = Qt::UserRole + 1;

// Searches depth first and compares a child before its own subtree, so the first match in display
// order wins. The parent itself is not compared, which lets callers pass the invisible root. Gives
// null when nothing matches. An item without a stored value reads as 0 through toInt, so 0 is no
// useful search value.
QTreeWidgetItem* FindByValue(QTreeWidgetItem* parent, int value) {
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* child = parent->child(i);
        if (child->data(0, Qt::UserRole).toInt() == value)
            return child;
        if (QTreeWidgetItem* found = FindByValue(child, value))
            return found;
    }
    return nullptr;
}

// Matches by prefix: a record counts when it begins with the code, whatever follows. A record
// shorter than the code compares unequal rather than throwing, and an empty table gives false. The
// tests use it to skip cases whose branch is not in the shipped tables.
bool HasCode(const okonh::ClassifierTable& table, const std::string& code) {
    for (std::size_t i = 0; i < table.Count(); ++i)
        if (table.At(i).compare(0, code.size(), code) == 0)
            return true;
    return false;
}

// The widget's level under `parent` against the core's nodes, recursively: same captions,
// values and order.
void CompareLevel(QTreeWidgetItem* parent, const std::vector<okonh::BranchNode>& nodes,
                  const QString& path) {
    // QCOMPARE leaves this function on a mismatch, so the loop below can index nodes by the
    // widget's child count without running past the end.
    QCOMPARE(parent->childCount(), static_cast<int>(nodes.size()));
    for (int i = 0; i < parent->childCount(); ++i) {
        const QTreeWidgetItem* item = parent->child(i);
        const okonh::BranchNode& node = nodes[static_cast<std::size_t>(i)];
        // The path names the failing node by position: "/0/2" is the third child of the first
        // top-level item.
        const QString where = path + QLatin1Char('/') + QString::number(i);
        QVERIFY2(item->text(0) == okonh::ui::FromCore(node.caption), qPrintable(where));
        QVERIFY2(item->data(0, Qt::UserRole).toInt() == node.value, qPrintable(where));
        QVERIFY2(!item->icon(0).isNull(), qPrintable(where));
        // Goes down before moving to the next sibling, so the first difference reported is the
        // first one in display order.
        CompareLevel(parent->child(i), node.children, where);
        // A failed check inside the recursive call returns from that call alone. Without this test
        // the loop would go on through the siblings and bury the first difference under later
        // ones.
        if (QTest::currentTestFailed())
            return;
    }
}

} // namespace

// Runs the tree window inside one Program that all the tests share. Open goes through the main
// window's menu, the test then examines the widgets, and message boxes end up in m_messages by way
// of a hook instead of waiting for a user. As the program outlives each test, cleanup has to hide
// the tree and empty the messages; otherwise the next test would start with the previous tree
// still up. Slots ending in _data supply the rows for the test of the same name.
class TreeTest : public QObject {
    Q_OBJECT

private slots:
    // The order matters: the environment is redirected before Program is made, and the window
    // pointers are taken from it afterwards.
    void initTestCase() {
        QVERIFY(m_home.isValid());
        // The search window names a settings file; it must never be the user's.
        qputenv("HOME", m_home.path().toUtf8());
        // Where the platform follows the XDG rules, this variable takes precedence over the
        // .config directory under HOME, so an inherited value would bypass the temporary home if
        // HOME alone were changed.
        qputenv("XDG_CONFIG_HOME", m_home.path().toUtf8());
        okonh::ui::SetApplicationTitle(QStringLiteral("Quorvin"));
        m_program = std::make_unique<okonh::ui::Program>(QStringList{QStringLiteral("ZELVORA")});
        m_main = &m_program->Main();
        m_tree = &m_program->Tree();
        m_wait = &m_program->Wait();
        // Each box is stored as "caption|text", the form double_click compares with. The lambda
        // holds this, so cleanupTestCase has to take the hook away again.
        okonh::ui::SetMessageHook(
            [this](okonh::ui::BoxKind kind, const QString& caption, const QString& text) {
                // A box of another kind fails the running test, and since QCOMPARE returns from
                // the lambda, that box is not recorded.
                QCOMPARE(kind, okonh::ui::BoxKind::Message);
                m_messages.push_back(caption + QLatin1Char('|') + text);
            });
    }
    void cleanupTestCase() {
        // The hook goes first, so nothing raised while the program is being destroyed can call
        // back into this object.
        okonh::ui::SetMessageHook(nullptr);
        m_program.reset();
    }
    void cleanup() {
        // Open keeps a tree that is still shown and builds a new one after it was hidden, as
        // reopening checks. Hiding here gives the next test, or the next data row, a fresh tree.
        m_tree->hide();
        m_messages.clear();
    }

    void window_layout() {
        Open(true);
        QCOMPARE(m_tree->windowTitle(), QStringLiteral("Дерево отраслей"));
        QCOMPARE(m_tree->frameGeometry().size(), QSize(584, 469));
        QCOMPARE(tv1()->indentation(), 19);
        QCOMPARE(tv1()->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(Panel1()->height(), 22);
        QCOMPARE(Panel1()->geometry().bottom(), m_tree->rect().bottom());
        // QRect::bottom() is the last row inside the rectangle, so one is added to reach the
        // panel's first row: the tree and the panel touch with neither gap nor overlap.
        QCOMPARE(tv1()->geometry().bottom() + 1, Panel1()->geometry().top());
        QCOMPARE(Button2()->size(), QSize(105, 20));
        QCOMPARE(Button2()->text(), QStringLiteral("Закрыть"));
        QCOMPARE(Label1()->pos(), QPoint(110, 4));
        QCOMPARE(Label1()->text(),
                 QStringLiteral("Двойной щелчок на отрасли покажет вам список предприятий"));
        // The whole hint is readable on the panel.
        QVERIFY(Label1()->geometry().right() < Panel1()->width());
    }

    void top_level_data() {
        QTest::addColumn<bool>("byCodes");
        QTest::addColumn<QList<int>>("leadingValues");
        QTest::addColumn<QString>("firstCaption");
        // A top-level value is the first digit of its code, 10000 giving 1. There is no 4 because
        // the classifier has no branch beginning with 4.
        QTest::newRow("by codes: code order") << true << QList<int>{1, 2, 3, 5, 6, 7, 8, 9}
                                              << QStringLiteral("10000 (промышленность)");
        QTest::newRow("by names: caption order, housing first")
            << false << QList<int>{9}
            << QStringLiteral("жилищно - коммунальное хозяйство (ОКОНХ:90000)");
    }
    void top_level() {
        QFETCH(bool, byCodes);
        QFETCH(QList<int>, leadingValues);
        QFETCH(QString, firstCaption);
        Open(byCodes);
        QTreeWidget* tv = tv1();
        // Makes sure the items read below exist: topLevelItem gives null for an index past the
        // end.
        QVERIFY(tv->topLevelItemCount() >= leadingValues.size());
        for (int i = 0; i < leadingValues.size(); ++i)
            QCOMPARE(tv->topLevelItem(i)->data(0, Qt::UserRole).toInt(), leadingValues[i]);
        QCOMPARE(tv->topLevelItem(0)->text(0), firstCaption);
        // Built from the same names table as the window, so the whole tree is compared without
        // listing it here. The fixed values and caption checked above are still needed: an
        // ordering mistake in the core would show up equally on both sides of this comparison.
        const okonh::BranchTree core = okonh::BranchTree::Build(
            m_main->Names(), byCodes ? okonh::TreeView::ByCodes : okonh::TreeView::ByNames);
        CompareLevel(tv->invisibleRootItem(), core.Roots(), QString());
    }

    // Names whose alphabetical order differs from their code order on every level.
    void every_level_follows_the_core_data() {
        QTest::addColumn<bool>("byCodes");
        QTest::addColumn<int>("firstChildOfIndustry");
        // By codes 11000 comes first under 10000. By names 12000 does, since "топливная" sorts
        // before "электроэнергетика".
        QTest::newRow("by codes") << true << 11;
        QTest::newRow("by names") << false << 12;
    }
    void every_level_follows_the_core() {
        QFETCH(bool, byCodes);
        QFETCH(int, firstChildOfIndustry);
        // Has to stand before Open, which builds the tree from the table in place at that moment.
        // Its destructor puts the shipped tables back, also when a failed check leaves the test
        // early.
        const TablesReplaced replaced(*m_main, okonh::test::MakeTable({
                                                   {"10000", "промышленность"},
                                                   {"11000", "электроэнергетика"},
                                                   {"11100", "электростанции"},
                                                   {"11110", "атомные электростанции"},
                                                   {"12000", "топливная промышленность"},
                                                   {"12100", "нефтедобывающая"},
                                                   {"12200", "газовая"},
                                                   {"20000", "сельское хозяйство"},
                                                   {"21240", "птицеводство"},
                                                   {"21241", "птицеводство яичное"},
                                                   {"21242", "бройлерное"},
                                               }));
        Open(byCodes);
        QTreeWidget* tv = tv1();
        QCOMPARE(tv->topLevelItemCount(), 2);
        // Industry is item 0 in both views: 10000 precedes 20000, and "промышленность" sorts
        // before "сельское хозяйство".
        QCOMPARE(tv->topLevelItem(0)->child(0)->data(0, Qt::UserRole).toInt(),
                 firstChildOfIndustry);
        const okonh::BranchTree core = okonh::BranchTree::Build(
            m_main->Names(), byCodes ? okonh::TreeView::ByCodes : okonh::TreeView::ByNames);
        CompareLevel(tv->invisibleRootItem(), core.Roots(), QString());
    }

    void double_click_data() {
        QTest::addColumn<QString>("code");
        // The item's value is its code without the trailing zeros: 20000 gives 2, 21240 gives
        // 2124, and 21241 stays whole.
        QTest::addColumn<int>("value");
        // The text expected in the message box, or an empty string where no box may appear and the
        // status line alone answers.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("status"); // the status line after it
        const QString hint =
            QStringLiteral("Двойной щелчок на отрасли покажет вам список предприятий");
        QTest::newRow("branch with enterprises")
            << "21241" << 21241 << QStringLiteral("производство яиц") << hint;
        QTest::newRow("top-level branch")
            << "20000" << 2 << QString()
            << QStringLiteral("20000: у отрасли верхнего уровня перечня предприятий нет");
        // The count is taken from the loaded enterprises table, so this row stays right as records
        // are added.
        QTest::newRow("branch without enterprise record")
            << "21240" << 2124 << QString()
            << QStringLiteral("21240: нет перечня предприятий (в таблицах %1 из 582)")
                   .arg(m_main->Enterprises().Count());
    }
    void double_click() {
        QFETCH(QString, code);
        QFETCH(int, value);
        QFETCH(QString, shown);
        QFETCH(QString, status);
        if (!HasCode(m_main->Names(), code.toStdString()))
            QSKIP("the shipped names table has no record for this code yet");
        Open(true);
        QTreeWidgetItem* item = FindByValue(tv1()->invisibleRootItem(), value);
        QVERIFY(item != nullptr);
        // Also expands collapsed parents. A node inside a closed branch has no rectangle on
        // screen, and the clicks below need one.
        tv1()->scrollToItem(item);
        const QRect rect = tv1()->visualItemRect(item);
        QVERIFY(rect.isValid());
        // A real double click: the first press picks the node, the second comes as a double click.
        QTest::mouseClick(tv1()->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(tv1()->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(tv1()->selectedItems(), QList<QTreeWidgetItem*>{item});
        if (shown.isEmpty())
            QCOMPARE(m_messages, QStringList());
        else
            QCOMPARE(m_messages, QStringList{QStringLiteral("Quorvin|") + shown});
        QCOMPARE(Label1()->text(), status);
        // The status notes have to fit on the panel as the hint does.
        QVERIFY(Label1()->geometry().right() < Panel1()->width());
    }

    void status_line_is_reset_by_a_list_another_branch_and_reopening() {
        if (!HasCode(m_main->Names(), "21240") || !HasCode(m_main->Enterprises(), "21241"))
            QSKIP("the shipped tables lack 21240 or the list of 21241");
        const QString hint =
            QStringLiteral("Двойной щелчок на отрасли покажет вам список предприятий");
        Open(true);
        // Calls the handler directly instead of sending mouse events. setCurrentItem also selects
        // the item, which the handler depends on.
        const auto pick = [this](int value) {
            QTreeWidgetItem* item = FindByValue(tv1()->invisibleRootItem(), value);
            QVERIFY(item != nullptr);
            tv1()->setCurrentItem(item);
            m_tree->tv1DblClick();
        };
        // Branch 21240 has no list, so this puts a note in place of the hint. The later picks of
        // 2124 do the same, because a check that the hint came back proves nothing unless a note
        // was there before.
        pick(2124);
        QVERIFY(Label1()->text() != hint);
        pick(21241);
        QCOMPARE(Label1()->text(), hint);
        pick(2124);
        QVERIFY(Label1()->text() != hint);
        // Another branch chosen, by arrow key or click, the note about the last one goes.
        QTest::keyClick(tv1(), Qt::Key_Down);
        // Proves that the key really moved to another item; otherwise the next check would say
        // nothing about changing branches.
        QVERIFY(tv1()->currentItem()->data(0, Qt::UserRole).toInt() != 2124);
        QCOMPARE(Label1()->text(), hint);
        pick(2124);
        m_tree->hide();
        Open(true);
        QCOMPARE(Label1()->text(), hint);
    }

    void double_click_without_selection_shows_nothing() {
        Open(true);
        QTreeWidgetItem* item = FindByValue(tv1()->invisibleRootItem(), 21241);
        QVERIFY(item != nullptr);
        // Current but not selected: the handler must not fall back to the current node.
        tv1()->setCurrentItem(item);
        // Clearing the selection leaves the current item as it was. Branch 21241 does have a list,
        // so a handler that used the current item would show a box here.
        tv1()->clearSelection();
        m_tree->tv1DblClick();
        QCOMPARE(m_messages, QStringList());
    }

    void strip_shows_while_tree_is_built() {
        m_main->move(100, 200);
        // Read after the move, because the strip's expected position below is worked out from this
        // frame.
        const QRect anchor = m_main->frameGeometry();
        int insertions = 0;
        // The lambda runs directly inside the insertion, which makes it possible to look at the
        // strip and the frozen tree in the middle of the build. By the time Open returns, both are
        // back to normal.
        const QMetaObject::Connection probe =
            connect(tv1()->model(), &QAbstractItemModel::rowsAboutToBeInserted, this, [&] {
                // Counted before the checks, as a failing one returns from the lambda.
                ++insertions;
                QVERIFY(m_wait->isVisible());
                QCOMPARE(lblMessage()->text(), QStringLiteral("Идет построение дерева"));
                // The 394 by 19 strip is centred on the main window's outer frame: a frame 594
                // wide would put it 100 pixels in from the left edge.
                QCOMPARE(m_wait->pos(), QPoint(anchor.left() + (anchor.width() - 394) / 2,
                                               anchor.top() + (anchor.height() - 19) / 2));
                QVERIFY(!tv1()->updatesEnabled());
            });
        Open(true);
        // The lambda refers to the local counter, so the connection must not outlive this
        // function.
        disconnect(probe);
        // One insertion for the whole tree, and it ran under the checks above.
        QCOMPARE(insertions, 1);
        // A failed check in the lambda leaves the lambda and not the test; this brings the failure
        // out here.
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(!m_wait->isVisible());
        QVERIFY(tv1()->updatesEnabled());
    }

    void reopening_data() {
        QTest::addColumn<bool>("closeFirst");
        QTest::addColumn<bool>("rebuilt");
        QTest::newRow("closed in between: new tree in the new view") << true << true;
        QTest::newRow("still shown: brought to front, tree kept") << false << false;
    }
    void reopening() {
        QFETCH(bool, closeFirst);
        QFETCH(bool, rebuilt);
        Open(true);
        QTreeWidget* tv = tv1();
        // The mark belongs to this one item. It is gone if the tree was rebuilt and still there if
        // the tree was kept.
        tv->topLevelItem(0)->setData(0, kMarkRole, true);
        const QString byCodesCaption = tv->topLevelItem(0)->text(0);
        if (closeFirst) {
            QTest::mouseClick(Button2(), Qt::LeftButton);
            QVERIFY(!m_tree->isVisible());
        }
        int insertions = 0;
        const QMetaObject::Connection probe =
            connect(tv->model(), &QAbstractItemModel::rowsInserted, this, [&] { ++insertions; });
        Open(false);
        disconnect(probe);
        // The second Open asks for the by-names view in both rows, yet a tree that is still shown
        // takes no insertion and keeps its by-codes captions.
        QCOMPARE(insertions, rebuilt ? 1 : 0);
        // A newly built item has nothing under this role and returns an invalid QVariant.
        QCOMPARE(tv->topLevelItem(0)->data(0, kMarkRole).isValid(), !rebuilt);
        if (rebuilt)
            QCOMPARE(tv->topLevelItem(0)->text(0),
                     QStringLiteral("жилищно - коммунальное хозяйство (ОКОНХ:90000)"));
        else
            QCOMPARE(tv->topLevelItem(0)->text(0), byCodesCaption);
    }

    void tooltip_data() {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("tipShown");
        // A made-up name long enough to be cut at the narrowest the window goes.
        QTest::newRow("caption cut by a narrowed window")
            << 1 << QStringLiteral("промышленность по выпуску изделий, узлов и деталей для ремонта")
            << true;
        QTest::newRow("caption that fits") << 584 << QStringLiteral("промышленность") << false;
    }
    void tooltip() {
        QFETCH(int, windowWidth);
        QFETCH(QString, name);
        QFETCH(bool, tipShown);
        // A tip of an earlier row fades out with a delay.
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        // Declared before the replaced table, so the characters behind c_str() last longer than
        // the table in use.
        const std::string utf8 = name.toStdString();
        const TablesReplaced replaced(*m_main, okonh::test::MakeTable({{"10000", utf8.c_str()}}));
        Open(true);
        // A width of 1 is held at the window's minimum, which gives the narrowest window without
        // naming its size.
        m_tree->resize(windowWidth, m_tree->height());
        QTreeWidget* tv = tv1();
        QTreeWidgetItem* item = tv->topLevelItem(0);
        // Taken after the resize, so that the point lies on the row as it is now laid out.
        const QPoint at = tv->visualItemRect(item).center();
        if (!QTest::qWaitForWindowActive(m_tree))
            QSKIP("the platform does not activate windows, and tooltips are the active window's");
        // The pointer rests on the node; the program's tooltip timing asks for the tip.
        const auto* timing =
            okonh::test::Control<okonh::ui::ToolTipTiming>(&m_program->About(), "AppEvents1");
        QTest::mouseMove(tv->viewport(), at);
        QCOMPARE(timing->Target(), tv->viewport());
        // Waits for the timing to run its course. Looking straight after the mouse move would find
        // no tip in either row, and the row that expects none would pass without testing anything.
        QTRY_COMPARE(timing->PendingDelay(), -1);
        QCOMPARE(QToolTip::isVisible(), tipShown);
        if (tipShown)
            QCOMPARE(QToolTip::text(), item->text(0));
    }

private:
    // Gives the search window a fixture names table for one test, as an import would; the
    // tree window reads it through the references it was made with.
    class TablesReplaced {
    public:
        // SetTables takes both tables at once, so the shipped enterprises are loaded again to go
        // with the fixture names.
        TablesReplaced(TfrmMain& main, okonh::ClassifierTable names) : m_main(main) {
            okonh::ClassifierTable enterprises;
            okonh::LoadEnterprises(enterprises);
            m_main.SetTables(std::move(names), std::move(enterprises));
        }
        // Loads the shipped tables anew instead of keeping the old ones aside. The program is
        // shared, so a fixture left in place would reach the tests that follow.
        ~TablesReplaced() {
            okonh::ClassifierTable names;
            okonh::LoadNames(names);
            okonh::ClassifierTable enterprises;
            okonh::LoadEnterprises(enterprises);
            m_main.SetTables(std::move(names), std::move(enterprises));
        }
        // A copy's destructor would bring the shipped tables back while the original was still
        // meant to be in force.
        TablesReplaced(const TablesReplaced&) = delete;
        TablesReplaced& operator=(const TablesReplaced&) = delete;

    private:
        TfrmMain& m_main;
    };

    QTreeWidget* tv1() const { return okonh::test::Control<QTreeWidget>(m_tree, "tv1"); }
    QWidget* Panel1() const { return okonh::test::Control<QWidget>(m_tree, "Panel1"); }
    QToolButton* Button2() const { return okonh::test::Control<QToolButton>(m_tree, "Button2"); }
    QLabel* Label1() const { return okonh::test::Control<QLabel>(m_tree, "Label1"); }
    QLabel* lblMessage() const { return okonh::test::Control<QLabel>(m_wait, "lblMessage"); }

    // Through the search window's menu.
    void Open(bool byCodes) {
        okonh::test::Control<QAction>(m_main, byCodes ? "N1" : "N2")->trigger();
        // The global follows the menu choice even when the tree is already shown and keeps its old
        // contents.
        QCOMPARE(TreeByCodes, byCodes);
    }

    // Declared before m_program, so the directory is removed after the program is gone.
    QTemporaryDir m_home;
    std::unique_ptr<okonh::ui::Program> m_program;
    // This and the next two point at windows reached through m_program and own nothing; they are
    // not valid after cleanupTestCase resets it.
    TfrmMain* m_main = nullptr;
    TfrmTree* m_tree = nullptr;
    TfrmWait* m_wait = nullptr;
    QStringList m_messages;
};

QTEST_MAIN(TreeTest)
#include "tree_test.moc"
