// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Controls.h"
#include "about/TfrmAbout.h"
#include "app/Program.h"
#include "common/MessageBox.h"
#include "common/TreeByCodes.h"
#include "info/TfrmInfo.h"
#include "main/TfrmMain.h"
#include "tree/TfrmTree.h"
#include "wait/TfrmWait.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using okonh::test::Control;

// Every control a user can reach or point at is announced by a screen reader with the words
// the window shows for it.
class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once, before the first test. The variable has to be set before a Program
    // exists, so that settings looked up under XDG_CONFIG_HOME come from an empty temporary folder
    // and not from the user's own.
    void initTestCase() {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    }

    // Each row holds the name that every_control_has_a_name turns into a window. Its last branch
    // takes whatever is left, so a row with a new name needs its own branch there, or frmAbout is
    // checked twice.
    void every_control_has_a_name_data() {
        QTest::addColumn<QString>("window");
        for (const char* name : {"frmMain", "frmTree", "frmInfo", "frmAbout"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void every_control_has_a_name() {
        QFETCH(QString, window);
        const okonh::ui::Program program({QStringLiteral("ZELVORA")});
        QWidget* form = nullptr;
        if (window == QLatin1String("frmMain"))
            form = &program.Main();
        else if (window == QLatin1String("frmTree"))
            form = &program.Tree();
        else if (window == QLatin1String("frmInfo"))
            form = &program.Info();
        else
            form = &program.About();
        QVERIFY(!form->accessibleName().isEmpty());
        // The controls of a window seldom opened are made when it is first polished.
        form->ensurePolished();
        // Counts the controls really examined; without it a window whose controls were all skipped
        // would pass.
        int checked = 0;
        // The search is recursive, so it also meets the inner parts Qt builds for its own widgets.
        // Those without an object name are skipped below, and so is a control of the window's own
        // that was given none.
        for (QWidget* control : form->findChildren<QWidget*>()) {
            // A control counts by its class or by having a tooltip, so a plain label with a
            // tooltip needs a name too.
            const bool interactive =
                qobject_cast<QAbstractButton*>(control) || qobject_cast<QComboBox*>(control) ||
                qobject_cast<QPlainTextEdit*>(control) ||
                qobject_cast<QAbstractItemView*>(control) || !control->toolTip().isEmpty();
            if (!interactive || control->objectName().isEmpty())
                continue;
            ++checked;
            QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
        }
        QVERIFY(checked > 0);
    }

    // The window is built alone, without a Program, and is neither shown nor polished here, so the
    // names must be there once the constructor is done.
    void names_come_from_labels_and_tooltips() {
        const TfrmMain main({});
        QCOMPARE(Control<QComboBox>(&main, "txtKod")->accessibleName(),
                 QStringLiteral("Код или список кодов для поиска"));
        QCOMPARE(Control<QPlainTextEdit>(&main, "mKod1")->accessibleName(),
                 QStringLiteral("Предприятия, относящиеся к этим отраслям"));
        QCOMPARE(Control<QToolButton>(&main, "Button5")->accessibleName(),
                 QStringLiteral("Инфорация об авторах"));
        QCOMPARE(Control<QToolButton>(&main, "Button1")->accessibleName(), QStringLiteral("Поиск"));
    }

    // The buttons never take the focus; the keyboard reaches what they open all the same.
    void keyboard_opens_what_the_buttons_open() {
        const okonh::ui::Program program({QStringLiteral("ZELVORA")});
        TfrmMain& main = program.Main();
        TfrmInfo& info = program.Info();
        TfrmTree& tree = program.Tree();
        auto* PopupMenu1 = Control<QMenu>(&main, "PopupMenu1");
        auto* tv1 = Control<QTreeWidget>(&tree, "tv1");
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QTest::keyClick(&main, Qt::Key_F1);
        QVERIFY(info.isVisible());
        QTest::keyClick(&main, Qt::Key_F2);
        // The menu may open only after the event loop has run, so the check is repeated until it
        // holds or times out. The menu is then hidden, since an open popup would take the keys
        // meant for the tree.
        QTRY_VERIFY(PopupMenu1->isVisible());
        PopupMenu1->hide();

        QStringList shown;
        // The hook holds a reference to the local list; cleanup removes it as soon as this
        // function returns, even when a check fails half way.
        okonh::ui::SetMessageHook(
            [&](okonh::ui::BoxKind, const QString&, const QString& text) { shown << text; });
        TreeByCodes = true;
        tree.show();
        QTreeWidgetItem* poultry = nullptr;
        // A row's code is kept in the user data of its first column, so the branch is found
        // whatever its caption or depth.
        for (QTreeWidgetItemIterator it(tv1); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toInt() == 21241)
                poultry = *it;
        QVERIFY(poultry);
        tv1->setCurrentItem(poultry);
        // The keys go to the tree widget itself: Enter must give exactly one message, the list of
        // the current branch, and Esc must hide the window around it.
        QTest::keyClick(tv1, Qt::Key_Return);
        QCOMPARE(shown, QStringList{QStringLiteral("производство яиц")});
        QTest::keyClick(tv1, Qt::Key_Escape);
        QVERIFY(!tree.isVisible());
    }

    // F2 highlights the first view, so Enter at once opens the tree by codes.
    void f2_then_enter_opens_the_tree() {
        const okonh::ui::Program program({QStringLiteral("ZELVORA")});
        TfrmMain& main = program.Main();
        auto* PopupMenu1 = Control<QMenu>(&main, "PopupMenu1");
        // Starts from false, so that the check for true at the end proves the menu command set it.
        TreeByCodes = false;
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QTest::keyClick(&main, Qt::Key_F2);
        QTRY_VERIFY(PopupMenu1->isVisible());
        QCOMPARE(PopupMenu1->activeAction(), Control<QAction>(&main, "N1"));
        QTest::keyClick(PopupMenu1, Qt::Key_Return);
        QTRY_VERIFY(program.Tree().isVisible());
        QVERIFY(TreeByCodes);
        program.Tree().hide();
    }

    void closing_keys_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("findBarOpen");
        // Key and modifier travel in one int: W is 0x57 and Ctrl is 0x04000000, so the row carries
        // 0x04000057. The test splits it again with fromCombined; plain Esc comes back with no
        // modifiers.
        const int ctrlW = (Qt::CTRL | Qt::Key_W).toCombined();
        QTest::newRow("information, Esc") << "frmInfo" << int(Qt::Key_Escape) << false;
        QTest::newRow("information, Ctrl+W") << "frmInfo" << ctrlW << false;
        QTest::newRow("tree, Ctrl+W") << "frmTree" << ctrlW << false;
        QTest::newRow("tree, Ctrl+W in the find bar") << "frmTree" << ctrlW << true;
    }
    // The key is sent to the widget that has the focus, not to the window, so a field that kept
    // the key for itself would fail the test.
    void closing_keys() {
        QFETCH(QString, window);
        QFETCH(int, key);
        QFETCH(bool, findBarOpen);
        const okonh::ui::Program program({QStringLiteral("ZELVORA")});
        QWidget* form = window == QLatin1String("frmInfo") ? static_cast<QWidget*>(&program.Info())
                                                           : &program.Tree();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form));
        if (findBarOpen) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
            QTRY_VERIFY(Control<QWidget>(form, "txtFind")->hasFocus());
        }
        // Read only now, because opening the find bar moves the focus into txtFind.
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused != nullptr && focused->window() == form);
        const QKeyCombination keys = QKeyCombination::fromCombined(key);
        QTest::keyClick(focused, keys.key(), keys.keyboardModifiers());
        QVERIFY(form->isHidden());
    }

    // Qt Test calls this after each test function and each data row, passed or failed, so no hook
    // outlives the locals it refers to.
    void cleanup() { okonh::ui::SetMessageHook(nullptr); }

private:
    QTemporaryDir m_config;
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
