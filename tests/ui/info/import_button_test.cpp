// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Controls.h"
#include "ProgramTest.h"
#include "about/TfrmAbout.h"
#include "app/Program.h"
#include "common/Application.h"
#include "common/FileDialog.h"
#include "common/MessageBox.h"
#include "info/TfrmInfo.h"
#include "main/TfrmMain.h"
#include "okonh/Encoding.h"
#include "okonh/UserTables.h"
#include "okonh/utils.h"
#include "tree/TfrmTree.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <chrono>
#include <memory>

using okonh::test::Control;

// The button of the information window that imports the user's classifier, driven offscreen:
// the file dialog and the boxes are answered by their test hooks.
class ImportButtonTest : public okonh::test::ProgramTest {
    Q_OBJECT

private slots:
    // Start is left to the tests, because some of them must first put a store into m_home, and one
    // makes the Program itself with other arguments.
    void init() { Begin(); }
    void cleanup() { End(); }

    // Beside «Закрыть», flat like it, and the window's own controls where they were.
    void button_stands_beside_the_close_button() {
        Start();
        TfrmInfo& info = m_program->Info();
        info.show();
        QVERIFY(QTest::qWaitForWindowExposed(&info));
        auto* panel = Control<QFrame>(&info, "Panel1");
        auto* close = Control<QToolButton>(&info, "Button2");
        auto* import = Control<QToolButton>(&info, "Button3");
        QCOMPARE(import->parentWidget(), panel);
        QCOMPARE(import->text(), QStringLiteral("Загрузить классификатор…"));
        QVERIFY(import->autoRaise());
        QCOMPARE(import->focusPolicy(), Qt::NoFocus);
        // The close button covers x from 1 to 88, as right() is the last column inside. The import
        // button must begin after that, and 20 px of height from y = 1 leaves one pixel of the 22
        // px panel above and below.
        QCOMPARE(close->geometry(), QRect(1, 1, 88, 20));
        QCOMPARE(import->y(), 1);
        QCOMPARE(import->height(), 20);
        QVERIFY(import->x() > close->geometry().right());
        QVERIFY(import->geometry().right() < panel->width());
        QCOMPARE(panel->height(), 22);
    }

    // The dialog's own filter shows every form the import reads, so that a workbook or a document
    // is not hidden from the user choosing it.
    void dialog_shows_every_form_read() {
        Start();
        m_answer.clear(); // cancelled: only the filter is looked at
        QTest::mouseClick(Control<QToolButton>(&m_program->Info(), "Button3"), Qt::LeftButton);
        QCOMPARE(m_dialogs, 1);
        // Filters are separated by two semicolons, and the first is the one looked at here.
        const QString shown = m_filter.section(QStringLiteral(";;"), 0, 0);
        // The filter is split at spaces and brackets and whole pieces are compared. A plain
        // substring search would find "*.xls" inside "*.xlsx" and "*.htm" inside "*.html", and so
        // miss a pattern that had gone.
        for (const char* pattern : {"*.txt", "*.csv", "*.tsv", "*.dbf", "*.htm", "*.html", "*.xls",
                                    "*.xlsx", "*.ods", "*.doc", "*.docx", "*.rtf", "*.pdf"})
            QVERIFY2(shown.split(QRegularExpression(QStringLiteral("[ ()]")))
                         .contains(QLatin1String(pattern)),
                     pattern);
        QVERIFY(m_messages.empty());
    }

    void import_puts_the_new_tables_into_use_at_once() {
        Start();
        // The tree is open while the import runs: it is built again from the new tables.
        m_program->Main().N1Click();
        // Checked before the import as well, so that finding the group afterwards proves the
        // import brought it.
        QVERIFY(!TreeHas(QStringLiteral("19991 (тестовая группа один)")));

        m_answer = {QStringLiteral(OKONH_UI_FIXTURES "/synthetic-table.txt")};
        QTest::mouseClick(Control<QToolButton>(&m_program->Info(), "Button3"), Qt::LeftButton);
        QCOMPARE(m_dialogs, 1);
        // One box carries the whole report. The checks below take it part by part: the count, what
        // was replaced, what was added, what was left out.
        QCOMPARE(m_messages.size(), 1);
        const QString report = m_messages.front();
        // 49991 is left out, and the text's last record, which may go on: the box says so
        // first, with a warning's icon.
        QCOMPARE(report.section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("Взято 2 из 4 записей; пропущено строк: 2"));
        QCOMPARE(m_kinds.front(), okonh::ui::BoxKind::Warning);
        QVERIFY2(report.contains(QStringLiteral(
                     "Заменено:\n21241 (наименование): птицеводство яичное → тестовое имя "
                     "птицеводства\n")),
                 qPrintable(report));
        // A code the tables lacked is listed as added, not as changed.
        QVERIFY2(report.contains(
                     QStringLiteral("Добавлено:\n19991 (наименование): тестовая группа один\n")),
                 qPrintable(report));
        QVERIFY(report.contains(QStringLiteral("Пропущено:")));
        // The left-out record is named by file and line, so that the user can find it in the
        // source.
        QVERIFY(report.contains(QStringLiteral("synthetic-table.txt:4: 49991")));
        QVERIFY(report.contains(QStringLiteral("уже используется")));
        QVERIFY(QFile::exists(m_home->filePath(QStringLiteral("okonh/tables.tsv"))));

        // Search and tree are checked apart, since both must follow the new tables while the same
        // program is still running.
        QCOMPARE(Search(QStringLiteral("21241")), QStringLiteral("тестовое имя птицеводства"));
        QVERIFY(TreeHas(QStringLiteral("19991 (тестовая группа один)")));

        // Started again, the program finds the same tables.
        m_program.reset();
        // The first program is destroyed before the second is made, so the names can only come
        // from the store on disk.
        Start();
        QCOMPARE(Search(QStringLiteral("21241")), QStringLiteral("тестовое имя птицеводства"));
        // A code the import did not touch still has its compiled-in name: the stored tables add to
        // the built-in ones and do not take their place.
        QCOMPARE(Search(QStringLiteral("1")), QStringLiteral("промышленность"));
        // Still the import's own report: a start with a good store shows no box.
        QCOMPARE(m_messages.size(), 1);
    }

    // The count heads every report; only one that left lines out, or took nothing, warns.
    void the_first_line_counts_what_was_taken_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("warning");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("says"); // in the report below the count
        QTest::newRow("all") << QByteArray("90001;пробная отрасль первая\n"
                                           "90002;пробная отрасль вторая\n")
                             << QStringLiteral("Взято 2 из 2 записей; пропущено строк: 0") << false
                             << true << QString();
        // One record of two is left out, because 49991 begins with 4. The other is still stored,
        // but the box becomes a warning.
        QTest::newRow("one_left_out")
            << QByteArray("90001;пробная отрасль первая\n49991;пробная ветвь на четвёрку\n")
            << QStringLiteral("Взято 1 из 2 записей; пропущено строк: 1") << true << true
            << QString();
        // With nothing taken no store is written, so the later search for 90001 finds no name.
        QTest::newRow("nothing_taken") << QByteArray("49991;пробная ветвь на четвёрку\n")
                                       << QStringLiteral("Взято 0 из 1 записи; пропущено строк: 1")
                                       << true << false << QString();
        QTest::newRow("signed_under_the_table")
            << QByteArray("90001;пробная отрасль первая\n90002;пробная отрасль вторая\n;\n"
                          ";Составил: пробный сотрудник\n")
            << QStringLiteral("Взято 2 из 2 записей; пропущено строк: 0") << false << true
            << QStringLiteral("Оставлено без внимания, это не записи:\n%1:4: строка под "
                              "таблицей, в ней нет кода\n");
    }
    void the_first_line_counts_what_was_taken() {
        QFETCH(QByteArray, content);
        QFETCH(QString, first);
        QFETCH(bool, warning);
        QFETCH(bool, stored);
        QFETCH(QString, says);
        Start();
        const QString path = m_home->filePath(QStringLiteral("копия.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closed before the click, so that the import reads the whole content and not what the
        // buffer has let through.
        file.close();
        m_answer = {path};
        QTest::mouseClick(Control<QToolButton>(&m_program->Info(), "Button3"), Qt::LeftButton);
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages.front().section(QLatin1Char('\n'), 0, 0), first);
        if (!says.isEmpty())
            QVERIFY2(m_messages.front().contains(says.arg(path)), qPrintable(m_messages.front()));
        QCOMPARE(m_kinds.front(),
                 warning ? okonh::ui::BoxKind::Warning : okonh::ui::BoxKind::Message);
        // Store and search are both checked against the same flag: what is reported as taken must
        // be on disk and in use, and what is not must be in neither.
        QCOMPARE(QFile::exists(m_home->filePath(QStringLiteral("okonh/tables.tsv"))), stored);
        QCOMPARE(Search(QStringLiteral("90001")),
                 stored ? QStringLiteral("пробная отрасль первая") : QString());
    }

    // A long list shows its first fifteen lines and says how many more there are.
    void the_box_lists_fifteen_lines_of_each_kind() {
        Start();
        QByteArray content;
        // The number is padded to two digits, which gives the five-digit codes 90001 to 90017. All
        // are new to the tables, so the list of added names is two longer than the box shows.
        for (int i = 1; i <= 17; ++i)
            content += QStringLiteral("900%1;пробная отрасль номер %2\n")
                           .arg(i, 2, 10, QLatin1Char('0'))
                           .arg(i)
                           .toUtf8();
        // Codes 49901 to 49916 begin with 4 and are left out, one more than the box shows.
        for (int i = 1; i <= 16; ++i)
            content += QStringLiteral("499%1;пробная ветвь на четвёрку\n")
                           .arg(i, 2, 10, QLatin1Char('0'))
                           .toUtf8();
        const QString path = m_home->filePath(QStringLiteral("длинная копия.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        m_answer = {path};
        QTest::mouseClick(Control<QToolButton>(&m_program->Info(), "Button3"), Qt::LeftButton);
        QCOMPARE(m_messages.size(), 1);
        const QString report = m_messages.front();
        // Built as one string and searched for whole, so the order of the lines and the place of
        // the closing count are checked too.
        QString added = QStringLiteral("Добавлено:\n");
        for (int i = 1; i <= 15; ++i)
            added += QStringLiteral("900%1 (наименование): пробная отрасль номер %2\n")
                         .arg(i, 2, 10, QLatin1Char('0'))
                         .arg(i);
        added += QStringLiteral("… и ещё 2\n");
        QVERIFY2(report.contains(added), qPrintable(report));
        // Everything after the heading, so that the file name is counted among the left-out lines
        // only.
        const QString left = report.section(QStringLiteral("Пропущено:\n"), 1);
        // Lines 18 to 33 are left out; the box names the first fifteen.
        QCOMPARE(left.count(QStringLiteral("длинная копия.csv:")), 15);
        QVERIFY2(left.contains(QStringLiteral("длинная копия.csv:32: 49915")), qPrintable(left));
        QVERIFY2(!left.contains(QStringLiteral("49916")), qPrintable(left));
        QVERIFY2(left.contains(QStringLiteral("\n… и ещё 1\n")), qPrintable(left));
    }

    void a_cancelled_dialog_or_a_refused_file_changes_nothing() {
        Start();
        auto* import = Control<QToolButton>(&m_program->Info(), "Button3");
        // An empty answer from the dialog's hook stands for a cancelled dialog.
        m_answer = {};
        QTest::mouseClick(import, Qt::LeftButton);
        QCOMPARE(m_dialogs, 1);
        QVERIFY(m_messages.isEmpty());
        // From the keyboard too.
        TfrmInfo& info = m_program->Info();
        info.show();
        // A key press reaches the window's shortcut only while the window is active, so being
        // exposed is not enough here.
        QVERIFY(QTest::qWaitForWindowActive(&info));
        QTest::keyClick(&info, Qt::Key_O, Qt::ControlModifier);
        // The answer is still empty, so the second count shows that Ctrl+O opened the dialog and
        // nothing was imported.
        QCOMPARE(m_dialogs, 2);

        // Reading this device never comes to an end, so the file has to be refused for its kind
        // and not after a read.
        m_answer = {QStringLiteral("/dev/zero")};
        QTest::mouseClick(import, Qt::LeftButton);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages.front().contains(QStringLiteral("Классификатор не загружен")),
                 qPrintable(m_messages.front()));
        QVERIFY2(m_messages.front().contains(QStringLiteral("/dev/zero: это не обычный файл")),
                 qPrintable(m_messages.front()));
        // Neither the disk nor the running tables have changed: there is no store, and the search
        // still gives the compiled-in name.
        QVERIFY(!QFile::exists(m_home->filePath(QStringLiteral("okonh/tables.tsv"))));
        QCOMPARE(Search(QStringLiteral("21241")), QStringLiteral("птицеводство яичное"));
    }

    // The readers' and the data check's own words reach the box in Russian, whatever the
    // locale (the tests run under C.UTF-8).
    void the_box_gives_the_readers_reasons_in_russian_data() {
        QTest::addColumn<QString>("path"); // empty: a file of this content
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("russian");
        QTest::addColumn<QString>("english");
        QTest::newRow("empty_file") << QString() << QByteArray() << QStringLiteral("файл пуст")
                                    << QStringLiteral("the file is empty");
        // This path is used as it stands. The rows with an empty path have their content written
        // to a file by the test.
        QTest::newRow("a_folder") << QStringLiteral("/") << QByteArray()
                                  << QStringLiteral("/: это папка, а не файл")
                                  << QStringLiteral("is a folder");
        QTest::newRow("no_code_line")
            << QString() << QByteArray("просто текст\nбез кодов\n")
            << QStringLiteral(
                   "не найдено ни одной группировки: ни одна строка не начинается с пятизначного "
                   "кода")
            << QStringLiteral("no grouping found");
        // The length is given because the content has zero bytes, at the first of which a plain C
        // string would end. The literal is split so that the digit after "\0" is not read as part
        // of the octal escape.
        QTest::newRow("utf16") << QString()
                               << QByteArray("\xFF\xFE"
                                             "9\0"
                                             "0\0",
                                             6)
                               << QStringLiteral("файл в кодировке UTF-16")
                               << QStringLiteral("is not read");
        // Only the four leading bytes are those of a ZIP file, so the kind is told from the
        // signature and not from the file's name, which ends in .txt.
        QTest::newRow("zip_of_another_kind")
            << QString() << QByteArray("PK\x03\x04 not an archive at all")
            << QStringLiteral("ZIP-архив") << QStringLiteral("ZIP archive");
        QTest::newRow("pdf_damaged")
            << QString() << QByteArray("%PDF-1.4\nnothing more\n")
            << QStringLiteral("документ PDF повреждён") << QStringLiteral("is damaged");
        // Here the import succeeds in part, and the reason comes in the report's list of left-out
        // lines, not in a refusal.
        QTest::newRow("left_out_by_the_check")
            << QString() << QByteArray("90001;пробная отрасль первая\n49991;пробная ветвь\n")
            << QStringLiteral("49991: код 49991 начинается с 4: такой отрасли в классификаторе "
                              "нет; не загружено")
            << QStringLiteral("begins with 4");
        // The first record with a code is kept. The second is left out, with the line where the
        // code already stands.
        QTest::newRow("left_out_by_the_reader")
            << QString()
            << QByteArray("90001;пробная отрасль первая\n90001;пробная отрасль другая\n")
            << QStringLiteral("90001: уже есть в строке 1; не загружено")
            << QStringLiteral("already at line");
        // The bytes are not valid UTF-8, and three letters are too few to tell a single-byte
        // encoding by.
        QTest::newRow("encoding_not_told") << QString() << QByteArray("90001;\xC0\xC1\xC2\n")
                                           << QStringLiteral("укажите её параметром --encoding")
                                           << QStringLiteral("cannot be told");
    }
    void the_box_gives_the_readers_reasons_in_russian() {
        QFETCH(QString, path);
        QFETCH(QByteArray, content);
        QFETCH(QString, russian);
        QFETCH(QString, english);
        Start();
        // The file closes at the end of this block, so its content is on disk before the button is
        // clicked.
        if (path.isEmpty()) {
            path = m_home->filePath(QStringLiteral("копия.txt"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        m_answer = {path};
        QTest::mouseClick(Control<QToolButton>(&m_program->Info(), "Button3"), Qt::LeftButton);
        QCOMPARE(m_messages.size(), 1);
        const QString box = m_messages.front();
        QVERIFY2(box.contains(russian), qPrintable(box));
        // The English wording is looked for as well, since a box giving the reason in both
        // languages would pass the first check.
        QVERIFY2(!box.contains(english), qPrintable(box));
    }

    // An import from the command line holding the store past the wait: the window refuses,
    // says why, and its tables stay.
    void an_import_running_elsewhere_is_waited_for_then_refused() {
        Start();
        // Taken by the test itself with no wait. LockUserTables gives an empty string when it has
        // the lock and the reason when it has not.
        okonh::StoreLock held;
        QCOMPARE(QString::fromStdString(
                     okonh::LockUserTables(m_home->filePath(QStringLiteral("okonh")).toStdString(),
                                           held, std::chrono::milliseconds(0))),
                 QString());
        m_answer = {QStringLiteral(OKONH_UI_FIXTURES "/synthetic-table.txt")};
        QTest::mouseClick(Control<QToolButton>(&m_program->Info(), "Button3"), Qt::LeftButton);
        // The click returns only after the import has given up waiting, so the box can be counted
        // at once.
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages.front().contains(
                     QStringLiteral("в это же время идёт другая загрузка классификатора")),
                 qPrintable(m_messages.front()));
        QVERIFY(m_messages.front().contains(QStringLiteral("Таблицы остались прежними")));
        QVERIFY(!QFile::exists(m_home->filePath(QStringLiteral("okonh/tables.tsv"))));
        QCOMPARE(Search(QStringLiteral("21241")), QStringLiteral("птицеводство яичное"));

        // With the lock free the same click and the same file succeed, so the refusal left nothing
        // behind that would stop a later import.
        held.Release();
        QTest::mouseClick(Control<QToolButton>(&m_program->Info(), "Button3"), Qt::LeftButton);
        QCOMPARE(m_messages.size(), 2);
        QCOMPARE(Search(QStringLiteral("21241")), QStringLiteral("тестовое имя птицеводства"));
    }

    // The window offers no encoding or column options: its box says where they are.
    void a_refusal_for_want_of_an_option_says_where_to_give_it_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("hint");
        // ISO-8859-5, not read here: its small letters stand 16 below Windows-1251's.
        QByteArray iso = QByteArray::fromStdString(
            okonh::Utf8ToCp1251("90001;пробная отрасль первая\n90002;пробная отрасль вторая\n"
                                "90003;проверочное хозяйство\n"));
        // In Windows-1251 the small letters а to я are 0xE0 to 0xFF, so п moves from 0xEF to 0xDF.
        // The digits and semicolons lie below and stay as they are. The cast is needed because a
        // signed char would never reach 0xE0.
        for (char& c : iso)
            if (static_cast<unsigned char>(c) >= 0xE0)
                c = static_cast<char>(static_cast<unsigned char>(c) - 0x10);
        QTest::newRow("encoding") << iso << true;
        // Two columns hold text beside the code, so the import cannot tell by itself which one has
        // the names.
        QTest::newRow("columns") << QByteArray("Код;Текст;Примечание\n"
                                               "90001;пробная отрасль первая длинная;склады\n"
                                               "90002;пробная отрасль вторая длинная;базы\n")
                                 << true;
        // No option would help with an empty file, so the box must not send the user to the
        // command line.
        QTest::newRow("empty") << QByteArray() << false;
    }
    void a_refusal_for_want_of_an_option_says_where_to_give_it() {
        QFETCH(QByteArray, content);
        QFETCH(bool, hint);
        Start();
        // A name with a double hyphen of its own says nothing of options.
        const QString path = m_home->filePath(QStringLiteral("классификатор--копия.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        m_answer = {path};
        QTest::mouseClick(Control<QToolButton>(&m_program->Info(), "Button3"), Qt::LeftButton);
        QCOMPARE(m_messages.size(), 1);
        const QString box = m_messages.front();
        QVERIFY2(box.contains(QStringLiteral("Классификатор не загружен")), qPrintable(box));
        // Compared with the flag, so the hint is required in the first two rows and forbidden in
        // the last.
        QCOMPARE(box.contains(QStringLiteral("из командной строки")), hint);
        QVERIFY(!QFile::exists(m_home->filePath(QStringLiteral("okonh/tables.tsv"))));
    }

    void an_imported_introduction_is_shown() {
        // The store is written before Start, so the program meets it as the result of an earlier
        // import.
        okonh::UserTables tables;
        tables.citations = {{"введение.txt", "2026-12-22"}};
        tables.introduction = {"ТЕСТОВОЕ ВВЕДЕНИЕ", "\tтестовый абзац"};
        // WriteUserTables gives the reason for a failure, or an empty string when the store is
        // written.
        QCOMPARE(
            okonh::WriteUserTables(m_home->filePath(QStringLiteral("okonh")).toStdString(), tables),
            std::string());
        Start();
        // Opened from the search window, as the user opens it.
        m_program->Main().Button4Click();
        const QTextDocument* text =
            Control<QPlainTextEdit>(&m_program->Info(), "Memo1")->document();
        // Each string of the introduction becomes one block of the text. Block 1 is the second of
        // them, and its leading tab must survive.
        QCOMPARE(text->blockCount(), 2);
        QCOMPARE(text->findBlockByNumber(1).text(), QStringLiteral("\tтестовый абзац"));
    }

    // The stored tables are not read while the windows are made: after the search window's
    // first paint, or at once when a look-up needs them before.
    void stored_tables_are_read_after_the_first_paint_or_when_first_needed() {
        okonh::UserTables tables;
        tables.citations = {{"пробный.csv", "2026-12-22"}};
        tables.names = {{"21241", "тестовое имя птицеводства", 0}};
        QCOMPARE(
            okonh::WriteUserTables(m_home->filePath(QStringLiteral("okonh")).toStdString(), tables),
            std::string());
        // Looks into the search window's table directly. Going through Search would itself bring
        // the stored tables in, and the checks that they are not yet read would mean nothing. The
        // table's names are in Windows-1251, so the expected one is converted.
        const auto stored = [this] {
            const okonh::ClassifierTable& names = m_program->Main().Names();
            return okonh::FindByCodes("21241", names) ==
                   okonh::Utf8ToCp1251("тестовое имя птицеводства");
        };
        Start();
        QVERIFY(!stored());
        m_program->Main().show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_program->Main()));
        // The tables are read some time after the paint, from the event loop, so the check is
        // repeated until it holds.
        QTRY_VERIFY(stored());

        // The second program's window is never shown, so only the search can be what brings the
        // stored name in.
        m_program.reset();
        Start();
        QVERIFY(!stored());
        QCOMPARE(Search(QStringLiteral("21241")), QStringLiteral("тестовое имя птицеводства"));
        QVERIFY(m_messages.isEmpty());
    }

    // A store that cannot be trusted: the compiled-in tables, and one box once the window is up.
    void a_damaged_store_is_said_once_after_the_window_is_shown() {
        // QFile does not make missing folders, so the store's folder has to be there before the
        // file is opened.
        QDir().mkpath(m_home->filePath(QStringLiteral("okonh")));
        QFile store(m_home->filePath(QStringLiteral("okonh/tables.tsv")));
        QVERIFY(store.open(QIODevice::WriteOnly));
        // A right heading, but the only record breaks off in its name with no line end.
        store.write("okonh-user-tables\t1\nname\t21241\t0\tобрезано");
        store.close();
        Start();
        QCOMPARE(Search(QStringLiteral("21241")), QStringLiteral("птицеводство яичное"));
        // The search above already needed the store and fell back to the compiled-in name, yet the
        // box is held until the window is shown.
        QVERIFY(m_messages.isEmpty());
        m_program->Main().show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_program->Main()));
        QTRY_COMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages.front().contains(QStringLiteral("не используется: файл повреждён")),
                 qPrintable(m_messages.front()));
        QVERIFY(m_messages.front().contains(QStringLiteral("встроенными таблицами")));
        // Time for a second box to come, if the paint and the search had each caused one.
        QTest::qWait(20);
        QCOMPARE(m_messages.size(), 1);

        // The window's import replaces the store it cannot use, and says so.
        m_answer = {QStringLiteral(OKONH_UI_FIXTURES "/synthetic-table.txt")};
        QTest::mouseClick(Control<QToolButton>(&m_program->Info(), "Button3"), Qt::LeftButton);
        QCOMPARE(m_messages.size(), 2);
        QVERIFY2(m_messages.back().contains(QStringLiteral("был повреждён и заменён")),
                 qPrintable(m_messages.back()));
        QCOMPARE(Search(QStringLiteral("21241")), QStringLiteral("тестовое имя птицеводства"));
    }

    // Started without the switch, the About window comes first: the box waits until it has gone.
    void the_box_waits_for_the_about_window() {
        QDir().mkpath(m_home->filePath(QStringLiteral("okonh")));
        QFile store(m_home->filePath(QStringLiteral("okonh/tables.tsv")));
        QVERIFY(store.open(QIODevice::WriteOnly));
        store.write("not a store");
        store.close();
        // Made here and not by Start, because this test needs a command line without arguments.
        m_program = std::make_unique<okonh::ui::Program>(QStringList{});
        // Stays -1 if the timer never fires and becomes -2 if the About window is not visible when
        // it does. Zero therefore means the window was up and no box had come.
        int seenWhileAbout = -1;
        // Set before show, which does not return until the About window has closed. The timer runs
        // inside that wait and is what ends it.
        QTimer::singleShot(50, &m_program->About(), [&] {
            seenWhileAbout = m_program->About().isVisible() ? int(m_messages.size()) : -2;
            m_program->About().lblCloseClick();
        });
        m_program->Main().show();
        QCOMPARE(seenWhileAbout, 0);
        // The box follows from the event loop once the About window has gone, so it is waited for
        // and not expected at once.
        QTRY_COMPARE(m_messages.size(), 1);
        QVERIFY(m_messages.front().contains(QStringLiteral("файл повреждён")));
    }

private:
    // Matches the whole caption at any depth, in collapsed branches too. It reads the tree as it
    // stands and does not open it, so a test has to have the tree built first.
    bool TreeHas(const QString& caption) {
        auto* tv1 = Control<QTreeWidget>(&m_program->Tree(), "tv1");
        return !tv1->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive).isEmpty();
    }
};

QTEST_MAIN(ImportButtonTest)
#include "import_button_test.moc"
