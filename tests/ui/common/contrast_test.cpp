// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Controls.h"
#include "Fixture.h"
#include "about/TfrmAbout.h"
#include "app/Program.h"
#include "common/MessageBox.h"
#include "common/TreeByCodes.h"
#include "info/TfrmInfo.h"
#include "main/TfrmMain.h"
#include "tree/TfrmTree.h"
#include "wait/TfrmWait.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>
#include <memory>

using okonh::test::Control;

namespace {

// Relative luminance as WCAG defines it, from 0 for black to 1 for white. The three weights add up
// to 1, and green counts most. Grey 127 gives about 0.21, not 0.5, because the channels are made
// linear first.
double Luminance(QRgb colour) {
    const auto linear = [](int v) {
        const double s = v / 255.0;
        // Very dark channels follow a straight line, the rest a power curve. 10 / 255 is 0.0392
        // and still takes the line; 11 / 255 is 0.0431 and takes the curve.
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) +
           0.0722 * linear(qBlue(colour));
}

// The order of the colours does not matter, as the lighter one always goes on top. The result runs
// from 1 for equal colours to 21 for black on white: 1.05 / 0.05. The added 0.05 also keeps a
// black background from dividing by zero.
double Ratio(QRgb a, QRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text in `image`: its background is its commonest colour, its ink the
// colour that stands out from that most (the core of a letter's stroke). An image without text
// has a contrast of 1.
double TextContrast(const QImage& image) {
    // One pixel format for all images, without transparency, so that equal colours become equal
    // keys in the table below.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            ++counts[rgb.pixel(x, y)];
    QRgb background = 0;
    // Below any real count, so the first colour is always taken. On a tie the colour met first
    // stays, and a hash has no fixed order, so a crop should show clearly more background than
    // ink.
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    // Whatever stands out most is taken for ink, be it a letter, an icon, a frame or a cursor.
    // Callers must therefore crop to the text alone, or a strong line beside it hides faint
    // letters. An empty or one-coloured image stays at 1, which is under the limit, so a text that
    // was not drawn is reported and not passed over.
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, Ratio(it.key(), background));
    return best;
}

QImage Grab(QWidget* widget, const QRect& part = QRect()) {
    // A size of -1 by -1 is how QWidget::grab is told to take the whole widget. An invalid part
    // ends up there too: a tree row that is not laid out would give a picture of the whole
    // viewport, so rows must be visible when they are grabbed.
    return widget->grab(part.isValid() ? part : QRect(QPoint(0, 0), QSize(-1, -1))).toImage();
}

// The start of a row's caption, without the node's picture, whose colours are no text.
QImage Caption(QTreeWidget* tv, QTreeWidgetItem* item) {
    // The rectangle is in viewport coordinates, as is the grab. With a row starting at 40 and an
    // icon 16 wide, the strip begins at 62 and covers 40 pixels, enough for the first letters.
    const QRect row = tv->visualItemRect(item);
    const int text = row.left() + tv->iconSize().width() + 6;
    return Grab(tv->viewport(), QRect(text, row.top(), 40, row.height()));
}

// The last stretch of what a row draws, where the list items of a found branch are; one text
// at a time, so that a strong one beside it cannot hide a faint one.
QImage TailOfRow(QTreeWidget* tv, QTreeWidgetItem* item) {
    // Finds the rightmost column with ink and returns up to 30 pixels ending there, at the full
    // height of the row.
    const QRect row = tv->visualItemRect(item);
    const QImage image =
        Grab(tv->viewport(), QRect(0, row.top(), tv->viewport()->width(), row.height()))
            .convertToFormat(QImage::Format_RGB32);
    // Sampled near the top edge, above the letters, so it gives the row's own colour, be it plain
    // or highlighted.
    const QRgb background = image.pixel(image.width() / 2, 1);
    // Letters, not the focus frame at the row's edges.
    int last = 0;
    // Goes left to right without stopping, so `last` ends at the rightmost column that has ink.
    // The limit of 2 lets faint smoothing at the edge of a letter pass, yet is far below 4.5, so
    // text too faint for the test is still found.
    for (int x = 0; x < image.width() - 3; ++x)
        for (int y = 3; y < image.height() - 3; ++y)
            if (Ratio(image.pixel(x, y), background) > 2)
                last = x;
    // With last at 199 the copy covers columns 170 to 199. With last at 10 it is 11 wide and
    // starts at 0, so it never reaches outside the image. A row without ink gives a single column,
    // which then counts as faint.
    const int width = std::min(30, last + 1);
    return image.copy(last + 1 - width, 0, width, image.height());
}

// A dark scheme with fixed colours, so the result does not depend on the desktop the test runs on.
QPalette DarkPalette() {
    QPalette dark;
    const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::Light, QColor(80, 80, 80));
    dark.setColor(QPalette::Midlight, QColor(70, 70, 70));
    dark.setColor(QPalette::Mid, QColor(40, 40, 40));
    dark.setColor(QPalette::Dark, QColor(30, 30, 30));
    dark.setColor(QPalette::Shadow, Qt::black);
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    dark.setColor(QPalette::PlaceholderText, QColor(127, 127, 127));
    dark.setColor(QPalette::Link, QColor(42, 130, 218));
    // These must come after the general settings: setColor without a group writes all groups, the
    // disabled one included, and would undo them.
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
    return dark;
}

// Sets the text and calls the handler directly, so the answer fields are filled without any window
// needing the focus.
void Search(TfrmMain& main, const QString& query) {
    Control<QComboBox>(&main, "txtKod")->setEditText(query);
    main.Button1Click();
}

} // namespace

// Every text of every window stands out from its background by at least 4.5 : 1, under the
// default colours and under a dark desktop scheme, taken from the pixels the windows draw.
class ContrastTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        okonh::ui::SetMessageHook([](okonh::ui::BoxKind, const QString&, const QString&) {});
        // Taken before any row changes the palette, so each row can go back to the true default.
        m_default = QApplication::palette();
    }
    void cleanupTestCase() { okonh::ui::SetMessageHook(nullptr); }

    // Two schemes by five windows make ten rows; the last branch of every_text_stands_out takes
    // any name it does not know as frmWait.
    void every_text_stands_out_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("window");
        for (const bool dark : {false, true})
            for (const char* window : {"frmMain", "frmTree", "frmInfo", "frmAbout", "frmWait"})
                QTest::addRow("%s, %s", window, dark ? "dark scheme" : "default colours")
                    << dark << QString::fromLatin1(window);
    }
    void every_text_stands_out() {
        QFETCH(bool, dark);
        QFETCH(QString, window);
        // Set before the Program is built, so that colours chosen while the windows are made also
        // come from this palette.
        QApplication::setPalette(dark ? DarkPalette() : m_default);
        const okonh::ui::Program program({QStringLiteral("ZELVORA")});
        // Each entry pairs a name for the failure message with a picture. The pictures are copies,
        // so they can be judged after the window is hidden.
        QList<std::pair<QString, QImage>> texts;
        if (window == QLatin1String("frmMain"))
            texts = MainTexts(program.Main());
        else if (window == QLatin1String("frmTree"))
            texts = TreeTexts(program);
        else if (window == QLatin1String("frmInfo"))
            texts = InfoTexts(program.Info());
        else if (window == QLatin1String("frmAbout"))
            texts = AboutTexts(program.About());
        else
            texts = WaitTexts(program);
        QVERIFY(!texts.isEmpty());
        // Collected instead of stopping at the first, so one run lists all faint texts of a
        // window, in the form "Label1: 3.10; Button1: 4.20".
        QStringList faint;
        for (const auto& [what, image] : std::as_const(texts)) {
            const double contrast = TextContrast(image);
            if (contrast < 4.5)
                faint << QStringLiteral("%1: %2").arg(what).arg(contrast, 0, 'f', 2);
        }
        // Put back before the check, because a failed QVERIFY2 returns from the function at once.
        QApplication::setPalette(m_default);
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QStringLiteral("; "))));
    }

private:
    using Texts = QList<std::pair<QString, QImage>>;

    // Two searches, because a field shows either an answer or its grey hint: 21241 is in the
    // tables and gives the answers, 71260 is not and gives the hints.
    static Texts MainTexts(TfrmMain& main) {
        main.show();
        Texts texts;
        for (const char* label : {"Label1", "Label2", "Label3"})
            texts.push_back({QString::fromLatin1(label), Grab(Control<QWidget>(&main, label))});
        Search(main, QStringLiteral("21241"));
        texts.push_back({"Button1", Grab(Control<QWidget>(&main, "Button1"))});
        texts.push_back({"txtKod", Grab(Control<QWidget>(&main, "txtKod"))});
        // The viewport is grabbed, not the whole field, so that its frame is not taken for ink.
        for (const char* field : {"mKod", "mKod1"})
            texts.push_back({QString::fromLatin1(field) + " answer",
                             Grab(Control<QPlainTextEdit>(&main, field)->viewport())});
        Search(main, QStringLiteral("71260"));
        for (const char* field : {"mKod", "mKod1"}) {
            auto* edit = Control<QPlainTextEdit>(&main, field);
            // Without a hint there would be no grey text to measure. These helpers return a value,
            // so QVERIFY, which returns nothing, cannot be used in them; qFatal ends the whole run
            // instead.
            if (edit->placeholderText().isEmpty())
                qFatal("71260 is in the shipped tables now; the test needs a code they lack");
            texts.push_back({QString::fromLatin1(field) + " hint", Grab(edit->viewport())});
        }
        main.hide();
        return texts;
    }

    static Texts TreeTexts(const okonh::ui::Program& program) {
        TfrmMain& main = program.Main();
        // A small table of its own, set before the tree is shown. The word searched for below
        // stands in the lists of 21241 and 21242 but in no branch name, so both rows are found
        // through their lists and draw those list items at their tail.
        main.SetTables(okonh::test::MakeTable({{"10000", "промышленность"},
                                               {"20000", "сельское хозяйство"},
                                               {"21240", "птицеводство"},
                                               {"21241", "птицеводство яичное"},
                                               {"21242", "птицеводство мясное"}}),
                       okonh::test::MakeTable({{"21241", "птицефабрики, производство яиц"},
                                               {"21242", "бройлерные птицефабрики"}}));
        TfrmTree& tree = program.Tree();
        TreeByCodes = true;
        tree.show();
        // Active, as a user sees it: a chosen row has its strongest colours then.
        tree.activateWindow();
        if (!QTest::qWaitForWindowActive(&tree))
            qFatal("the tree window does not become active");
        auto* tv1 = Control<QTreeWidget>(&tree, "tv1");
        Texts texts;
        texts.push_back({"Button2", Grab(Control<QWidget>(&tree, "Button2"))});
        // Branch 10000 has no entry in the second table, so the double click puts a message in the
        // status line instead of showing a list.
        tv1->setCurrentItem(tv1->topLevelItem(0));
        tree.tv1DblClick(); // a top-level branch: the status line says it has no list
        texts.push_back({"Label1 status", Grab(Control<QWidget>(&tree, "Label1"))});
        tree.btnFindClick();
        auto* txtFind = Control<QLineEdit>(&tree, "txtFind");
        // Without the focus, so that the cursor's black line is not taken for the hint's ink.
        tv1->setFocus();
        // Must come before any words are set, since the hint is drawn only while the field is
        // empty.
        texts.push_back({"txtFind hint", Grab(txtFind)});
        // Setting the text runs the search at once, and the search makes a found branch current;
        // the lines below rely on both.
        txtFind->setText(QStringLiteral("птицефабрика"));
        texts.push_back({"lblFind", Grab(Control<QWidget>(&tree, "lblFind"))});
        texts.push_back({"txtFind words", Grab(txtFind)});
        texts.push_back({"lblFound count", Grab(Control<QWidget>(&tree, "lblFound"))});
        // The current row is drawn in the highlight colours and the next found one in the plain
        // colours, so each is measured apart, caption and list separately.
        QTreeWidgetItem* chosen = tv1->currentItem();
        if (chosen == nullptr)
            qFatal("nothing found for the test's words");
        texts.push_back({"chosen branch", Caption(tv1, chosen)});
        texts.push_back({"chosen branch's list", TailOfRow(tv1, chosen)});
        QTreeWidgetItem* other = tv1->itemBelow(chosen);
        if (other == nullptr)
            qFatal("a second branch should be found");
        texts.push_back({"found branch", Caption(tv1, other)});
        texts.push_back({"found branch's list, dimmed", TailOfRow(tv1, other)});
        // The second top-level row, 20000, stays in view as the parent of what was found though it
        // does not match itself. It has no list, so the whole row can be measured.
        texts.push_back(
            {"an ancestor", Grab(tv1->viewport(), tv1->visualItemRect(tv1->topLevelItem(1)))});
        // A word in neither table, so that the count label changes to its "nothing found" text,
        // which may have a colour of its own. It comes last because it empties the tree of the
        // rows measured above.
        txtFind->setText(QStringLiteral("космонавтика"));
        texts.push_back({"lblFound nothing", Grab(Control<QWidget>(&tree, "lblFound"))});
        tree.hide();
        return texts;
    }

    // The memo is grabbed through its viewport, to leave out the frame; the buttons and the label
    // are taken whole.
    static Texts InfoTexts(TfrmInfo& info) {
        info.show();
        Texts texts;
        texts.push_back({"Memo1", Grab(Control<QPlainTextEdit>(&info, "Memo1")->viewport())});
        for (const char* control : {"Button2", "Button3", "lblIncomplete"})
            texts.push_back({QString::fromLatin1(control), Grab(Control<QWidget>(&info, control))});
        info.hide();
        return texts;
    }

    static Texts AboutTexts(TfrmAbout& about) {
        // The window is never shown: polishing makes its controls, and grab can draw a hidden
        // widget.
        about.ensurePolished();
        Texts texts;
        for (const char* control : {"Label2", "Label3", "lblSite", "RxLabel1"}) {
            // The geometry is in the coordinates of the label's parent, so cutting it out of the
            // window is right as long as the label sits directly on the window and not in a panel.
            QWidget* label = Control<QWidget>(&about, control);
            // The label is transparent: what shows is the picture behind it.
            texts.push_back({QString::fromLatin1(control), Grab(&about, label->geometry())});
        }
        return texts;
    }

    static Texts WaitTexts(const okonh::ui::Program& program) {
        // frmWait is used only between the two calls, while the message is up; the picture is
        // taken before HideWait.
        ShowWait(QStringLiteral("Идет построение дерева"), &program.Main());
        Texts texts{{"lblMessage", Grab(Control<QWidget>(frmWait, "lblMessage"))}};
        HideWait();
        return texts;
    }

    // Removed with the test object, after the last Program is gone, since each row makes and
    // destroys its own.
    QTemporaryDir m_config;
    QPalette m_default;
};

QTEST_MAIN(ContrastTest)
#include "contrast_test.moc"
