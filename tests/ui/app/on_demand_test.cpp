// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Controls.h"
#include "app/Program.h"
#include "common/Application.h"
#include "common/FileDialog.h"
#include "common/MessageBox.h"
#include "info/TfrmInfo.h"
#include "main/TfrmMain.h"
#include "okonh/OnDemandModule.h"
#include "tree/TfrmTree.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

using okonh::test::Control;

// The windows built as okonh-gui is: the import and the search by words run in the program's
// private libraries, looked for where each case says. Without one, the window says so in its
// box and the rest of it goes on. The cases that find no library come first: a library once
// opened stays open for the process.
class OnDemandTest : public QObject {
    Q_OBJECT

private slots:
    // Points the home, configuration and data folders at a new temporary directory before any
    // program object exists, so what one case stores is not found by the next.
    void init() {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        qputenv("HOME", m_home->path().toUtf8());
        qputenv("XDG_CONFIG_HOME", m_home->path().toUtf8());
        qputenv("XDG_DATA_HOME", m_home->path().toUtf8());
        okonh::ui::SetApplicationTitle(QStringLiteral("Quorvin"));
        m_messages.clear();
        m_kinds.clear();
        // Collects the message boxes as text and kind, so the cases can count them as well as read
        // them.
        okonh::ui::SetMessageHook(
            [this](okonh::ui::BoxKind kind, const QString&, const QString& text) {
                m_messages.push_back(text);
                m_kinds.push_back(kind);
            });
        // Reads m_answer when the dialog is asked for, not now, so a case may set or change it
        // after the program has started.
        okonh::ui::SetFileDialogHook(
            [this](const QString&, const QString&) { return QStringList{m_answer}; });
    }
    // The program goes first, while its hooks and folders still exist. The library folders are
    // then reset, and the temporary directory is deleted last.
    void cleanup() {
        m_program.reset();
        okonh::ui::SetMessageHook(nullptr);
        okonh::ui::SetFileDialogHook(nullptr);
        okonh::OnDemandModule::LookIn({});
        m_home.reset();
    }

    // QTest calls this before init, when there is no temporary directory yet. The rows therefore
    // hold an empty string or "garbage" as markers and %1 for the folder, which the test fills in.
    void an_import_without_its_library_says_why_data() {
        QTest::addColumn<QString>("folder"); // "" for a folder of this test's own
        QTest::addColumn<QString>("why");
        QTest::newRow("missing") << QString()
                                 << QStringLiteral("нет библиотеки программы okonh-import.so "
                                                   "(искали: %1/okonh-import.so).");
        // Ends at the bracket because the loader's own reason follows, and its wording depends on
        // the system. The test compares only the beginning and the end of the box for that reason.
        QTest::newRow("not a library")
            << QStringLiteral("garbage")
            << QStringLiteral("библиотеку программы %1/okonh-import.so не удалось загрузить (");
        QTest::newRow("of another version")
            << QStringLiteral(OKONH_FAKE_MODULES "/other_version")
            << QStringLiteral("библиотека программы %1/okonh-import.so осталась от другой её "
                              "версии.");
        QTest::newRow("without the entry point")
            << QStringLiteral(OKONH_FAKE_MODULES "/no_entries")
            << QStringLiteral("в библиотеке программы %1/okonh-import.so нет функции "
                              "okonh_looks_like_key_file.");
    }
    void an_import_without_its_library_says_why() {
        QFETCH(QString, folder);
        QFETCH(QString, why);
        if (folder.isEmpty()) {
            // This folder is never created, so the library is simply absent.
            folder = m_home->filePath(QStringLiteral("nowhere"));
        } else if (folder == QLatin1String("garbage")) {
            folder = m_home->path();
            // The file object lives only in this block. Leaving it closes the file, so the text is
            // on disk before the program tries to load it.
            QFile fake(m_home->filePath(QStringLiteral("okonh-import.so")));
            QVERIFY(fake.open(QIODevice::WriteOnly));
            fake.write("not a shared object\n");
        }
        // The folder is set before Start, so no part of the program gets to see another one.
        okonh::OnDemandModule::LookIn({folder.toStdString()});
        Start();
        m_answer = QStringLiteral(OKONH_UI_FIXTURES "/synthetic-table.txt");
        // The click runs the whole import: the dialog hook answers with the fixture, loading
        // fails, and the box is recorded before mouseClick returns.
        QTest::mouseClick(Control<QToolButton>(&m_program->Info(), "Button3"), Qt::LeftButton);
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_kinds.front(), okonh::ui::BoxKind::Error);
        const QString box = m_messages.front();
        QVERIFY2(
            box.startsWith(QStringLiteral("Загрузить классификатор нельзя: ") + why.arg(folder)),
            qPrintable(box));
        QVERIFY2(box.endsWith(QStringLiteral("Переустановите программу. Остальное в ней работает "
                                             "как прежде.")),
                 qPrintable(box));
        // A failed import must not leave a table in the store, not even an empty one.
        QVERIFY(!QFile::exists(m_home->filePath(QStringLiteral("okonh/tables.tsv"))));
        // The look-up and the tree go on with the tables they had.
        QCOMPARE(Search(QStringLiteral("21241")), QStringLiteral("птицеводство яичное"));
        m_program->Main().N1Click();
        QVERIFY(TreeHas(QStringLiteral("21241 (птицеводство яичное)")));
        // Still the one box from the import: neither the look-up nor opening the tree reports the
        // library again.
        QCOMPARE(m_messages.size(), 1);
    }

    // Said in a box at the first key, then under the bar at every key, the tree left whole; once
    // the library is there again the next key finds.
    void a_word_search_without_its_library_says_why_then_finds() {
        const QString nowhere = m_home->filePath(QStringLiteral("nowhere"));
        okonh::OnDemandModule::LookIn({nowhere.toStdString()});
        Start();
        m_program->Main().N1Click();
        TfrmTree* tree = &m_program->Tree();
        auto* tv = Control<QTreeWidget>(tree, "tv1");
        const int branches = tv->topLevelItemCount();
        // Without branches the loop below would check nothing and pass.
        QVERIFY(branches > 0);
        tree->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(tree));
        QTest::keyClick(tv, Qt::Key_F, Qt::ControlModifier);
        auto* find = Control<QLineEdit>(tree, "txtFind");
        QVERIFY(find->isVisible());
        const QString said = QStringLiteral("Искать по словам нельзя: нет библиотеки программы "
                                            "okonh-find.so (искали: %1/okonh-find.so).")
                                 .arg(nowhere);
        Type(find, QStringLiteral("птиц"));
        // Four letters were typed, and each would have searched, yet only the first brings up a
        // box.
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_kinds.front(), okonh::ui::BoxKind::Error);
        QVERIFY2(m_messages.front().startsWith(said), qPrintable(m_messages.front()));
        auto* note = Control<QLabel>(tree, "lblSuggestion");
        // The label shows rich text, so the message is compared in its escaped form.
        QVERIFY2(note->text().startsWith(said.toHtmlEscaped()), qPrintable(note->text()));
        for (int i = 0; i < branches; ++i)
            QVERIFY(!tv->topLevelItem(i)->isHidden());

        // The folder changes while the program runs, and the bar still holds "птиц". Typing the
        // rest makes it "птицеводство", so the search has to try loading again instead of
        // remembering the failure.
        okonh::OnDemandModule::LookIn({OKONH_MODULES});
        Type(find, QStringLiteral("еводство"));
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(!note->text().contains(QStringLiteral("нельзя")), qPrintable(note->text()));
        QTreeWidgetItem* found = tv->currentItem();
        QVERIFY(found != nullptr);
        QVERIFY2(found->text(0).contains(QStringLiteral("птицеводство")),
                 qPrintable(found->text(0)));
    }

    // With its library the window's import reads, reports and stores as when linked in, and a
    // transition key goes to its own store.
    void an_import_with_its_library_reads_and_stores() {
        okonh::OnDemandModule::LookIn({OKONH_MODULES});
        Start();
        m_answer = QStringLiteral(OKONH_UI_FIXTURES "/synthetic-table.txt");
        QTest::mouseClick(Control<QToolButton>(&m_program->Info(), "Button3"), Qt::LeftButton);
        QCOMPARE(m_messages.size(), 1);
        // Only the first line is compared here. The lines after it describe the skipped records
        // one by one.
        QCOMPARE(m_messages.front().section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("Взято 2 из 4 записей; пропущено строк: 2"));
        // A partial import, 2 of 4 records, is reported as a warning and not as an error.
        QCOMPARE(m_kinds.front(), okonh::ui::BoxKind::Warning);
        // The library speaks the window's language, not the locale's (C.UTF-8 here).
        QVERIFY2(m_messages.front().contains(
                     QStringLiteral("49991: код 49991 начинается с 4: такой отрасли в "
                                    "классификаторе нет; не загружено")),
                 qPrintable(m_messages.front()));
        // The imported name now stands in place of "птицеводство яичное", which the same code
        // gives in the case where the import fails.
        QCOMPARE(Search(QStringLiteral("21241")), QStringLiteral("тестовое имя птицеводства"));
        QVERIFY(QFile::exists(m_home->filePath(QStringLiteral("okonh/tables.tsv"))));

        const QString key = m_home->filePath(QStringLiteral("key.csv"));
        QFile file(key);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A heading and one pair of codes. The same button takes this file as well, and its
        // contents decide that it is a transition key and not a table.
        file.write("ОК 029-2001\n21241;01.24;пробное имя один\n");
        // Closed here since the object lives on to the end of the test, and the text might
        // otherwise still be in its buffer when the program reads the file.
        file.close();
        m_answer = key;
        QTest::mouseClick(Control<QToolButton>(&m_program->Info(), "Button3"), Qt::LeftButton);
        QCOMPARE(m_messages.size(), 2);
        QVERIFY2(m_messages.back().startsWith(QStringLiteral("Переходной ключ ОКОНХ → ОКВЭД: пар "
                                                             "кодов 1")),
                 qPrintable(m_messages.back()));
        QVERIFY(QFile::exists(m_home->filePath(QStringLiteral("okonh/okved-key.tsv"))));
    }

private:
    // Kept apart from init so that each case can choose the library folder first.
    void Start() { m_program = std::make_unique<okonh::ui::Program>(QStringList{"ZELVORA"}); }

    // Works the main window as a user would: puts the query into the box, runs the button's
    // handler and returns the text of the result field.
    QString Search(const QString& query) {
        TfrmMain& main = m_program->Main();
        Control<QComboBox>(&main, "txtKod")->setEditText(query);
        main.Button1Click();
        return Control<QPlainTextEdit>(&main, "mKod")->toPlainText();
    }

    // MatchRecursive is needed because findItems otherwise looks only at the top level, and the
    // codes lie deeper.
    bool TreeHas(const QString& caption) {
        auto* tv1 = Control<QTreeWidget>(&m_program->Tree(), "tv1");
        return !tv1->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive).isEmpty();
    }

    // Key by key, as a keyboard types; QTest::keyClicks knows only ASCII keys.
    static void Type(QLineEdit* edit, const QString& text) {
        // The line edit inserts the text of the event, so an unknown key code does no harm. One
        // event per letter also means one search per letter, which the count of boxes relies on.
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(edit, &press);
            QCoreApplication::sendEvent(edit, &release);
        }
    }

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<okonh::ui::Program> m_program;
    QStringList m_messages;
    QList<okonh::ui::BoxKind> m_kinds;
    // What the file dialog returns. init does not reset it, so each case that opens the dialog
    // sets it first.
    QString m_answer;
};

QTEST_MAIN(OnDemandTest)
#include "on_demand_test.moc"
