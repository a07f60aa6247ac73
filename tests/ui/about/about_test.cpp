// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Controls.h"
#include "about/MakerInfo.h"
#include "about/PixmapPicture.h"
#include "about/THotLabel.h"
#include "about/TShadowLabel.h"
#include "about/TfrmAbout.h"
#include "about/ToolTipTiming.h"
#include "mouse/Mouse.h"
#include "shell/Shell.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <memory>

using okonh::ui::Maker;
using okonh::ui::MakerInfo;
using okonh::ui::PixmapPicture;
using okonh::ui::THotLabel;
using okonh::ui::ToolTipTiming;
using okonh::ui::TShadowLabel;

namespace {

// Builds one mouse event and hands it straight to the widget. The point is in the widget's own
// coordinates and is mapped to the screen for the global position. sendEvent does not search for
// the widget under the pointer, so a point outside it, such as (-5, 2), still arrives. Delivery is
// synchronous: the effect can be checked on the next line, and the event may live on the stack.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Tells one widget that the pointer came in at its centre, without moving the real pointer. Tests
// of the hover effects thus do not depend on where the pointer of the machine happens to be.
void Enter(QWidget* widget) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QEnterEvent event(at, at, QPointF(widget->mapToGlobal(at)));
    QCoreApplication::sendEvent(widget, &event);
}

// The counterpart of Enter. A leave event carries no position, so a plain QEvent is enough.
void Leave(QWidget* widget) {
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

// The mail address as QUrl gives it fully encoded: each byte of the UTF-8 subject is a percent
// escape and the blank is %20, not a plus sign. The adjacent literals join into one string, so
// nothing may come between them.
const char* const kMail =
    "mailto:support@zelvora.example.org"
    "?subject=%D0%92%D0%BE%D0%BF%D1%80%D0%BE%D1%81%20%D0%9E%D0%9A%D0%9E%D0%9D%D0%A5";

} // namespace

// QTest runs the private slots as tests. A slot ending in _data supplies the rows for the slot of
// the same name, and init and cleanup surround each row, so no row sees a window that another has
// moved, hovered or closed.
class AboutTest : public QObject {
    Q_OBJECT

private slots:
    // Makes a new window for each row and empties the list of opened addresses, so counts such as
    // "exactly one address" start from zero.
    void init() {
        m_about = std::make_unique<TfrmAbout>();
        m_opened.clear();
        // From here on the addresses handed to the shell are collected in m_opened, in order. The
        // hook holds this object's pointer, so it must be taken off again in cleanup.
        okonh::platform::SetShellHook([this](const QUrl& url) { m_opened << url; });
    }
    // QTest runs this after a failed row as well, and a failed check returns early from its test.
    // That is why the button probe is cleared here for all tests, though only some set it. The
    // window goes first, while the hooks it may call are still in place.
    void cleanup() {
        m_about.reset();
        okonh::platform::SetShellHook({});
        okonh::platform::SetLeftButtonProbe({});
    }

    // Equal minimum and maximum sizes pin the window to 500 by 300, the size of the picture Image1
    // that fills it.
    void window_is_a_bare_picture() {
        const Qt::WindowFlags flags = m_about->windowFlags();
        QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
        QVERIFY(!flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
        QCOMPARE(m_about->size(), QSize(500, 300));
        QCOMPARE(m_about->minimumSize(), m_about->maximumSize());
    }

    // Each row gives a control's place in the window and whether it starts shown. imgClose,
    // imgCloseA and lblClose share one rectangle, since hovering swaps the two pictures under the
    // same label. Each product icon lies inside its badge: imgProduct1 spans x from 18 to 46
    // within lblProduct1's 16 to 52, and y from 62 to 92 within 59 to 95.
    void controls_at_their_places_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QSize>("size"); // an invalid size: as large as its text
        QTest::addColumn<bool>("shown");
        QTest::newRow("Image1") << "Image1" << QPoint(0, 0) << QSize(500, 300) << true;
        QTest::newRow("imgClose") << "imgClose" << QPoint(12, 276) << QSize(71, 18) << true;
        QTest::newRow("imgCloseA") << "imgCloseA" << QPoint(12, 276) << QSize(71, 18) << false;
        QTest::newRow("lblClose") << "lblClose" << QPoint(12, 276) << QSize(71, 18) << true;
        QTest::newRow("Label2") << "Label2" << QPoint(12, 105) << QSize(165, 40) << true;
        QTest::newRow("Label3") << "Label3" << QPoint(12, 178) << QSize(202, 91) << true;
        QTest::newRow("lblSite") << "lblSite" << QPoint(12, 148) << QSize() << true;
        QTest::newRow("RxLabel1") << "RxLabel1" << QPoint(12, 162) << QSize() << true;
        QTest::newRow("lblProduct1") << "lblProduct1" << QPoint(16, 59) << QSize(36, 36) << true;
        QTest::newRow("lblProduct2") << "lblProduct2" << QPoint(60, 59) << QSize(36, 36) << true;
        QTest::newRow("lblProduct3") << "lblProduct3" << QPoint(109, 59) << QSize(36, 36) << true;
        QTest::newRow("imgProduct1") << "imgProduct1" << QPoint(18, 62) << QSize(28, 30) << false;
        QTest::newRow("imgProduct2") << "imgProduct2" << QPoint(62, 62) << QSize(32, 30) << false;
        QTest::newRow("imgProduct3") << "imgProduct3" << QPoint(110, 62) << QSize(30, 30) << false;
    }
    void controls_at_their_places() {
        QFETCH(QString, name);
        QFETCH(QPoint, place);
        QFETCH(QSize, size);
        QFETCH(bool, shown);
        // Looked up as a plain QWidget, which fits pictures and labels alike. The casts below then
        // pick the checks that apply to the actual class.
        auto* control = okonh::test::Control<QWidget>(m_about.get(), qPrintable(name));
        QVERIFY(control != nullptr);
        // pos() is relative to the parent, so the places in the table are window coordinates only
        // if the window itself is the parent.
        QCOMPARE(control->parentWidget(), m_about.get());
        QCOMPARE(control->pos(), place);
        // QSize() is -1 by -1 and so invalid. Those rows compare with the size hint, because the
        // width of a text depends on the font and cannot be a fixed number.
        if (size.isValid())
            QCOMPARE(control->size(), size);
        else
            QCOMPARE(control->size(), control->sizeHint());
        // isHidden, not isVisible: this window has not been shown, so isVisible would be false for
        // every child, whereas isHidden reports the child's own state.
        QCOMPARE(!control->isHidden(), shown);
        if (const auto* picture = qobject_cast<PixmapPicture*>(control))
            QVERIFY(picture->IsValid());
        // The cast also succeeds for TShadowLabel, which derives from THotLabel, so the site and
        // mail links must have the hand cursor too. For other classes it gives null and the check
        // is skipped.
        if (const auto* hot = qobject_cast<THotLabel*>(control))
            QCOMPARE(hot->cursor().shape(), Qt::PointingHandCursor);
    }

    // The fixed tips only. Those of the badges are put together from product data and have a test
    // of their own.
    void tooltips_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tip");
        QTest::newRow("close area") << "lblClose"
                                    << "Закрыть окно \"О программе\"";
        QTest::newRow("web site") << "lblSite"
                                  << "Посетить сайт программы в Интернет";
        QTest::newRow("mail") << "RxLabel1"
                              << "Написать письмо разработчикам программы";
    }
    void tooltips() {
        QFETCH(QString, name);
        QFETCH(QString, tip);
        QCOMPARE(okonh::test::Control<QWidget>(m_about.get(), qPrintable(name))->toolTip(), tip);
    }

    // A tip is one or two lines on the product, an empty line, the call to click and the address.
    // Counting from the end makes both lengths work: with 4 lines the empty one is at index 1,
    // with 5 at index 2, and the loop covers what stands before it.
    void badge_tooltips_name_the_product_then_call_to_click() {
        const MakerInfo& maker = Maker();
        const THotLabel* badges[] = {lblProduct1(), lblProduct2(), lblProduct3()};
        for (std::size_t i = 0; i < 3; ++i) {
            const QStringList lines = badges[i]->toolTip().split(QLatin1Char('\n'));
            // Must come before the indexing below: with fewer than three lines, lines.size() - 3
            // would be negative.
            QVERIFY2(lines.size() == 4 || lines.size() == 5, qPrintable(badges[i]->toolTip()));
            for (qsizetype n = 0; n < lines.size() - 3; ++n)
                QVERIFY(!lines[n].isEmpty());
            QCOMPARE(lines[lines.size() - 3], QString());
            QCOMPARE(lines[lines.size() - 2],
                     QStringLiteral("Кликните, чтобы узнать подробную информацию."));
            QCOMPARE(lines.last(), maker.products[i].address.toString());
        }
    }

    void labels_are_tahoma_in_the_makers_navy() {
        const QList<QLabel*> labels = {Label2(), Label3(), lblSite(), RxLabel1()};
        for (QLabel* label : labels) {
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(45, 69, 131));
            // families() holds the names asked for, not the face the system found, so this passes
            // on a machine without Tahoma. value(0) gives an empty string for an empty list, where
            // indexing would go out of range.
            QCOMPARE(label->font().families().value(0), QStringLiteral("Tahoma"));
            QCOMPARE(label->font().pointSize(), 8);
        }
        // Line breaks are counted, so 2 stands for three lines and 6 for seven.
        QCOMPARE(Label2()->text().count(QLatin1Char('\n')), 2);
        QCOMPARE(Label3()->text().count(QLatin1Char('\n')), 6);
        QVERIFY(lblSite()->font().bold());
        QVERIFY(RxLabel1()->font().bold());
        // Unless SetShadowColor is called, the shadow has the light colour of the window's
        // palette.
        QCOMPARE(lblSite()->ShadowColor(), m_about->palette().color(QPalette::Light));
    }

    // With a wider stand-in face the legal notice runs past its label and is cut off.
    void every_line_fits_its_label() {
        // Measured line by line with each label's own font, so a failure prints the very line that
        // is too wide.
        for (QLabel* label : {Label2(), Label3()}) {
            const QFontMetrics metrics(label->font());
            for (const QString& line : label->text().split(QLatin1Char('\n')))
                QVERIFY2(metrics.horizontalAdvance(line) <= label->width(), qPrintable(line));
        }
    }

    // The shadow is painted first and one pixel up and left of the text over it.
    void shadow_falls_to_the_upper_left() {
        TShadowLabel* label = lblSite();
        // Pure red can be told from both the navy text and the white ground, which the default
        // light shadow could not.
        label->SetShadowColor(Qt::red);
        QImage image(label->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        // With DrawChildren alone, render does not paint the window background, so the white fill
        // stays behind the text and the colour tests below can rely on it.
        label->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        int shadowTop = -1;
        int inkTop = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Rows are scanned from the top and each variable keeps the first row that
                // matches. The shadow needs nearly pure red: a half-blended edge of (255, 128,
                // 128) is passed over. The ink needs blue well above red: navy (45, 69, 131)
                // qualifies as 131 > 85, while white and red do not.
                const QColor c(image.pixel(x, y));
                if (shadowTop < 0 && c.red() > 200 && c.green() < 80 && c.blue() < 80)
                    shadowTop = y;
                if (inkTop < 0 && c.blue() > c.red() + 40 && c.red() < 120)
                    inkTop = y;
            }
        QVERIFY(shadowTop >= 0);
        QVERIFY(inkTop >= 0);
        // Both start rows belong to the same glyphs drawn twice, so their difference is the
        // vertical offset of the shadow.
        QCOMPARE(inkTop, shadowTop + 1);
    }

    // The expected shift is the move's point less the press's: (133 - 100, 86 - 100) = (33, -14).
    // The two rows with the left button up expect no shift, even where the event itself claims the
    // button is held. In the last row the press is a right one and the event names no button, yet
    // the window moves because the probe says yes.
    void dragging_data() {
        QTest::addColumn<Qt::MouseButton>("pressed");
        QTest::addColumn<bool>("leftDown"); // what the system answers at the move
        QTest::addColumn<Qt::MouseButtons>("eventButtons");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QPoint>("moved");
        const QPoint to(133, 86); // pressed at (100, 100)
        QTest::newRow("left held drags by the pointer's movement")
            << Qt::LeftButton << true << Qt::MouseButtons(Qt::LeftButton) << to << QPoint(33, -14);
        QTest::newRow("button up does nothing")
            << Qt::LeftButton << false << Qt::MouseButtons() << to << QPoint(0, 0);
        QTest::newRow("the system's answer counts, not the event's")
            << Qt::LeftButton << false << Qt::MouseButtons(Qt::LeftButton) << to << QPoint(0, 0);
        QTest::newRow("a right press also sets the grip")
            << Qt::RightButton << true << Qt::MouseButtons() << to << QPoint(33, -14);
    }
    void dragging() {
        QFETCH(Qt::MouseButton, pressed);
        QFETCH(bool, leftDown);
        QFETCH(Qt::MouseButtons, eventButtons);
        QFETCH(QPoint, to);
        QFETCH(QPoint, moved);
        m_about->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_about.get()));
        // Read only after the window is exposed, since the window system may place it while
        // showing it. The shift is then measured from where it really stands.
        const QPoint start = m_about->pos();
        // The lambda copies the answer, because the hook stays set after this function has
        // returned, until cleanup.
        okonh::platform::SetLeftButtonProbe([leftDown] { return leftDown; });

        // The press sets the grip that the move is measured from, so it has to come first.
        SendMouse(Image1(), QEvent::MouseButtonPress, {100, 100}, pressed, pressed);
        SendMouse(Image1(), QEvent::MouseMove, to, Qt::NoButton, eventButtons);
        QCOMPARE(m_about->pos(), start + moved);
        // The pointer has stayed put on the picture as it moved along with it.
        SendMouse(Image1(), QEvent::MouseMove, QPoint(100, 100), Qt::NoButton, eventButtons);
        // Positions are local to the picture, which has moved with the window, so a pointer back
        // at (100, 100) means no further movement. Had the first move shifted the grip to (133,
        // 86), this one would throw the window back by (-33, 14).
        QCOMPARE(m_about->pos(), start + moved);
    }

    // Exactly one of the two pictures is shown at a time, so each step checks both: showing the
    // lit one without hiding the other would fail.
    void close_area_lights_up_under_the_pointer() {
        Enter(lblClose());
        QVERIFY(!imgCloseA()->isHidden());
        QVERIFY(imgClose()->isHidden());
        Leave(lblClose());
        QVERIFY(!imgClose()->isHidden());
        QVERIFY(imgCloseA()->isHidden());
    }

    void badge_shows_its_icon_under_the_pointer_data() {
        QTest::addColumn<int>("badge");
        QTest::newRow("first") << 0;
        QTest::newRow("second") << 1;
        QTest::newRow("third") << 2;
    }
    // While one badge is hovered all three icons are checked, so a badge wired to its neighbour's
    // icon fails, as does one that lights several. After the leave none may remain.
    void badge_shows_its_icon_under_the_pointer() {
        QFETCH(int, badge);
        THotLabel* badges[] = {lblProduct1(), lblProduct2(), lblProduct3()};
        PixmapPicture* icons[] = {imgProduct1(), imgProduct2(), imgProduct3()};
        Enter(badges[badge]);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(!icons[i]->isHidden(), i == badge);
        Leave(badges[badge]);
        for (PixmapPicture* icon : icons)
            QVERIFY(icon->isHidden());
    }

    void links_underline_under_the_pointer_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("web site") << "lblSite";
        QTest::newRow("mail") << "RxLabel1";
    }
    void links_underline_under_the_pointer() {
        QFETCH(QString, name);
        auto* link = okonh::test::Control<TShadowLabel>(m_about.get(), qPrintable(name));
        // The link that is not hovered, to show that the underline goes to one label and not to a
        // shared font.
        auto* other = link == lblSite() ? RxLabel1() : lblSite();
        Enter(link);
        QVERIFY(link->font().underline());
        // Underlining must alter the label's existing font. Setting a new one would lose the bold
        // face, hence this check both under the pointer and after it has left.
        QVERIFY(link->font().bold());
        QVERIFY(!other->font().underline());
        Leave(link);
        QVERIFY(!link->font().underline());
        QVERIFY(link->font().bold());
    }

    // The addresses are written out here instead of being read from Maker(), so a change in the
    // maker's data shows up as a failure.
    void links_ask_the_shell_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::newRow("web site") << "lblSite"
                                  << "https://www.zelvora.example.org/";
        QTest::newRow("mail, subject encoded as UTF-8") << "RxLabel1" << kMail;
        QTest::newRow("first product") << "lblProduct1"
                                       << "https://www.zelvora.example.org/sorelta/";
        QTest::newRow("second product") << "lblProduct2"
                                        << "https://www.zelvora.example.org/vandrel/";
        QTest::newRow("third product") << "lblProduct3"
                                       << "https://www.zelvora.example.org/miravo/";
    }
    void links_ask_the_shell() {
        QFETCH(QString, name);
        QFETCH(QString, address);
        auto* link = okonh::test::Control<THotLabel>(m_about.get(), qPrintable(name));
        QTest::mouseClick(link, Qt::LeftButton);
        // Checked before first(), which must not be called on an empty list. It also catches a
        // click that opens the address twice.
        QCOMPARE(m_opened.size(), 1);
        // The default form of toString would decode the readable escapes, and the mail subject
        // would then not match kMail.
        QCOMPARE(m_opened.first().toString(QUrl::FullyEncoded), address);
    }

    // Two gestures that are not clicks: a left press inside the label released 5 pixels beyond its
    // left edge, and a full click with the right button. Neither may hand over an address.
    void a_click_is_a_left_press_and_release_on_the_label() {
        THotLabel* link = lblSite();
        SendMouse(link, QEvent::MouseButtonPress, {2, 2}, Qt::LeftButton, Qt::LeftButton);
        SendMouse(link, QEvent::MouseButtonRelease, {-5, 2}, Qt::LeftButton, Qt::NoButton);
        QTest::mouseClick(link, Qt::RightButton);
        QVERIFY(m_opened.isEmpty());
    }

    void show_modal_returns_once_closed_data() {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("click on the close area") << false;
        QTest::newRow("Esc") << true;
    }
    // ShowModal does not return until the window is closed, so the steps run from a zero timer
    // that fires inside its event loop. The findings go into locals and are checked afterwards,
    // because a failing QVERIFY in the lambda would leave only the lambda and not the test.
    void show_modal_returns_once_closed() {
        QFETCH(bool, byKey);
        bool wasModal = false;
        bool closed = false;
        QTimer::singleShot(0, m_about.get(), [&] {
            wasModal = m_about->isVisible() && m_about->isModal();
            if (byKey)
                QTest::keyClick(m_about.get(), Qt::Key_Escape);
            else
                QTest::mouseClick(lblClose(), Qt::LeftButton);
            // Read right after the key or click, so closing has to take effect at once and not on
            // a later turn of the loop.
            closed = m_about->isHidden();
            if (!closed) // end the modal loop anyway rather than hang the run
                m_about->hide();
        });
        m_about->ShowModal();
        QVERIFY(wasModal);
        QVERIFY(closed);
        QVERIFY(m_about->isHidden());
    }

    // From the keyboard alone: nothing has the focus at first, so Enter or a blank does nothing;
    // Tab goes through the links, the badges and the close area and round, Shift+Tab back; the
    // one with the focus shows a frame, and Enter or Space on it does what a click does.
    void keyboard_reaches_every_link_in_turn() {
        // The expected Tab order, also used below for the frames and the backward steps.
        const QStringList chain{QStringLiteral("lblSite"),     QStringLiteral("RxLabel1"),
                                QStringLiteral("lblProduct1"), QStringLiteral("lblProduct2"),
                                QStringLiteral("lblProduct3"), QStringLiteral("lblClose")};
        QStringList forward, backward, framed;
        bool quietAtOpen = false;
        QList<QUrl> byEnter, bySpace;
        bool closedByEnter = false;
        QTimer::singleShot(0, m_about.get(), [&] {
            // Keys go by focus, which needs an active window. If that does not come in time, the
            // window is hidden to end the modal loop, and quietAtOpen, still false, makes the test
            // fail.
            if (!QTest::qWaitForWindowActive(m_about.get())) {
                m_about->hide();
                return;
            }
            const auto focused = [] {
                QWidget* w = QApplication::focusWidget();
                return w != nullptr ? w->objectName() : QString();
            };
            // Sends the key where a keyboard would: to the widget with the focus or, when there is
            // none, to the active window. The second case is what the first two keys rely on.
            const auto key = [](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
                QWidget* w = QApplication::focusWidget();
                QTest::keyClick(w != nullptr ? w : QApplication::activeWindow(),
                                static_cast<Qt::Key>(k), m);
            };
            key(Qt::Key_Return);
            key(Qt::Key_Space);
            quietAtOpen = !chain.contains(focused()) && m_opened.isEmpty() && m_about->isVisible();
            // One Tab more than there are links: the seventh must come round to lblSite. Its frame
            // is not examined again, or framed would hold that name twice and no longer equal the
            // chain.
            for (int i = 0; i <= chain.size(); ++i) {
                key(Qt::Key_Tab);
                forward << focused();
                auto* label = qobject_cast<QWidget*>(QApplication::focusWidget());
                if (label != nullptr && i < chain.size()) {
                    // The label is drawn with and without the focus, and any difference in the
                    // pixels counts as the frame. The focus is then given back, since the next Tab
                    // has to start from this label.
                    const QImage withFocus = label->grab().toImage();
                    label->clearFocus();
                    const QImage without = label->grab().toImage();
                    label->setFocus(Qt::TabFocusReason);
                    if (withFocus != without)
                        framed << label->objectName();
                }
            }
            // The focus is on lblSite after the full round, so two steps back give lblClose and
            // then lblProduct3.
            for (int i = 0; i < 2; ++i) {
                key(Qt::Key_Tab, Qt::ShiftModifier);
                backward << focused();
            }
            for (const char* name :
                 {"lblSite", "RxLabel1", "lblProduct1", "lblProduct2", "lblProduct3"}) {
                okonh::test::Control<QWidget>(m_about.get(), name)->setFocus(Qt::TabFocusReason);
                m_opened.clear();
                key(Qt::Key_Return);
                // Appends the whole list, not just its first entry: a key that opened nothing or
                // opened twice changes the length and fails the comparison. The list is emptied
                // before each key for the same reason.
                byEnter << m_opened;
                m_opened.clear();
                key(Qt::Key_Space);
                bySpace << m_opened;
            }
            lblClose()->setFocus(Qt::TabFocusReason);
            // Key_Enter is the key on the number pad, a different code from the Key_Return used
            // above, so both are covered. It comes last because it closes the window.
            key(Qt::Key_Enter, Qt::KeypadModifier);
            closedByEnter = m_about->isHidden();
            if (!closedByEnter)
                m_about->hide();
        });
        m_about->ShowModal();
        QVERIFY(quietAtOpen);
        QCOMPARE(forward, chain + QStringList{chain.first()});
        QCOMPARE(backward, (QStringList{chain.last(), chain[chain.size() - 2]}));
        QCOMPARE(framed, chain);
        // In the order in which the links were given the focus above.
        const QList<QUrl> addresses{Maker().site, Maker().MailUrl(), Maker().products[0].address,
                                    Maker().products[1].address, Maker().products[2].address};
        QCOMPARE(byEnter, addresses);
        QCOMPARE(bySpace, addresses);
        QVERIFY(closedByEnter);
    }

    void closes_by_ctrl_w() {
        bool closed = false;
        QTimer::singleShot(0, m_about.get(), [&] {
            // If the window never becomes active no key is sent, closed stays false and the test
            // fails instead of hanging.
            if (QTest::qWaitForWindowActive(m_about.get()))
                QTest::keyClick(m_about.get(), Qt::Key_W, Qt::ControlModifier);
            closed = m_about->isHidden();
            if (!closed)
                m_about->hide();
        });
        m_about->ShowModal();
        QVERIFY(closed);
    }

    void first_showing_is_centred_later_ones_keep_the_place() {
        // Makes the move below count as a drag, though no real button is held.
        okonh::platform::SetLeftButtonProbe([] { return true; });
        QPoint first;
        QTimer::singleShot(0, m_about.get(), [&] {
            // Taken inside the modal loop, once ShowModal has placed the window, and before the
            // drag from (50, 50) to (90, 70) shifts it by (40, 20).
            first = m_about->pos();
            SendMouse(Image1(), QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton);
            SendMouse(Image1(), QEvent::MouseMove, {90, 70}, Qt::NoButton, Qt::LeftButton);
            m_about->lblCloseClick();
        });
        m_about->ShowModal();
        // Exactly: as much room to the left as to the right, above as below.
        const QRect screen = m_about->screen()->availableGeometry();
        const QRect placed(first, QSize(500, 300));
        // QRect::right() is the last pixel inside, left + width - 1, for both rectangles, so the
        // two gaps compare fairly. On a screen 1920 wide the window spans 710 to 1209, and 710 - 0
        // equals 1919 - 1209.
        QCOMPARE(placed.left() - screen.left(), screen.right() - placed.right());
        QCOMPARE(placed.top() - screen.top(), screen.bottom() - placed.bottom());

        QPoint second;
        QTimer::singleShot(0, m_about.get(), [&] {
            second = m_about->pos();
            m_about->lblCloseClick();
        });
        m_about->ShowModal();
        // The second showing must keep the dragged place. Centring again would give back first.
        QCOMPARE(second, first + QPoint(40, 20));
    }

    // The labels belong to a separate plain window, although the timing object is found in the
    // about window. This shows that it follows tips anywhere in the program.
    void tooltip_timing_is_the_programs() {
        QWidget window;
        window.resize(200, 60);
        auto* first = new QLabel(QStringLiteral("один"), &window);
        first->setGeometry(0, 0, 100, 60);
        first->setToolTip(QStringLiteral("первая подсказка"));
        auto* second = new QLabel(QStringLiteral("два"), &window);
        second->setGeometry(100, 0, 100, 60);
        second->setToolTip(QStringLiteral("вторая подсказка"));
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        ToolTipTiming* timing = AppEvents1();

        QTest::mouseMove(first, QPoint(50, 30));
        QCOMPARE(timing->Target(), first);
        QCOMPARE(timing->PendingDelay(), 500);
        // Waits until the first tip is really up, because the short delay checked below is for
        // going from a visible tip to the next label.
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), first->toolTip());
        // In milliseconds: the tip stays for 25 seconds.
        QCOMPARE(first->toolTipDuration(), 25000);

        QTest::mouseMove(second, QPoint(50, 30));
        QCOMPARE(timing->Target(), second);
        // 50 instead of 500, as a tip was already showing when the pointer moved on.
        QCOMPARE(timing->PendingDelay(), 50);
        QTRY_COMPARE(QToolTip::text(), second->toolTip());
        // QToolTip is shared by the whole process, so the tip is put away before its window goes.
        QToolTip::hideText();
    }

private:
    std::unique_ptr<TfrmAbout> m_about;
    // These helpers look the control up by object name at each call. init replaces the window for
    // every row, so a pointer kept from an earlier one would dangle.
    PixmapPicture* Image1() const {
        return okonh::test::Control<PixmapPicture>(m_about.get(), "Image1");
    }
    PixmapPicture* imgClose() const {
        return okonh::test::Control<PixmapPicture>(m_about.get(), "imgClose");
    }
    PixmapPicture* imgCloseA() const {
        return okonh::test::Control<PixmapPicture>(m_about.get(), "imgCloseA");
    }
    THotLabel* lblClose() const {
        return okonh::test::Control<THotLabel>(m_about.get(), "lblClose");
    }
    QLabel* Label2() const { return okonh::test::Control<QLabel>(m_about.get(), "Label2"); }
    QLabel* Label3() const { return okonh::test::Control<QLabel>(m_about.get(), "Label3"); }
    TShadowLabel* lblSite() const {
        return okonh::test::Control<TShadowLabel>(m_about.get(), "lblSite");
    }
    TShadowLabel* RxLabel1() const {
        return okonh::test::Control<TShadowLabel>(m_about.get(), "RxLabel1");
    }
    THotLabel* lblProduct1() const {
        return okonh::test::Control<THotLabel>(m_about.get(), "lblProduct1");
    }
    THotLabel* lblProduct2() const {
        return okonh::test::Control<THotLabel>(m_about.get(), "lblProduct2");
    }
    THotLabel* lblProduct3() const {
        return okonh::test::Control<THotLabel>(m_about.get(), "lblProduct3");
    }
    PixmapPicture* imgProduct1() const {
        return okonh::test::Control<PixmapPicture>(m_about.get(), "imgProduct1");
    }
    PixmapPicture* imgProduct2() const {
        return okonh::test::Control<PixmapPicture>(m_about.get(), "imgProduct2");
    }
    PixmapPicture* imgProduct3() const {
        return okonh::test::Control<PixmapPicture>(m_about.get(), "imgProduct3");
    }
    ToolTipTiming* AppEvents1() const {
        return okonh::test::Control<ToolTipTiming>(m_about.get(), "AppEvents1");
    }
    // Filled by the shell hook in the order of the calls. Tests that open several addresses empty
    // it between steps.
    QList<QUrl> m_opened;
};

QTEST_MAIN(AboutTest)
#include "about_test.moc"
