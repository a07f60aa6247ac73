// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Controls.h"
#include "Fixture.h"
#include "app/Program.h"
#include "common/MessageBox.h"
#include "common/TreeByCodes.h"
#include "info/TfrmInfo.h"
#include "main/TfrmMain.h"
#include "tree/TfrmTree.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

using okonh::test::Control;

namespace {

// Where `control` stands short of showing itself whole inside `holder`; empty when it does.
QString Cut(const QWidget* control, const QWidget* holder) {
    // contentsRect is in the holder's own coordinates, and mapTo brings the control's origin into
    // the same ones, so the two rectangles can be compared. The holder must be an ancestor of the
    // control.
    const QRect inside = holder->contentsRect();
    const QRect at(control->mapTo(holder, QPoint(0, 0)), control->size());
    QStringList faults;
    if (!inside.contains(at))
        faults << QStringLiteral("outside its panel");
    if (control->isHidden())
        faults << QStringLiteral("hidden");
    const auto* button = qobject_cast<const QToolButton*>(control);
    // Only labels and buttons with text are held to their size hint. A text field such as txtFind
    // may be narrower than its hint, so it is judged by its place and visibility alone.
    if (qobject_cast<const QLabel*>(control) || (button && !button->text().isEmpty()))
        if (control->width() < control->sizeHint().width())
            faults << QStringLiteral("narrower than its text");
    return faults.isEmpty()
               ? QString()
               : control->objectName() + QStringLiteral(": ") + faults.join(QStringLiteral(", "));
}

} // namespace

// Narrowed as far as it goes, a window still shows each of its texts whole, and its minimum is
// no larger than the size it opens at.
class NarrowWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(m_config.isValid());
        // Set before the program is made, so that it starts with an empty configuration folder and
        // not with the user's own.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        okonh::ui::SetMessageHook([](okonh::ui::BoxKind, const QString&, const QString&) {});
        m_program = std::make_unique<okonh::ui::Program>(QStringList{QStringLiteral("ZELVORA")});
        // Tables of the test's own: 11000 has no list of enterprises.
        m_program->Main().SetTables(
            okonh::test::MakeTable({{"10000", "промышленность"}, {"11000", "электроэнергетика"}}),
            okonh::test::MakeTable({{"10000", "-"}}));
    }
    void cleanupTestCase() {
        okonh::ui::SetMessageHook(nullptr);
        m_program.reset();
    }

    void tree_window_at_its_narrowest() {
        TfrmTree& tree = m_program->Tree();
        // Set before the tree is shown, since the look-up below counts on 11000 being the first
        // child of the first root.
        TreeByCodes = true;
        tree.show();
        auto* tv1 = Control<QTreeWidget>(&tree, "tv1");
        QTreeWidgetItem* branch = tv1->topLevelItem(0)->child(0); // 11000: no list
        QVERIFY(branch != nullptr);
        // tv1DblClick takes no item, so the branch has to be current before the call.
        tv1->setCurrentItem(branch);
        tree.tv1DblClick(); // the longest status line
        tree.btnFindClick();
        Control<QLineEdit>(&tree, "txtFind")->setText(QStringLiteral("космонавтика"));
        // A limit on the minimum itself. Without it, a window that refused to shrink at all would
        // pass the checks below.
        QVERIFY(tree.minimumWidth() <= 584 && tree.minimumHeight() <= 469);
        // Qt raises a size below the minimum to the minimum, so 1 by 1 gives the narrowest window
        // without naming its numbers.
        tree.resize(1, 1);
        QCOMPARE(tree.size(), tree.minimumSize());
        auto* panel = Control<QWidget>(&tree, "Panel1");
        auto* bar = Control<QWidget>(&tree, "pnlFind");
        QStringList cut;
        // Each control is measured against the panel that holds it: the first three in Panel1, the
        // search controls in pnlFind.
        for (const char* name : {"Button2", "Label1", "btnFind"})
            cut << Cut(Control<QWidget>(&tree, name), panel);
        for (const char* name : {"lblFind", "txtFind", "lblFound", "btnFindClose"})
            cut << Cut(Control<QWidget>(&tree, name), bar);
        // Cut gives an empty string for a control shown whole. With those dropped, what remains is
        // the full list of faults, told in one message.
        cut.removeAll(QString());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
        // The panel and the open search bar must not take all the height from the tree.
        QVERIFY(tv1->height() > 0);
        tree.hide();
    }

    void information_window_at_its_narrowest() {
        TfrmInfo& info = m_program->Info();
        info.show();
        QVERIFY(info.minimumWidth() <= 572 && info.minimumHeight() <= 460);
        info.resize(1, 1);
        QCOMPARE(info.size(), info.minimumSize());
        auto* panel = Control<QWidget>(&info, "Panel1");
        QStringList cut;
        for (const char* name : {"Button2", "Button3", "lblIncomplete"})
            cut << Cut(Control<QWidget>(&info, name), panel);
        cut.removeAll(QString());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
        // The memo has no text width to check, only that some of it is left between the other
        // controls.
        QVERIFY(Control<QWidget>(&info, "Memo1")->height() > 0);
        info.hide();
    }

private:
    QTemporaryDir m_config;
    std::unique_ptr<okonh::ui::Program> m_program;
};

QTEST_MAIN(NarrowWindowsTest)
#include "narrow_windows_test.moc"
