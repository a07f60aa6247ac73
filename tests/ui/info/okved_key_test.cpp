// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// Every pair and OKVED name here is made up for the test; none is taken from the real key.
#include "Controls.h"
#include "ProgramTest.h"
#include "about/TfrmAbout.h"
#include "about/ToolTipTiming.h"
#include "app/Program.h"
#include "common/Application.h"
#include "common/FileDialog.h"
#include "common/MessageBox.h"
#include "info/TfrmInfo.h"
#include "main/TfrmMain.h"
#include "tree/TfrmTree.h"

#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <memory>

using okonh::test::Control;

// The transition key in the windows: the import button tells a key file from the classifier,
// and the search window's names field and the tree's nodes show the OKVED codes in tooltips.
class OkvedKeyTest : public okonh::test::ProgramTest {
    Q_OBJECT

private slots:
    // Runs before each test function and each data row. no_key_no_tooltip and the "no key" row
    // count on there being no key at this point.
    void init() {
        Begin();
        Start();
    }
    void cleanup() { End(); }

    void no_key_no_tooltip() {
        Search(QStringLiteral("21241"));
        QCOMPARE(mKod()->toolTip(), QString());
        // A non-empty answer shows that the search did run, so the empty tooltip is not just the
        // state before it.
        QVERIFY(!mKod()->toPlainText().isEmpty());
    }

    void a_key_file_is_told_apart_and_stored_beside_the_tables() {
        // The first line carries the edition and the second the column headings. The row with an
        // empty first cell belongs to the code above it, so 01.25 is a second pair for 21241.
        Import("key.csv", "Ключ (ОК 029-2001)\nКод ОКОНХ;Код ОКВЭД;Наименование ОКВЭД\n"
                          "21241;01.24;пробное имя один\n;01.25;\n10000;01.11;пробное имя два\n");
        QCOMPARE(m_messages.size(), 1);
        // The counts follow from the file: the pairs are 21241 with 01.24, 21241 with 01.25 and
        // 10000 with 01.11; the OKONH codes are 21241 and 10000; 01.25 has no name, which leaves
        // two names. The heading lines are not counted as skipped.
        QVERIFY2(m_messages.front().startsWith(QStringLiteral(
                     "Переходной ключ ОКОНХ → ОКВЭД: пар кодов 3, кодов ОКОНХ 2 из 756, "
                     "наименований ОКВЭД 2; пропущено: 0.")),
                 qPrintable(m_messages.front()));
        QCOMPARE(m_kinds.front(), okonh::ui::BoxKind::Message);
        QVERIFY(QFile::exists(m_home->filePath(QStringLiteral("okonh/okved-key.tsv"))));
        QVERIFY2(!QFile::exists(m_home->filePath(QStringLiteral("okonh/tables.tsv"))),
                 "a key is not taken for the classifier");
    }

    void search_tooltip_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("tip");
        // Both targets of one code share a line, joined by "; " in file order. 01.25 has no name,
        // so its edition follows the code directly.
        QTest::newRow("one code") << QStringLiteral("21241")
                                  << QStringLiteral("21241 → ОКВЭД: 01.24 пробное имя один (ОК "
                                                    "029-2001); 01.25 (ОК 029-2001)");
        // 21241 is asked for twice but gets one line, and the short key 1 accounts for the line of
        // 10000. The lines keep the order of first mention.
        QTest::newRow("one line per code, once each")
            << QStringLiteral("21241, 1 21241")
            << QStringLiteral("21241 → ОКВЭД: 01.24 пробное имя один (ОК 029-2001); 01.25 (ОК "
                              "029-2001)\n10000 → ОКВЭД: 01.11 пробное имя два (ОК 029-2001)");
        // The key holds 21241 but not 21240, so a neighbouring code must not lend its pairs.
        QTest::newRow("a code the key does not lead anywhere")
            << QStringLiteral("21240") << QString();
    }
    void search_tooltip() {
        QFETCH(QString, query);
        QFETCH(QString, tip);
        // Here 21241 is repeated instead of left blank, and its second row has no third cell at
        // all. The expected tooltips are the same as for an empty name.
        Import("key.csv", "ОК 029-2001\n21241;01.24;пробное имя один\n21241;01.25\n"
                          "10000;01.11;пробное имя два\n");
        Search(query);
        QCOMPARE(mKod()->toolTip(), tip);
        // The answer itself is as without a key.
        QVERIFY(!mKod()->toPlainText().contains(QStringLiteral("ОКВЭД")));
    }

    void forgetting_the_key_takes_the_tooltip_away() {
        Import("key.csv", "ОК 029-2001\n21241;01.24\n");
        Search(QStringLiteral("21241"));
        QVERIFY(!mKod()->toolTip().isEmpty());
        // The order matters: the running program goes first, then its stored key, and only then is
        // a new program made, which therefore finds no key when it starts.
        m_program.reset();
        QVERIFY(QFile::remove(m_home->filePath(QStringLiteral("okonh/okved-key.tsv"))));
        m_program = std::make_unique<okonh::ui::Program>(QStringList{"ZELVORA"});
        Search(QStringLiteral("21241"));
        QCOMPARE(mKod()->toolTip(), QString());
    }

    void a_key_without_an_edition_is_refused_with_a_warning() {
        // The same pair as in the test above but without the edition line, which alone turns the
        // import into one warning and leaves no key stored.
        Import("key.csv", "21241;01.24\n");
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_kinds.front(), okonh::ui::BoxKind::Warning);
        QVERIFY2(m_messages.front().contains(QStringLiteral("--edition")),
                 qPrintable(m_messages.front()));
        QVERIFY(!QFile::exists(m_home->filePath(QStringLiteral("okonh/okved-key.tsv"))));
    }

    void tree_node_tooltip_data() {
        QTest::addColumn<bool>("withKey");
        QTest::newRow("key imported") << true;
        QTest::newRow("no key") << false;
    }
    void tree_node_tooltip() {
        QFETCH(bool, withKey);
        // The edition differs from the other tests' 2001, so the 2014 expected below must come
        // from this file.
        if (withKey)
            Import("key.csv", "ОК 029-2014\n10000;01.11;пробное имя два\n");
        // Tooltips are shared by the whole application and may hide with a delay, so one left over
        // could be mistaken for this row's.
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        m_program->Main().N1Click();
        TfrmTree* tree = &m_program->Tree();
        tree->resize(584, tree->height()); // every top-level caption fits
        auto* tv = Control<QTreeWidget>(tree, "tv1");
        QTreeWidgetItem* item = tv->topLevelItem(0);
        // Makes sure the node under test is the one for 10000, the code the imported key holds.
        QCOMPARE(item->text(0), QStringLiteral("10000 (промышленность)"));
        if (!QTest::qWaitForWindowActive(tree))
            QSKIP("the platform does not activate windows, and tooltips are the active window's");
        const auto* timing = Control<okonh::ui::ToolTipTiming>(&m_program->About(), "AppEvents1");
        // From another node, so that the pointer moves also where a row before left it.
        QTest::mouseMove(tv->viewport(), tv->visualItemRect(tv->topLevelItem(1)).center());
        QTest::mouseMove(tv->viewport(), tv->visualItemRect(item).center());
        QCOMPARE(timing->Target(), tv->viewport());
        // Waits until no tooltip delay is pending. Without this the "no key" row would pass simply
        // because a tooltip had not appeared yet.
        QTRY_COMPARE(timing->PendingDelay(), -1);
        QCOMPARE(QToolTip::isVisible(), withKey);
        // The node already shows its own code, so this tooltip starts at "ОКВЭД:", without the
        // "10000 →" that the search field puts before it.
        if (withKey)
            QCOMPARE(QToolTip::text(),
                     QStringLiteral("ОКВЭД: 01.11 пробное имя два (ОК 029-2014)"));
        QToolTip::hideText();
    }

private:
    // Writes the bytes to a file in m_home and imports it with a click on the info window's
    // button. A failed QVERIFY here leaves only this helper; the calling test goes on, already
    // marked as failed.
    void Import(const char* name, const char* utf8) {
        const QString path = m_home->filePath(QString::fromUtf8(name));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(utf8);
        file.close();
        // The path reaches the program only through m_answer, so it must be set before the click.
        // The file is closed by then, so all its bytes are written.
        m_answer = {path};
        QTest::mouseClick(Control<QToolButton>(&m_program->Info(), "Button3"), Qt::LeftButton);
    }

    // Looked up through m_program at each call, so it stays valid after a test has replaced the
    // program.
    QPlainTextEdit* mKod() { return Control<QPlainTextEdit>(&m_program->Main(), "mKod"); }
};

QTEST_MAIN(OkvedKeyTest)
#include "okved_key_test.moc"
