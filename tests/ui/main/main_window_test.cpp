// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Controls.h"
#include "Fixture.h"
#include "about/TfrmAbout.h"
#include "app/Program.h"
#include "common/Application.h"
#include "common/MessageBox.h"
#include "common/Translations.h"
#include "common/TreeByCodes.h"
#include "info/TfrmInfo.h"
#include "main/TfrmMain.h"
#include "tree/TfrmTree.h"
#include "wait/TfrmWait.h"

#include <QAbstractFileIconProvider>
#include <QAbstractItemView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <memory>

using okonh::ui::BoxKind;

namespace {

// One message box as the hook set in initTestCase receives it. Tests compare these records to
// learn which boxes the window raised, in what order and with what words.
struct Box {
    BoxKind kind;
    QString caption;
    QString text;
};

using okonh::test::Control;

// The search window alone: what it asks of the About window is recorded instead.
class TestMain : public TfrmMain {
public:
    // The lambda takes its snapshot while the signal is being emitted. Reading the same values
    // after show() returns would be too late, since by then the window is on screen either way.
    // The native window is asked rather than the widget, because Qt already marks a widget visible
    // while its show event is still being handled.
    explicit TestMain(QStringList arguments) : TfrmMain(std::move(arguments)) {
        connect(this, &TfrmMain::AboutRequested, this, [this] {
            ++aboutShown;
            historyAtAbout = txtKod()->count();
            focusAtAbout = focusWidget() == txtKod();
            onScreenAtAbout = windowHandle() != nullptr && windowHandle()->isVisible();
        });
    }

    // The starting values are ones a passing run must overwrite: -1 differs from an empty history,
    // and focusAtAbout and onScreenAtAbout begin as the failing answers. If the signal never
    // comes, the checks on them fail instead of passing by accident.
    int aboutShown = 0;
    int historyAtAbout = -1;
    bool focusAtAbout = false;
    bool onScreenAtAbout = true;

    // The accessors look the control up by its object name on each call and keep no pointer, so
    // renaming a control in the window breaks them here.
    QComboBox* txtKod() const { return Control<QComboBox>(this, "txtKod"); }
    QPlainTextEdit* mKod() const { return Control<QPlainTextEdit>(this, "mKod"); }
    QPlainTextEdit* mKod1() const { return Control<QPlainTextEdit>(this, "mKod1"); }
    QToolButton* Button1() const { return Control<QToolButton>(this, "Button1"); }
    QToolButton* Button2() const { return Control<QToolButton>(this, "Button2"); }
    QMenu* PopupMenu1() const { return Control<QMenu>(this, "PopupMenu1"); }
    QAction* N1() const { return Control<QAction>(this, "N1"); }
    QAction* N2() const { return Control<QAction>(this, "N2"); }
};

// Copies the drop-down entries from top to bottom, so index 0 is the newest search. The text being
// edited is not part of the result.
QStringList Items(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Bytes of a literal, embedded NULs included.
template <std::size_t N> QByteArray Raw(const char (&s)[N]) {
    // Taking the array by reference keeps its full length, where a plain char pointer would end at
    // the first NUL. The last element is the literal's own terminator and is dropped:
    // "\x00\xFF\x01" has N = 4 and gives 3 bytes.
    return QByteArray(s, static_cast<qsizetype>(N - 1));
}

// The shared helper works on std::string, so the text goes there and back. The result is bytes,
// not text, and can be joined straight into the contents of a settings file.
QByteArray Cp(const QString& text) {
    return QByteArray::fromStdString(okonh::test::Cp(text.toStdString()));
}

} // namespace

// Drives the search window through its real controls and compares the fields, the history, the
// settings file and the recorded message boxes. A typical test writes a settings file, opens a
// window, which restores the history on show, searches, closes it and reads the file back. The
// tests share the temporary folder, the XDG_CONFIG_HOME variable, m_boxes and the global
// TreeByCodes; init() resets them, so a test must not count on what an earlier one left.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_config;
    // Filled by the message hook and emptied by init(), so its size counts the boxes of the
    // current test row alone.
    QList<Box> m_boxes;

    // The same file the window uses, as long as XDG_CONFIG_HOME points at m_config;
    // failed_write_reports_and_still_closes moves the variable elsewhere for its own run.
    QString SettingsPath() const { return m_config.filePath(QStringLiteral("zvOKONH")); }
    // Replaces the whole file, because WriteOnly truncates. The bytes reach the disk when the
    // local QFile is destroyed, so a window opened after this call reads all of them.
    void WriteSettings(const QByteArray& bytes) const {
        QFile file(SettingsPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The marker text keeps a file that cannot be opened apart from an empty one; both would
    // otherwise compare equal to an empty array.
    QByteArray ReadSettings() const {
        QFile file(SettingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // The default argument is the start-up switch that keeps the About window from being
    // requested. The history is restored by show(), not by the constructor, and a window that was
    // shown but not closed saves when the returned pointer is destroyed.
    std::unique_ptr<TestMain> Open(const QStringList& arguments = {QStringLiteral("ZELVORA")}) {
        auto window = std::make_unique<TestMain>(arguments);
        window->show();
        return window;
    }
    // Sets the text in one go, without key events and so without completion, then clicks the
    // button as a user would. The answer is in the fields when this returns, so callers compare at
    // once without waiting.
    static void Search(TestMain& window, const QString& query) {
        window.txtKod()->setEditText(query);
        QTest::mouseClick(window.Button1(), Qt::LeftButton);
    }

private slots:
    // Runs once, before the other tests. The folder must be in the environment before the first
    // window looks for its settings, and the title set here is what window_frame and the message
    // box captions are compared with.
    void initTestCase() {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        okonh::ui::SetApplicationTitle(QStringLiteral("Quorvin"));
        okonh::ui::SetMessageHook(
            [this](BoxKind kind, const QString& caption, const QString& text) {
                m_boxes.push_back({kind, caption, text});
            });
    }

    // Runs before each test function and again before each data row. The variable is set anew
    // because one test points it at an unusable path. QFile::remove does nothing when the file is
    // missing and does not remove a folder, so a test that puts a folder there has to take it away
    // itself.
    void init() {
        QFile::remove(SettingsPath());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        m_boxes.clear();
        TreeByCodes = false;
    }

    void controls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<QSize>("size"); // not checked when invalid
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");
        // A default QSize is (-1, -1) and counts as invalid, which turns the size check off for
        // the labels. Their width depends on the font, so controls() compares it with the size
        // hint instead.
        QTest::newRow("Label1") << "Label1" << QPoint(6, 4) << QSize()
                                << "Код или список кодов для поиска"
                                << "";
        QTest::newRow("Label2") << "Label2" << QPoint(6, 38) << QSize()
                                << "Отрасль или список отраслей"
                                << "";
        QTest::newRow("Label3") << "Label3" << QPoint(6, 128) << QSize()
                                << "Предприятия, относящиеся к этим отраслям"
                                << "";
        QTest::newRow("txtKod") << "txtKod" << QPoint(4, 17) << QSize(241, 21) << ""
                                << "";
        QTest::newRow("Button1") << "Button1" << QPoint(247, 15) << QSize(92, 25) << "Поиск"
                                 << "";
        QTest::newRow("mKod") << "mKod" << QPoint(4, 51) << QSize(334, 72) << ""
                              << "";
        QTest::newRow("mKod1") << "mKod1" << QPoint(4, 141) << QSize(335, 82) << ""
                               << "";
        QTest::newRow("Button4") << "Button4" << QPoint(346, 15) << QSize(35, 35) << ""
                                 << "Информация об ОКОНХ";
        QTest::newRow("Button3") << "Button3" << QPoint(346, 50) << QSize(35, 35) << ""
                                 << "Дерево отраслей";
        QTest::newRow("Button5") << "Button5" << QPoint(346, 85) << QSize(35, 32) << ""
                                 << "Инфорация об авторах";
        QTest::newRow("Button2") << "Button2" << QPoint(346, 188) << QSize(35, 35) << ""
                                 << "Выход";
    }

    void controls() {
        QFETCH(QString, name);
        QFETCH(QPoint, pos);
        QFETCH(QSize, size);
        QFETCH(QString, text);
        QFETCH(QString, tip);
        const auto window = Open();
        // Searching as a plain QWidget lets one table cover labels, buttons, the box and the text
        // fields. The casts below then add the checks that fit the actual type; the text column is
        // compared for labels and buttons only.
        auto* control = window->findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        QCOMPARE(control->pos(), pos);
        if (size.isValid())
            QCOMPARE(control->size(), size);
        QCOMPARE(control->toolTip(), tip);
        if (auto* label = qobject_cast<QLabel*>(control)) {
            QCOMPARE(label->text(), text);
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 128));
            QVERIFY2(label->width() >= label->sizeHint().width(), "caption cut off");
        }
        if (auto* button = qobject_cast<QToolButton*>(control)) {
            QCOMPARE(button->text(), text);
            // Without focus on the buttons, a click leaves the cursor in the query box and Tab
            // moves only between the box and the two fields, which window_frame relies on.
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
            QCOMPARE(button->autoRaise(), name != QLatin1String("Button1"));
            QVERIFY2(!button->icon().isNull(), "picture missing");
            // Setting a menu on a tool button makes Qt draw an arrow. The tree button opens
            // PopupMenu1 from its mouse press instead, as buttons_open_the_other_windows checks.
            QVERIFY(button->menu() == nullptr); // no drop-down arrow
        }
        if (auto* field = qobject_cast<QPlainTextEdit*>(control)) {
            QVERIFY(field->isReadOnly());
            QCOMPARE(field->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            QCOMPARE(field->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        }
    }

    void window_frame() {
        const auto window = Open();
        QCOMPARE(window->windowTitle(), QStringLiteral("Quorvin"));
        QCOMPARE(window->size(), QSize(385, 227));
        // Equal minimum and maximum sizes are what makes the window fixed; the missing maximize
        // button alone would still allow dragging its edges.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!window->windowIcon().isNull());
        QCOMPARE(window->PopupMenu1()->actions(), (QList<QAction*>{window->N1(), window->N2()}));
        QCOMPARE(window->N1()->text(), QStringLiteral("По кодам ОКОНХ"));
        QCOMPARE(window->N2()->text(), QStringLiteral("По отраслям"));
        const QRect screen = window->screen()->availableGeometry();
        // The sum of the horizontal and vertical distance may reach 2 pixels, which leaves room
        // for halving odd sizes. The frame is measured, not the client area, so the title bar
        // counts.
        QVERIFY((window->frameGeometry().center() - screen.center()).manhattanLength() <= 2);

        QCOMPARE(window->focusWidget(), window->txtKod());
        window->activateWindow();
        // Everything that needs no active window has been checked by now, so a skip here gives up
        // the Tab order alone.
        if (!QTest::qWaitForWindowActive(window.get()))
            QSKIP("the platform does not activate windows, so the focus cannot move");
        for (QWidget* expected :
             {static_cast<QWidget*>(window->mKod()), static_cast<QWidget*>(window->mKod1()),
              static_cast<QWidget*>(window->txtKod())}) {
            // The key goes to whichever widget holds the focus at that moment, so the loop follows
            // the chain: from the query box to mKod, to mKod1 and back to the box.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), expected);
        }
    }

    // The expected answers come from the tables the program ships with, since search() does not
    // replace them. The key column selects the way of starting the search, and both result columns
    // may be empty.
    void search_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("key"); // 0: click on Button1
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("names");
        QTest::addColumn<QString>("enterprises");
        const QString egg = QStringLiteral("птицеводство яичное");
        const QString eggs = QStringLiteral("производство яиц");
        QTest::newRow("button") << "21241" << 0 << 0 << egg << eggs;
        QTest::newRow("enter") << "21241" << int(Qt::Key_Return) << 0 << egg << eggs;
        QTest::newRow("keypad enter with shift and control")
            << "21241" << int(Qt::Key_Enter) << int(Qt::ShiftModifier | Qt::ControlModifier) << egg
            << eggs;
        // The blanks do not matter to the lookup, but search() expects the history to hold the
        // query exactly as typed, blanks included.
        QTest::newRow("blanks around are kept in the history")
            << " 21241 " << 0 << 0 << egg << eggs;
        QTest::newRow("list in typed order")
            << "21241, 1" << 0 << 0 << egg + ", промышленность" << eggs;
        // Short codes are filled up with zeros on the right to five digits, so "1" is looked up as
        // 10000. These two branches have names but no enterprise lists, which leaves the second
        // field empty.
        QTest::newRow("partial codes")
            << "1, 2" << int(Qt::Key_Return) << 0 << "промышленность, сельское хозяйство"
            << "";
        QTest::newRow("letters") << "абв" << 0 << 0 << ""
                                 << "";
        // If the character were simply dropped, the digits would run together as 212411. It has to
        // split them into 21241 and 1.
        QTest::newRow("character without a Windows-1251 form separates")
            << "21241中1" << 0 << 0 << egg + ", промышленность" << eggs;
        // 254 letters and one digit make 255 characters, the longest query that is searched whole.
        // The next row has one letter more, so its digit is character 256 and is not seen.
        QTest::newRow("code ending at the 255th character")
            << QString(254, QLatin1Char('x')) + "1" << 0 << 0 << "промышленность"
            << "";
        QTest::newRow("code past the 255th character")
            << QString(255, QLatin1Char('x')) + "1" << 0 << 0 << ""
            << "";
        // 21241 has a name and a list; cut to 2124 it would answer the name of 21240.
        QTest::newRow("21241 at characters 251 to 255")
            << "1" + QString(249, QLatin1Char(' ')) + "21241" << 0 << 0 << "промышленность, " + egg
            << eggs;
        // One digit and 250 blanks take 251 characters, so the code lies at 252 to 256 and loses
        // its last digit at the cut. The remaining 2124 must be discarded, not completed to 21240.
        QTest::newRow("21241 at characters 252 to 256, split by the cut")
            << "1" + QString(250, QLatin1Char(' ')) + "21241" << 0 << 0 << "промышленность"
            << "";
        QTest::newRow("21241 from character 256")
            << "1" + QString(254, QLatin1Char(' ')) + "21241" << 0 << 0 << "промышленность"
            << "";
    }

    // The counts in the texts belong to the small tables that hint() installs: 3 names and 1
    // enterprise list. An empty string means that the field shows no hint.
    void hint_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("namesHint");
        QTest::addColumn<QString>("enterprisesHint");
        const QString names = QStringLiteral(" Таблицы неполны: в них 3 из 756 наименований.");
        const QString lists = QStringLiteral(" Таблицы неполны: в них 1 из 582 перечней.");
        QTest::newRow("found") << "21241"
                               << ""
                               << "";
        // A query without any digits contains no key, so there is nothing to report as missing and
        // both hints stay empty.
        QTest::newRow("no code") << "абв"
                                 << ""
                                 << "";
        QTest::newRow("missing code")
            << "71260"
            << "Нет записи в таблицах программы: 71260." + names
            << "Нет перечня предприятий в таблицах программы: 71260." + lists;
        // The hint names the code after it is filled up: 2124 was typed, 21240 is reported. The
        // name was found, so only the enterprises field needs an explanation.
        QTest::newRow("name without a list")
            << "2124"
            << ""
            << "Нет перечня предприятий в таблицах программы: 21240." + lists;
        // 1 becomes 10000, a top-level branch. Such a branch has no list at all, so the hint says
        // that and leaves out the remark about incomplete tables.
        QTest::newRow("top-level branch")
            << "1"
            << "" << QStringLiteral("Отрасли верхнего уровня перечня предприятий не имеют: 10000.");
        // One hit is enough to fill a field, and a field with text shows no hint. The missing
        // 71260 is therefore not mentioned in either one.
        QTest::newRow("found and missing: the names field is not empty") << "21241 71260"
                                                                         << ""
                                                                         << "";
        // The missing code is listed once although it was typed twice. Keys that cannot be codes
        // follow in a sentence of their own, in typed order and as typed: 4 and 01 are not filled
        // up with zeros.
        QTest::newRow("repeated missing codes named once, impossible ones apart")
            << "71260 4 71260 01"
            << "Нет записи в таблицах программы: 71260." + names +
                   " Не может быть кодом ОКОНХ: 4, 01."
            << "Нет перечня предприятий в таблицах программы: 71260." + lists +
                   " Не может быть кодом ОКОНХ: 4, 01.";
        QTest::newRow("only an impossible key") << "4"
                                                << "Не может быть кодом ОКОНХ: 4."
                                                << "Не может быть кодом ОКОНХ: 4.";
        const QString cut = QStringLiteral(
            "Символы с 252-го не искались: запрос обрезается до 255 символов, а код на границе "
            "не ищется.");
        // 250 nines and a blank take 251 characters, so 21241 begins at 252 and is split by the
        // cut at 255; that is why the hint names character 252. The long key is shortened to six
        // digits and three dots, and the fourth dot ends the sentence.
        QTest::newRow("code split by the cut") << QString(250, QLatin1Char('9')) + " 21241"
                                               << "Не может быть кодом ОКОНХ: 999999.... " + cut
                                               << "Не может быть кодом ОКОНХ: 999999.... " + cut;
        // The query has 305 characters, yet only blanks lie beyond the cut. No code was lost, so
        // the hint must not warn about it.
        QTest::newRow("blanks past the cut say nothing of it")
            << "71260" + QString(300, QLatin1Char(' '))
            << "Нет записи в таблицах программы: 71260." + names
            << "Нет перечня предприятий в таблицах программы: 71260." + lists;
    }

    // The grey hint says why a field is empty; the field's text stays empty, and the next
    // answer takes the hint away.
    void hint() {
        QFETCH(QString, query);
        QFETCH(QString, namesHint);
        QFETCH(QString, enterprisesHint);
        const auto window = Open();
        // Fixed tables make the counts in the hints independent of the shipped data: three names
        // give "3 из 756" and one list gives "1 из 582".
        window->SetTables(okonh::test::MakeTable({{"10000", "промышленность"},
                                                  {"21240", "птицеводство"},
                                                  {"21241", "птицеводство яичное"}}),
                          okonh::test::MakeTable({{"21241", "производство яиц"}}));
        Search(*window, query);
        QCOMPARE(window->mKod()->placeholderText(), namesHint);
        QCOMPARE(window->mKod1()->placeholderText(), enterprisesHint);
        // Qt draws placeholder text only while the field is empty, so a hint set beside leftover
        // text would never be seen.
        if (!namesHint.isEmpty())
            QCOMPARE(window->mKod()->toPlainText(), QString());
        if (!enterprisesHint.isEmpty())
            QCOMPARE(window->mKod1()->toPlainText(), QString());

        // The two follow-ups cover an answer with results and one without any key. The query is
        // repeated in each round because the follow-up of the round before has already cleared the
        // hints.
        for (const QString& next : {QStringLiteral("21241"), QStringLiteral("абв")}) {
            Search(*window, query);
            Search(*window, next);
            QCOMPARE(window->mKod()->placeholderText(), QString());
            QCOMPARE(window->mKod1()->placeholderText(), QString());
        }
    }

    // Uses the shipped tables and takes the expected count from the window itself, so adding names
    // does not break the test. Once 71260 gets a name there is no hint to look at, and the test is
    // skipped.
    void hint_counts_the_shipped_tables() {
        const auto window = Open();
        Search(*window, QStringLiteral("71260"));
        if (!window->mKod()->toPlainText().isEmpty())
            QSKIP("the shipped names table holds 71260 now");
        QVERIFY(window->mKod()->placeholderText().contains(
            QStringLiteral("в них %1 из 756").arg(window->Names().Count())));
    }

    void search() {
        QFETCH(QString, query);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, names);
        QFETCH(QString, enterprises);
        const auto window = Open();
        // Old text in both fields makes the rows with empty answers meaningful: the search has to
        // clear a field, not merely leave it untouched.
        window->mKod()->setPlainText(QStringLiteral("old"));
        window->mKod1()->setPlainText(QStringLiteral("old"));
        window->txtKod()->setEditText(query);
        if (key == 0)
            QTest::mouseClick(window->Button1(), Qt::LeftButton);
        else
            QTest::keyClick(window->txtKod(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(window->mKod()->toPlainText(), names);
        QCOMPARE(window->mKod1()->toPlainText(), enterprises);
        // Exactly one entry, equal to the raw query. This holds for queries that find nothing too,
        // and none of them may raise a message box.
        QCOMPARE(Items(window->txtKod()), QStringList{query});
        QCOMPARE(window->txtKod()->currentText(), query);
        QVERIFY(m_boxes.isEmpty());
    }

    void typed_search_goes_on_top_without_merging() {
        const auto window = Open();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            QSKIP("the platform does not activate windows; completion needs the focus");
        // Completion reacts to typed keys in a focused box, so the query is sent key by key.
        // Setting the text directly, as Search does, would not exercise it.
        QTest::keyClicks(window->txtKod(), QStringLiteral("21241"));
        QTest::keyClick(window->txtKod(), Qt::Key_Return);
        // "2" is the start of an entry; the box must not complete it to that entry.
        window->txtKod()->setEditText(QString());
        QTest::keyClicks(window->txtKod(), QStringLiteral("2"));
        QTest::keyClick(window->txtKod(), Qt::Key_Return);
        // This is the answer for 2. Had the box completed the text to the stored 21241, the
        // poultry name would appear here instead.
        QCOMPARE(window->mKod()->toPlainText(), QStringLiteral("сельское хозяйство"));
        window->txtKod()->setEditText(QString());
        QTest::keyClicks(window->txtKod(), QStringLiteral("21241"));
        QTest::keyClick(window->txtKod(), Qt::Key_Return);
        // Newest first, and a query that is already in the list is added again rather than moved,
        // so 21241 stands at both ends.
        QCOMPARE(Items(window->txtKod()), (QStringList{"21241", "2", "21241"}));
    }

    void held_enter_repeats_the_search() {
        const auto window = Open();
        window->txtKod()->setEditText(QStringLiteral("21241"));
        for (int i = 0; i < 3; ++i) {
            // The first press is a normal one and the next two are marked as auto-repeat, with no
            // release in between, as when a key is held down. Each of the three has to search and
            // add an entry of its own.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                            /*autorep=*/i > 0);
            QApplication::sendEvent(window->txtKod(), &press);
        }
        QCOMPARE(Items(window->txtKod()), (QStringList{"21241", "21241", "21241"}));
        QCOMPARE(window->mKod()->toPlainText(), QStringLiteral("птицеводство яичное"));
    }

    void blank_query_changes_nothing_data() {
        QTest::addColumn<QString>("query");
        QTest::newRow("nothing typed") << "";
        QTest::newRow("two blanks") << "  ";
        // Control characters count as blank along with spaces, so a query made of nothing else is
        // refused like an empty one.
        QTest::newRow("tab and control characters") << "\t\x01 ";
    }

    void blank_query_changes_nothing() {
        QFETCH(QString, query);
        const auto window = Open();
        // A real search first gives the fields and the history something to lose. The refused
        // query must then raise one plain message and leave all three as they were.
        Search(*window, QStringLiteral("21241"));
        window->txtKod()->setEditText(query);
        QTest::keyClick(window->txtKod(), Qt::Key_Return);
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].kind, BoxKind::Message);
        QCOMPARE(m_boxes[0].caption, QStringLiteral("Quorvin"));
        QCOMPARE(m_boxes[0].text, QStringLiteral("Сначала необходимо ввести код ОКОНХ."));
        QCOMPARE(Items(window->txtKod()), QStringList{"21241"});
        QCOMPARE(window->mKod()->toPlainText(), QStringLiteral("птицеводство яичное"));
        QCOMPARE(window->mKod1()->toPlainText(), QStringLiteral("производство яиц"));
    }

    void settings_file_after_two_searches() {
        auto window = Open();
        Search(*window, QStringLiteral("21241"));
        Search(*window, QStringLiteral("1, 2"));
        // The spy is set up before the click because the signal is emitted during closing, inside
        // mouseClick.
        QSignalSpy closed(window.get(), &TfrmMain::FormClosed);
        QTest::mouseClick(window->Button2(), Qt::LeftButton);
        QVERIFY(window->isHidden());
        QCOMPARE(closed.size(), 1);
        // The whole file is compared byte for byte, so section order, key order and line ends all
        // count. The latest search is Item0, which matches the top of the list.
        QCOMPARE(ReadSettings(), QByteArray("[frmMain]\n"
                                            "FormVersion=0\n"
                                            "[frmMain.txtKod_Items]\n"
                                            "Count=2\n"
                                            "Item0=1, 2\n"
                                            "Item1=21241\n"));
        QVERIFY(m_boxes.isEmpty());
    }

    void restore_data() {
        QTest::addColumn<QByteArray>("file"); // empty: no file
        QTest::addColumn<QStringList>("history");
        // The usual start of a settings file; a row appends its count and entries. Some rows write
        // their own text instead, to vary the version or to leave the first section out.
        const QByteArray head = "[frmMain]\nFormVersion=0\n[frmMain.txtKod_Items]\n";
        QTest::newRow("missing file") << QByteArray() << QStringList();
        QTest::newRow("count not a number") << head + "Count=two\nItem0=a\n" << QStringList();
        QTest::newRow("negative count") << head + "Count=-1\nItem0=a\n" << QStringList();
        // A number missing below the count still takes a place as an empty entry, so the positions
        // of the others are kept.
        QTest::newRow("count 3 with only Item0") << head + "Count=3\nItem0=a\n"
                                                 << QStringList{"a", "", ""};
        QTest::newRow("count above what a short file holds")
            << QByteArray("[frmMain.txtKod_Items]\nCount=9\n")
            << QStringList{"", "", "", "", "", "", "", "", ""};
        // Entries are ordered by the number in their key, not by their place in the file: c is
        // stored first and still ends up last.
        QTest::newRow("stored order, Item0 on top") << head + "Count=3\nItem2=c\nItem0=a\nItem1=b\n"
                                                    << QStringList{"a", "b", "c"};
        // Blanks around the equals sign and at the ends of a value are dropped, while the one
        // inside "1, 2" stays. The lower-case item1 shows that the case of a key does not matter.
        QTest::newRow("count and entries trimmed")
            << head + "Count = 2 \nItem0 =  1, 2  \nitem1=21241\n"
            << QStringList{"1, 2", "21241"};
        QTest::newRow("entry cut to 2047 characters")
            << head + "Count=1\nItem0=" + QByteArray(3000, '7') + "\n"
            << QStringList{QString(2047, QLatin1Char('7'))};
        // Reading removes one pair of matching quotes. A doubled pair around 21241 leaves a quoted
        // 21241, and '1' becomes a bare 1. save_data checks the writing side of this rule.
        QTest::newRow("quotes at both ends") << head + "Count=2\nItem0=\"\"21241\"\"\nItem1='1'\n"
                                             << QStringList{"\"21241\"", "1"};
        QTest::newRow("Windows-1251 entry") << head + "Count=1\nItem0=" + Cp("абв ё") + "\n"
                                            << QStringList{"абв ё"};
        QTest::newRow("CRLF file")
            << QByteArray(head + "Count=1\nItem0=1\n").replace("\n", "\r\n") << QStringList{"1"};
        // A stored version of -1 lies below the 0 the program writes, and the entries are ignored.
        // A file with no version at all is still restored, as the row with nine empty entries
        // shows.
        QTest::newRow("older form version restores nothing")
            << QByteArray("[frmMain]\nFormVersion=-1\n[frmMain.txtKod_Items]\nCount=1\nItem0=a\n")
            << QStringList();
        // The section name without its closing bracket, the lone equals sign and the stray bytes
        // must all be passed over. The proper section after them still yields its count and its
        // entry. Raw is needed because the text begins with a NUL.
        QTest::newRow("not text with stray lines")
            << Raw("\x00\xFF\x01garbage\n[frmMain.txtKod_Items\n=\n[frmMain.txtKod_Items]\n"
                   "\xC0\xC0\xC0\nCount=1\n\x02\x03\nItem0=21241\n\xFF\xFE")
            << QStringList{"21241"};
    }

    void restore() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, history);
        if (!file.isEmpty())
            WriteSettings(file);
        const auto window = Open();
        QCOMPARE(Items(window->txtKod()), history);
        QCOMPARE(window->txtKod()->currentText(), QString()); // the list only, not the text
        QVERIFY(m_boxes.isEmpty());
    }

    void absurd_count_is_held_to_the_entries_present() {
        // The count is the largest signed 32-bit number. Trusting it would mean adding over two
        // billion empty rows, so the list has to stop at the two entries that are there.
        const QByteArray file = "[frmMain.txtKod_Items]\nCount=2147483647\nItem0=21241\nItem1=1\n";
        WriteSettings(file);
        const auto window = Open();
        QCOMPARE(Items(window->txtKod()), (QStringList{"21241", "1"}));
    }

    void save_data() {
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<QByteArray>("items"); // the file after its first section
        QTest::addColumn<QStringList>("restored");
        // An empty history removes its section completely instead of writing Count=0, so the
        // expected bytes are empty.
        QTest::newRow("empty history erases the section")
            << QStringList() << QByteArray() << QStringList();
        // Reading strips one matching pair, so an entry that begins and ends with the same quote
        // gets an extra double pair to survive the trip. A single quote mark is both first and
        // last character and becomes three. The mixed pair \"1' is not stripped on reading and is
        // written unchanged.
        QTest::newRow("quotes at both ends get one more pair")
            << QStringList{"\"21241\"", "'1'", "\"1'", "\""}
            << QByteArray("Count=4\nItem0=\"\"21241\"\"\nItem1=\"'1'\"\nItem2=\"1'\nItem3=\"\"\"\n")
            << QStringList{"\"21241\"", "'1'", "\"1'", "\""};
        QTest::newRow("Cyrillic in Windows-1251")
            << QStringList{"абв"} << "Count=1\nItem0=" + Cp("абв") + "\n"
            << QStringList{"абв"};
        // The file is in Windows-1251, so a character outside it is written as a question mark and
        // comes back as one. This is the one row where the restored text differs from the saved
        // text.
        QTest::newRow("character without a Windows-1251 form")
            << QStringList{"1中2"} << QByteArray("Count=1\nItem0=1?2\n") << QStringList{"1?2"};
        // An entry must fit on one line, so the break is written as byte 0x98 followed by n and
        // turned back on reading. Windows-1251 assigns no character to 0x98, so ordinary text
        // cannot contain the same pair.
        QTest::newRow("line break inside an entry")
            << QStringList{"1\n2", "3"} << QByteArray("Count=2\nItem0=1\x98n2\nItem1=3\n")
            << QStringList{"1\n2", "3"};
    }

    void save() {
        QFETCH(QStringList, history);
        QFETCH(QByteArray, items);
        QFETCH(QStringList, restored);
        // The old section holds a stale Item0 that must disappear, and the [kept] section belongs
        // to nobody here and must survive. The new history section is expected at the end of the
        // file, after [kept].
        WriteSettings("[frmMain]\nFormVersion=0\n[frmMain.txtKod_Items]\nCount=0\nItem0=old\n"
                      "[kept]\nk=v\n");
        {
            auto window = Open();
            // Entries go straight into the list, because a search could not be relied on to store
            // arbitrary texts such as these.
            window->txtKod()->addItems(history);
            window->close();
        }
        const QByteArray section =
            items.isEmpty() ? QByteArray() : "[frmMain.txtKod_Items]\n" + items;
        QCOMPARE(ReadSettings(), "[frmMain]\nFormVersion=0\n[kept]\nk=v\n" + section);
        // A second window reads back what the first one wrote, which proves that writing and
        // reading agree and not only that the bytes look right.
        const auto again = Open();
        QCOMPARE(Items(again->txtKod()), restored);
    }

    void saves_once_per_run() {
        {
            auto window = Open();
            Search(*window, QStringLiteral("1"));
            window->close();
            // The file is changed between closing and destruction. If the destructor saved again,
            // this text would gain the history sections and the comparison after the block would
            // fail.
            WriteSettings("changed by hand\n");
        }
        QCOMPARE(ReadSettings(), QByteArray("changed by hand\n"));
        {
            auto window = Open();
            Search(*window, QStringLiteral("21241"));
        } // destroyed without closing
        // Destruction alone has saved this time. The unknown line at the top is kept, and the
        // sections the file lacked are added below it.
        QCOMPARE(ReadSettings(), QByteArray("changed by hand\n[frmMain]\nFormVersion=0\n"
                                            "[frmMain.txtKod_Items]\nCount=1\nItem0=21241\n"));
        const QByteArray before = ReadSettings();
        {
            // This window is built but not shown, so it has not read the history. Saving its
            // single entry would replace the stored list with x.
            TestMain never_shown({});
            never_shown.txtKod()->addItem(QStringLiteral("x"));
        }
        QCOMPARE(ReadSettings(), before); // nothing restored, so nothing saved
    }

    void failed_write_reports_and_still_closes() {
        // A regular file stands where the path needs a folder, so plain/config cannot be created
        // whatever rights the user running the test has.
        QFile plain(m_config.filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        const QString config = m_config.filePath(QStringLiteral("plain/config"));
        qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
        {
            auto window = Open();
            Search(*window, QStringLiteral("21241"));
            QSignalSpy closed(window.get(), &TfrmMain::FormClosed);
            QTest::mouseClick(window->Button2(), Qt::LeftButton);
            QVERIFY(window->isHidden());
            QCOMPARE(closed.size(), 1);
        }
        // The count also covers opening: settings that do not exist are simply an empty history
        // and raise no box of their own.
        QCOMPARE(m_boxes.size(), 1); // once: not again when the window is destroyed
        QCOMPARE(m_boxes[0].kind, BoxKind::Error);
        QCOMPARE(m_boxes[0].text, QStringLiteral("Unable to write to %1/zvOKONH").arg(config));
    }

    void unreadable_file_is_reported_and_left_alone() {
        // A folder under the settings file's name exists but cannot be read as a file, which
        // separates this case from a missing file.
        QVERIFY(QDir(m_config.path()).mkdir(QStringLiteral("zvOKONH")));
        {
            auto window = Open();
            QCOMPARE(m_boxes.size(), 1);
            QCOMPARE(m_boxes[0].kind, BoxKind::Error);
            // Only the beginning is compared; whatever the message adds after the path is left
            // open.
            QVERIFY(m_boxes[0].text.startsWith(QStringLiteral("Unable to read ") + SettingsPath()));
            QCOMPARE(window->focusWidget(), window->txtKod()); // the showing goes on
            Search(*window, QStringLiteral("1"));
            window->close();
            QVERIFY(window->isHidden());
        }
        QCOMPARE(m_boxes.size(), 1); // nothing saved over what could not be read
        QVERIFY(QFileInfo(SettingsPath()).isDir());
        // init() cannot remove a folder with QFile::remove, so it has to go here or later tests
        // would meet the same unreadable path.
        QVERIFY(QDir(m_config.path()).rmdir(QStringLiteral("zvOKONH")));
    }

    // The switch counts only as the first argument and as a whole word, in any mixture of upper
    // and lower case. Further arguments after it are ignored.
    void start_up_switch_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("aboutShown");
        QTest::newRow("no argument") << QStringList() << 1;
        QTest::newRow("upper case") << QStringList{"ZELVORA"} << 0;
        QTest::newRow("lower case") << QStringList{"zelvora"} << 0;
        QTest::newRow("mixed case") << QStringList{"zElVoRa", "more"} << 0;
        QTest::newRow("another argument") << QStringList{"ZELVORAX"} << 1;
        QTest::newRow("switch not first") << QStringList{"-v", "ZELVORA"} << 1;
    }

    void start_up_switch() {
        QFETCH(QStringList, arguments);
        QFETCH(int, aboutShown);
        // Two stored entries let historyAtAbout show that the history was already restored when
        // the About window was requested.
        WriteSettings("[frmMain.txtKod_Items]\nCount=2\nItem0=1\nItem1=2\n");
        const auto window = Open(arguments);
        QCOMPARE(window->aboutShown, aboutShown);
        if (aboutShown != 0) {
            QCOMPARE(window->historyAtAbout, 2);
            QVERIFY(window->focusAtAbout);
            QVERIFY2(!window->onScreenAtAbout, "the window was on screen before the About window");
        }
        // Showing the window again must neither request the About window nor load the history once
        // more; a second load would raise the count from 2 to 4.
        window->hide();
        window->show();
        QCOMPARE(window->aboutShown, aboutShown); // the first showing only
        QCOMPARE(window->txtKod()->count(), 2);
    }

    void choosing_from_the_history_data() {
        QTest::addColumn<int>("key"); // 0: a click on the entry
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("searches");
        QTest::newRow("Enter searches") << int(Qt::Key_Return) << 0 << true;
        QTest::newRow("keypad Enter with shift searches")
            << int(Qt::Key_Enter) << int(Qt::ShiftModifier) << true;
        QTest::newRow("click only fills the box") << 0 << 0 << false;
    }

    void choosing_from_the_history() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, searches);
        WriteSettings("[frmMain.txtKod_Items]\nCount=2\nItem0=1\nItem1=21241\n");
        const auto window = Open();
        QComboBox* box = window->txtKod();
        box->showPopup();
        QAbstractItemView* list = box->view();
        QVERIFY(list->isVisible());
        const QModelIndex entry = list->model()->index(1, 0);
        // Marks the second entry without choosing it, so that the key press below has a row to act
        // on. The click takes its position from the same row.
        list->setCurrentIndex(entry);
        if (key == 0) {
            const QPoint at = list->visualRect(entry).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        } else {
            QTest::keyClick(list, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        }
        // The list may close a little after the event has been handled, so this waits instead of
        // checking once.
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(box->currentText(), QStringLiteral("21241"));
        if (searches) {
            QCOMPARE(window->mKod()->toPlainText(), QStringLiteral("птицеводство яичное"));
            // Enter counts as a new search and puts the chosen query on top, while its old entry
            // keeps its place. A click leaves both the list and the fields alone.
            QCOMPARE(Items(box), (QStringList{"21241", "1", "21241"}));
        } else {
            QCOMPARE(window->mKod()->toPlainText(), QString());
            QCOMPARE(Items(box), (QStringList{"1", "21241"}));
        }
        QVERIFY(m_boxes.isEmpty());
    }

    void context_menus_speak_russian_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("item");
        QTest::newRow("mKod") << "mKod"
                              << "Копировать";
        QTest::newRow("mKod1") << "mKod1"
                               << "Выделить всё";
        QTest::newRow("the query box") << "txtKod"
                                       << "Вставить";
    }

    // Qt's own texts come from its Russian catalogue, as the program's own do.
    void context_menus_speak_russian() {
        QFETCH(QString, control);
        QFETCH(QString, item);
        // Being static, the installation runs once for all rows of this test, and each row then
        // checks its result.
        static const bool installed = okonh::ui::InstallQtTranslations();
        QVERIFY2(installed, "Qt's Russian catalogue is missing (qt6-translations-l10n)");
        const auto window = Open();
        QWidget* target = Control<QWidget>(window.get(), control.toLatin1().constData());
        // The menu belongs to an inner widget, the line edit of the box or the viewport of a text
        // field, so the event has to be sent there.
        if (auto* box = qobject_cast<QComboBox*>(target))
            target = box->lineEdit();
        else if (auto* field = qobject_cast<QPlainTextEdit*>(target))
            target = field->viewport();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                target->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(target, &event);
        QStringList shown;
        // Qt creates the menu itself and gives no handle to it, so it is looked for among the
        // top-level widgets. Menus that are not visible, such as the window's own PopupMenu1, are
        // passed over.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* menu = qobject_cast<QMenu*>(top);
            if (menu == nullptr || !menu->isVisible())
                continue;
            // Removes the mnemonic mark and whatever follows a tab, which is where Qt puts the
            // shortcut: "&Копировать\tCtrl+C" is compared as "Копировать".
            for (const QAction* action : menu->actions())
                shown << action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
            // An open menu would still be visible in the next row and add its items to that row's
            // list.
            menu->close();
        }
        QVERIFY2(shown.contains(item), qPrintable(shown.join(QLatin1String(" | "))));
    }

    void file_dialog_kinds_speak_russian_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder") << QDir::tempPath() << "Папка";
        QTest::newRow("the root") << "/"
                                  << "Диск";
    }

    // The file dialog's column of kinds, which Qt asks of the icon provider.
    void file_dialog_kinds_speak_russian() {
        QFETCH(QString, path);
        QFETCH(QString, kind);
        static const bool installed = okonh::ui::InstallQtTranslations();
        QVERIFY2(installed, "Qt's Russian catalogue is missing (qt6-translations-l10n)");
        // Asks the provider directly, without opening a dialog. The folder and the root must get
        // different words, so both are checked.
        QCOMPARE(QAbstractFileIconProvider().type(QFileInfo(path)), kind);
    }

    void buttons_open_the_other_windows() {
        // The program's own wiring; it clears the window pointers however the test ends.
        const okonh::ui::Program program({QStringLiteral("ZELVORA")});
        TfrmMain& window = program.Main();
        window.show();
        auto* Button3 = Control<QToolButton>(&window, "Button3");
        auto* PopupMenu1 = Control<QMenu>(&window, "PopupMenu1");

        // Only a press is sent, because the menu opens when the button goes down, not on the
        // completed click. It is hidden before the release so that the release reaches the button
        // alone.
        QTest::mousePress(Button3, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(PopupMenu1->isVisible());
        // The menu hangs directly below the button, one pixel to the left of its edge.
        QCOMPARE(PopupMenu1->pos(), Button3->mapToGlobal(QPoint(-1, Button3->height())));
        PopupMenu1->hide();
        QTest::mouseRelease(Button3, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mousePress(Button3, Qt::RightButton, {}, QPoint(5, 5));
        QVERIFY(!PopupMenu1->isVisible());

        // The two menu actions open the same tree window and differ in the value they leave in
        // TreeByCodes, so the flag is checked after each.
        Control<QAction>(&window, "N1")->trigger();
        QVERIFY(TreeByCodes);
        QVERIFY(program.Tree().isVisible());
        Control<QAction>(&window, "N2")->trigger();
        QVERIFY(!TreeByCodes);
        QVERIFY(program.Tree().isVisible());

        QTest::mouseClick(Control<QToolButton>(&window, "Button4"), Qt::LeftButton);
        QVERIFY(program.Info().isVisible());

        bool aboutModal = false;
        // The click on Button5 does not return while the modal About window is open. The timer is
        // queued beforehand and fires in that window's own event loop, where it notes the state
        // and closes it; without it the test would hang.
        QTimer::singleShot(0, &program.About(), [&] {
            aboutModal = program.About().isVisible() && program.About().isModal();
            program.About().lblCloseClick();
        });
        QTest::mouseClick(Control<QToolButton>(&window, "Button5"), Qt::LeftButton);
        QVERIFY(aboutModal);
        QVERIFY(program.About().isHidden());
    }

    // The program's own start: the About window is modal before the search window is on screen.
    void start_up_shows_the_about_window_first() {
        const okonh::ui::Program program({});
        TfrmMain& window = program.Main();
        // Both flags start with the failing value, so the test cannot pass if the timer never
        // fires.
        bool aboutModal = false;
        bool mainOnScreen = true;
        QTimer::singleShot(0, &program.About(), [&] {
            aboutModal = program.About().isVisible() && program.About().isModal();
            mainOnScreen = window.windowHandle() != nullptr && window.windowHandle()->isVisible();
            program.About().lblCloseClick();
        });
        // With no switch given, show() itself opens the About window and comes back only after the
        // timer has closed it. The search window must be visible by then.
        window.show();
        QVERIFY(aboutModal);
        QVERIFY2(!mainOnScreen, "the search window was on screen before the About window");
        QVERIFY(program.About().isHidden());
        QVERIFY(window.isVisible());
    }

    void program_names_its_windows_for_its_run() {
        {
            const okonh::ui::Program program({QStringLiteral("ZELVORA")});
            QCOMPARE(frmMain, &program.Main());
            QCOMPARE(frmTree, &program.Tree());
            QCOMPARE(frmWait, &program.Wait());
            QCOMPARE(frmInfo, &program.Info());
            QCOMPARE(frmAbout, &program.About());
            QVERIFY(!TreeByCodes);
            // Set to true so that the check after the block can tell a reset at the end of the
            // program from a value that never changed.
            TreeByCodes = true;
            for (QWidget* window :
                 std::initializer_list<QWidget*>{frmMain, frmTree, frmWait, frmInfo, frmAbout})
                QVERIFY(window->isHidden());
        }
        // The global pointers must not outlive the windows they name, so the end of the program
        // sets each of them back to null.
        QCOMPARE(frmMain, nullptr);
        QCOMPARE(frmTree, nullptr);
        QCOMPARE(frmWait, nullptr);
        QCOMPARE(frmInfo, nullptr);
        QCOMPARE(frmAbout, nullptr);
        QVERIFY(!TreeByCodes);
    }

    // An import hands the search window new tables; searches use them at once.
    void new_tables_take_effect_at_once() {
        const auto window = Open();
        // Both texts are made up for this test, so they can only come from the new tables. The
        // query 1 is filled up to 10000 and has to find its entry in each.
        window->SetTables(okonh::test::MakeTable({{"10000", "отрасль для проверки"}}),
                          okonh::test::MakeTable({{"10000", "предприятия для проверки"}}));
        Search(*window, QStringLiteral("1"));
        QCOMPARE(window->mKod()->toPlainText(), QStringLiteral("отрасль для проверки"));
        QCOMPARE(window->mKod1()->toPlainText(), QStringLiteral("предприятия для проверки"));
    }
};

// Supplies main with a QApplication and runs the private slots in the order they are declared. The
// generated moc code is included below because a Q_OBJECT class defined in a source file needs it
// in the same unit.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
