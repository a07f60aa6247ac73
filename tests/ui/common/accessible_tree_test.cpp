// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Controls.h"
#include "about/MakerInfo.h"
#include "about/TfrmAbout.h"
#include "app/Program.h"
#include "common/MessageBox.h"
#include "common/TreeByCodes.h"
#include "info/TfrmInfo.h"
#include "main/TfrmMain.h"
#include "tree/TfrmTree.h"
#include "wait/TfrmWait.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <memory>

using okonh::test::Control;

// Lets Qt's meta-type system carry the role, which the "role" column of roles_and_names_data and
// the matching QFETCH rely on.
Q_DECLARE_METATYPE(QAccessible::Role)

namespace {

// One accessible element, copied out as plain values, so that a list of them stays usable after
// the window changes.
struct Node {
    QString object; // the object name; the name itself for a control without one
    QAccessible::Role role;
    QString name;
    QString description;
};

// What a screen reader finds under `window`, walking its accessible children.
QList<Node> Walk(QWidget* window) {
    // Breadth first: nodes are taken from the front and their children added at the back. When two
    // nodes share an object name, the one nearer the window comes first in the result, and that is
    // the one roles_and_names finds.
    QList<Node> nodes;
    QList<QAccessibleInterface*> pending{QAccessible::queryAccessibleInterface(window)};
    while (!pending.isEmpty()) {
        QAccessibleInterface* node = pending.takeFirst();
        // Covers a window without an accessible interface as well as a null or dead child, so
        // neither the start of the queue nor the loop that fills it has to check.
        if (node == nullptr || !node->isValid())
            continue;
        // An accessible element need not have a QObject behind it. With no object, or an object
        // without a name, the spoken name stands in, which is how the "Очистить" row finds its
        // button.
        const QObject* object = node->object();
        const QString name = node->text(QAccessible::Name);
        nodes.push_back(
            {object != nullptr && !object->objectName().isEmpty() ? object->objectName() : name,
             node->role(), name, node->text(QAccessible::Description)});
        // The rows of a tree are its contents, not its controls.
        if (node->role() == QAccessible::Tree)
            continue;
        for (int i = 0; i < node->childCount(); ++i)
            pending.push_back(node->child(i));
    }
    return nodes;
}

// The roles that must not be silent: windows, pictures and what a user can act on. Panes and
// static text are left out, so Panel1 and Shape1 may have no name without failing
// every_control_is_named.
bool NeedsName(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Window:
    case QAccessible::Dialog:
    case QAccessible::Button:
    case QAccessible::Link:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::Tree:
    case QAccessible::Graphic:
        return true;
    default:
        return false;
    }
}

// Read from the same data the program holds, so the expected names follow a changed address. There
// is no bounds check here; the rows ask for products 0 to 2.
QString Address(std::size_t product) {
    return okonh::ui::Maker().products[product].address.toString();
}

} // namespace

// All tests share one Program, made once, so what one test does to a window is still there for the
// next. Open brings a window into the state a test needs, and the tests that work on the tree hide
// it when they are done.
class AccessibleTreeTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        // Built after the settings folder is redirected, so nothing it reads at start comes from
        // the user's own settings.
        m_program = std::make_unique<okonh::ui::Program>(QStringList{QStringLiteral("ZELVORA")});
        // Messages are dropped: no test here looks at them, though some steps, such as a search or
        // a double click, may produce one.
        okonh::ui::SetMessageHook([](okonh::ui::BoxKind, const QString&, const QString&) {});
    }
    // The Program goes while the application object and the temporary folder both still exist.
    void cleanupTestCase() {
        okonh::ui::SetMessageHook(nullptr);
        m_program.reset();
    }

    void roles_and_names_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description"); // null: whatever it is
        // A null string, not merely an empty one: roles_and_names tells the two apart with isNull,
        // so an expected empty description would still be compared. This holds for descriptions
        // alone; a null name is compared, and Qt counts null and empty as equal, so Panel1 must
        // have no name at all.
        const QString any;
        // The object name is read as UTF-8 because one row gives a Cyrillic one. Window and object
        // together make the row's tag, so Button2 of three windows gives three different tags.
        const auto row = [](const char* window, const char* object, QAccessible::Role role,
                            const QString& name, const QString& description) {
            QTest::addRow("%s %s", window, object)
                << QString::fromLatin1(window) << QString::fromUtf8(object) << role << name
                << description;
        };
        using R = QAccessible::Role;
        row("frmMain", "frmMain", R::Window, QStringLiteral("Quorvin"), any);
        row("frmMain", "txtKod", R::ComboBox, QStringLiteral("Код или список кодов для поиска"),
            any);
        row("frmMain", "Button1", R::Button, QStringLiteral("Поиск"),
            QStringLiteral("Клавиша: Enter"));
        row("frmMain", "mKod", R::EditableText, QStringLiteral("Отрасль или список отраслей"), any);
        row("frmMain", "mKod1", R::EditableText,
            QStringLiteral("Предприятия, относящиеся к этим отраслям"), any);
        row("frmMain", "Button4", R::Button, QStringLiteral("Информация об ОКОНХ"),
            QStringLiteral("Клавиша: F1"));
        row("frmMain", "Button3", R::Button, QStringLiteral("Дерево отраслей"),
            QStringLiteral("Клавиша: F2"));
        row("frmMain", "Button5", R::Button, QStringLiteral("Инфорация об авторах"), any);
        row("frmMain", "Button2", R::Button, QStringLiteral("Выход"), any);
        row("frmMain", "Label1", R::StaticText, QStringLiteral("Код или список кодов для поиска"),
            any);

        // These rows expect the find bar to be open, which Open sees to.
        row("frmTree", "frmTree", R::Window, QStringLiteral("Дерево отраслей"), any);
        row("frmTree", "tv1", R::Tree, QStringLiteral("Дерево отраслей"), any);
        row("frmTree", "Panel1", R::Pane, QString(), any);
        row("frmTree", "Button2", R::Button, QStringLiteral("Закрыть"),
            QStringLiteral("Клавиши: Esc, Ctrl+W"));
        row("frmTree", "Label1", R::StaticText,
            QStringLiteral("Двойной щелчок на отрасли покажет вам список предприятий"), any);
        row("frmTree", "btnFind", R::Button, QStringLiteral("Найти отрасль по словам (Ctrl+F)"),
            any);
        row("frmTree", "pnlFind", R::Pane, QStringLiteral("Поиск по словам"), any);
        row("frmTree", "lblFind", R::StaticText, QStringLiteral("Найти:"), any);
        row("frmTree", "txtFind", R::EditableText, QStringLiteral("Найти:"), any);
        // This button has no object name of its own, so it is looked up by its spoken name, the
        // fallback in Walk.
        row("frmTree", "Очистить", R::Button, QStringLiteral("Очистить"), any);
        row("frmTree", "btnFindClose", R::Button, QStringLiteral("Закрыть поиск (Esc)"), any);

        row("frmInfo", "frmInfo", R::Window, QStringLiteral("Информация об ОКОНХ"), any);
        row("frmInfo", "Memo1", R::EditableText, QStringLiteral("Информация об ОКОНХ"), any);
        row("frmInfo", "Panel1", R::Pane, QString(), any);
        row("frmInfo", "Button2", R::Button, QStringLiteral("Закрыть"),
            QStringLiteral("Клавиши: Esc, Ctrl+W"));
        row("frmInfo", "Button3", R::Button,
            QStringLiteral("Загрузить классификатор из своего файла: текст, CSV, DBF или "
                           "сохранённая веб-страница (Ctrl+O)"),
            any);

        row("frmAbout", "frmAbout", R::Dialog, QStringLiteral("О программе"), any);
        // Labels by class name, but announced as links, since a click on them opens something; the
        // description carries the hint of what that is.
        row("frmAbout", "lblSite", R::Link, QStringLiteral("www.zelvora.example.org"),
            QStringLiteral("Посетить сайт программы в Интернет"));
        row("frmAbout", "RxLabel1", R::Link, QStringLiteral("support@zelvora.example.org"),
            QStringLiteral("Написать письмо разработчикам программы"));
        // The spoken name joins the visible text and the address with a comma, so a listener also
        // hears where the link leads.
        row("frmAbout", "lblProduct1", R::Link,
            QStringLiteral("Sorelta - справочник БИК банков России с поиском по реквизитам, ") +
                Address(0),
            any);
        row("frmAbout", "lblProduct2", R::Link,
            QStringLiteral("Vandrel - учет кадров и табель для небольшого предприятия, ") +
                Address(1),
            any);
        row("frmAbout", "lblProduct3", R::Link,
            QStringLiteral("Miravo - классификатор форм управленческой документации, ") +
                Address(2),
            any);
        // Named like a label, yet it must be announced as a button, with its keys in the
        // description as for the buttons of the other windows.
        row("frmAbout", "lblClose", R::Button, QStringLiteral("Закрыть окно \"О программе\""),
            QStringLiteral("Клавиши: Esc, Ctrl+W"));
        row("frmAbout", "Image1", R::Graphic, QStringLiteral("О программе"), any);

        row("frmWait", "frmWait", R::Window, QStringLiteral("Идет построение дерева"), any);
        row("frmWait", "Shape1", R::Pane, QString(), any);
        row("frmWait", "lblMessage", R::StaticText, QStringLiteral("Идет построение дерева"), any);
    }
    // Each control a screen reader finds: its role and its name, and the keys that do what it
    // does in its description.
    void roles_and_names() {
        QFETCH(QString, window);
        QFETCH(QString, object);
        QFETCH(QAccessible::Role, role);
        QFETCH(QString, name);
        QFETCH(QString, description);
        // The window is opened and walked afresh for each row, so a row can be run alone and does
        // not depend on the one before it.
        const QList<Node> nodes = Walk(Open(window));
        const auto found = std::find_if(nodes.begin(), nodes.end(),
                                        [&](const Node& n) { return n.object == object; });
        QVERIFY2(found != nodes.end(), qPrintable(object + QStringLiteral(" is not reached")));
        QCOMPARE(found->role, role);
        QCOMPARE(found->name, name);
        // Skipped for the rows that passed `any`.
        if (!description.isNull())
            QCOMPARE(found->description, description);
    }

    void every_control_is_named_data() {
        QTest::addColumn<QString>("window");
        for (const char* name : {"frmMain", "frmTree", "frmInfo", "frmAbout", "frmWait"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    // No filler, no frame inside a window, and nothing a user can act on without a name.
    void every_control_is_named() {
        QFETCH(QString, window);
        const QList<Node> nodes = Walk(Open(window));
        // The window itself is always one node, so a walk that found next to nothing would
        // otherwise pass the loop below without testing much.
        QVERIFY(nodes.size() > 2);
        for (const Node& node : nodes) {
            // Only the inside of a scrolled field fills space; Qt calls that a client.
            QVERIFY2(node.role != QAccessible::Border, qPrintable(node.object));
            if (node.role == QAccessible::Client)
                QVERIFY2(node.object.startsWith(QLatin1String("qt_scrollarea_")),
                         qPrintable(node.object));
            if (NeedsName(node.role))
                QVERIFY2(!node.name.isEmpty(), qPrintable(node.object));
        }
    }

    // A field left empty says why in its description, the hint a sighted user reads.
    void grey_hint_is_the_fields_description() {
        TfrmMain& main = m_program->Main();
        auto* txtKod = Control<QComboBox>(&main, "txtKod");
        auto* mKod = Control<QPlainTextEdit>(&main, "mKod");
        // Two searches, one after the other: "4" must leave mKod empty with a grey hint, "1" must
        // fill it. The second half shows that the description goes away again and does not linger
        // from the failed search.
        txtKod->setEditText(QStringLiteral("4"));
        main.Button1Click();
        QVERIFY(!mKod->placeholderText().isEmpty());
        // Qt keeps and owns the interface, so it is not deleted here. The same one is asked before
        // and after the second search, and has to answer from the field's present state.
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(mKod);
        QCOMPARE(field->text(QAccessible::Description), mKod->placeholderText());
        txtKod->setEditText(QStringLiteral("1"));
        main.Button1Click();
        QCOMPARE(field->text(QAccessible::Description), QString());
    }

    // The status line and the find bar's count are read with what they say now: Qt tells a
    // screen reader of a label's new text as a change of its name, which a name fixed once
    // would hide.
    void status_and_count_read_as_they_change() {
        // The cast holds because Open returns the tree window for this name; any change to that
        // branch of Open must keep it so.
        TfrmTree& tree = *static_cast<TfrmTree*>(Open(QStringLiteral("frmTree")));
        auto* tv1 = Control<QTreeWidget>(&tree, "tv1");
        auto* status = Control<QLabel>(&tree, "Label1");
        auto* found = Control<QLabel>(&tree, "lblFound");
        // Both interfaces are fetched before the texts change, so the later comparisons show that
        // a node already known to a screen reader gives the new text.
        QAccessibleInterface* statusNode = QAccessible::queryAccessibleInterface(status);
        QAccessibleInterface* foundNode = QAccessible::queryAccessibleInterface(found);
        QCOMPARE(statusNode->text(QAccessible::Name), status->text());
        QTreeWidgetItem* top = tv1->topLevelItem(0); // a top-level branch has no list
        QVERIFY(top != nullptr);
        tv1->setCurrentItem(top);
        // Called directly in place of a real double click; it works on the current item, which is
        // why that is set first.
        tree.tv1DblClick();
        QVERIFY(status->text().contains(QStringLiteral("перечня предприятий нет")));
        QCOMPARE(statusNode->text(QAccessible::Name), status->text());
        auto* txtFind = Control<QLineEdit>(&tree, "txtFind");
        // Emptied first, because the window is shared and words left from elsewhere would be
        // joined to the typed ones.
        txtFind->clear();
        QTest::keyClicks(txtFind, QStringLiteral("zzzz"));
        QCOMPARE(found->text(), QStringLiteral("ничего не найдено"));
        QCOMPARE(foundNode->text(QAccessible::Name), found->text());
        // Leaves the shared tree without a filter, so that the next test finds its top-level rows
        // again.
        txtFind->clear();
        tree.hide();
    }

    // A screen reader learns which branch is chosen, and chooses one, through the tree's rows.
    void tree_selection_is_readable_and_settable() {
        TfrmTree& tree = *static_cast<TfrmTree*>(Open(QStringLiteral("frmTree")));
        auto* tv1 = Control<QTreeWidget>(&tree, "tv1");
        // Open has just opened the find bar; Esc in its field closes it, and the rows are then
        // tested as they stand without a search.
        QTest::keyClick(Control<QLineEdit>(&tree, "txtFind"), Qt::Key_Escape);
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(tv1);
        QAccessibleTableInterface* table = view->tableInterface();
        QVERIFY(table != nullptr);
        // First direction: the program chooses the second branch and the accessible table must
        // report it. One selected row gives one cell, since the tree has a single column.
        tv1->setCurrentItem(tv1->topLevelItem(1));
        QCOMPARE(table->selectedRowCount(), 1);
        const QList<QAccessibleInterface*> cells = table->selectedCells();
        QCOMPARE(cells.size(), 1);
        QCOMPARE(cells.first()->text(QAccessible::Name), tv1->topLevelItem(1)->text(0));
        QVERIFY(cells.first()->state().selected);
        // Other direction: the screen reader chooses row 0. The list of selected items must then
        // hold the first branch alone, so the earlier choice has to be given up, not added to.
        QVERIFY(table->selectRow(0));
        QCOMPARE(tv1->selectedItems(), QList<QTreeWidgetItem*>{tv1->topLevelItem(0)});
        tree.hide();
    }

private:
    // Gives the window in the state the tests expect and keeps ownership with m_program. An
    // unknown name is not refused: it ends at frmAbout, so a new window needs its own branch.
    QWidget* Open(const QString& window) {
        // Set before the tree is shown, so that it is shown by codes whatever an earlier test left
        // in this global.
        TreeByCodes = true;
        if (window == QLatin1String("frmMain")) {
            m_program->Main().show();
            return &m_program->Main();
        }
        if (window == QLatin1String("frmTree")) {
            // This runs again for each frmTree row on the same window. The click must therefore
            // leave an open find bar open; one that toggled it would close it for every second
            // row.
            TfrmTree& tree = m_program->Tree();
            tree.show();
            // The find bar open, as a user finding branches has it.
            tree.btnFindClick();
            return &tree;
        }
        if (window == QLatin1String("frmInfo")) {
            m_program->Info().show();
            return &m_program->Info();
        }
        if (window == QLatin1String("frmWait")) {
            // Shown and hidden at once: the call is needed for frmWait to exist with its text in
            // place, and the walk then reads the hidden window.
            ShowWait(QStringLiteral("Идет построение дерева"), &m_program->Main());
            HideWait();
            return frmWait;
        }
        // Not shown, only polished, since that is when this window makes its controls; without it
        // the walk would find none of them.
        TfrmAbout& about = m_program->About();
        about.ensurePolished();
        return &about;
    }

    // Declared before m_program and so destroyed after it: the folder is still there while the
    // Program shuts down.
    QTemporaryDir m_config;
    std::unique_ptr<okonh::ui::Program> m_program;
};

QTEST_MAIN(AccessibleTreeTest)
#include "accessible_tree_test.moc"
