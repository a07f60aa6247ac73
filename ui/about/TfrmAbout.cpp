// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "about/TfrmAbout.h"

#include "about/MakerInfo.h"
#include "about/PixmapPicture.h"
#include "about/THotLabel.h"
#include "about/TShadowLabel.h"
#include "about/ToolTipTiming.h"
#include "common/Accessibility.h"
#include "common/MadeOnPolish.h"
#include "common/Palette.h"
#include "common/WindowPlacement.h"
#include "mouse/Mouse.h"
#include "shell/Shell.h"

#include <QAction>
#include <QEvent>
#include <QFont>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

using okonh::ui::Maker;
using okonh::ui::MakerInfo;
using okonh::ui::PixmapPicture;
using okonh::ui::THotLabel;
using okonh::ui::ToolTipTiming;
using okonh::ui::TShadowLabel;

// Starts null; the constructor does not set it.
TfrmAbout* frmAbout = nullptr;

namespace {

constexpr int kWidth = 500;
constexpr int kHeight = 300;
// The labels' text colour as the maker's palette gives it: 0x00BBGGRR.
constexpr int kTextColor = 8602925;

// The lowest byte is red, the next green, the third blue: 8602925 is 0x83452D, so the result is
// red 45, green 69, blue 131.
QColor FromBgr(int bgr) {
    return {bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF};
}

QFont TextFont(bool bold) {
    QFont font(QStringLiteral("Tahoma"), 8);
    // Where Tahoma is missing, a condensed sans of the same build stands in for its narrow cut.
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed")});
    // Guides the choice of a font when neither family is installed.
    font.setStyleHint(QFont::SansSerif);
    font.setBold(bold);
    return font;
}

// Of the label's own font only the boldness is kept, so a caller that wants bold text has to set
// it before calling this.
void Paint(QLabel* label) {
    label->setFont(TextFont(label->font().bold()));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, FromBgr(kTextColor));
    label->setPalette(palette);
}

// Mouse events pass through a picture to whatever lies under it, so a picture shown or hidden
// under the pointer does not disturb the labels. The background switches this off again for
// itself.
PixmapPicture* Picture(const QString& name, const QRect& place, QWidget* parent) {
    auto* picture = new PixmapPicture(name, parent);
    okonh::ui::SetAccessibleRole(picture, QAccessible::Graphic);
    picture->setGeometry(place);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    return picture;
}

void Hot(THotLabel* label, const QString& name, const QRect& place) {
    label->setObjectName(name);
    label->setGeometry(place);
    label->setCursor(Qt::PointingHandCursor);
}

} // namespace

// Builds only the bare window. The picture, texts and labels come from MakeControls, called
// through event(), so the pointers to them stay null until then.
TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmAbout"));
    // Its links' shadow is the light colour of a light window.
    okonh::ui::UseLightPalette(this);
    // Has to come before MakeControls, which takes the background's size from the window's rect().
    setFixedSize(kWidth, kHeight);
    setWindowTitle(QStringLiteral("О программе"));
    // Made with the window: it sets the tooltip timing of the whole program.
    AppEvents1 = new ToolTipTiming(this);
    AppEvents1->setObjectName(QStringLiteral("AppEvents1"));
    // The window has its name from the start; its controls get theirs when they are made.
    okonh::ui::NameControls(this);
}

// The order of creation is the stacking order: a child made later lies over its earlier siblings.
// So the background comes first, then the pictures, then the labels that take the mouse above
// them. Moving a block can bury a label.
void TfrmAbout::MakeControls() {
    const MakerInfo& maker = Maker();

    Image1 = Picture(QStringLiteral("about-background"), rect(), this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // Undoes what Picture() set: the background has to receive the presses and moves that drag the
    // window.
    Image1->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // Moves with the button up reach the handler too; it asks the button's state itself.
    Image1->setMouseTracking(true);
    // The mouse events go to the picture and not to the dialog, so the dialog watches them through
    // eventFilter.
    Image1->installEventFilter(this);

    imgClose = Picture(QStringLiteral("about-close"), {12, 276, 71, 18}, this);
    imgClose->setObjectName(QStringLiteral("imgClose"));
    // Lies on the same rectangle as imgClose. One of the two is shown at a time, and the pointer
    // entering or leaving lblClose swaps them.
    imgCloseA = Picture(QStringLiteral("about-close-hot"), {12, 276, 71, 18}, this);
    imgCloseA->setObjectName(QStringLiteral("imgCloseA"));
    imgCloseA->hide();

    imgProduct1 = Picture(QStringLiteral("about-product1"), {18, 62, 28, 30}, this);
    imgProduct1->setObjectName(QStringLiteral("imgProduct1"));
    imgProduct2 = Picture(QStringLiteral("about-product2"), {62, 62, 32, 30}, this);
    imgProduct2->setObjectName(QStringLiteral("imgProduct2"));
    imgProduct3 = Picture(QStringLiteral("about-product3"), {110, 62, 30, 30}, this);
    imgProduct3->setObjectName(QStringLiteral("imgProduct3"));
    // A badge's picture appears only while the pointer is over its label.
    for (PixmapPicture* icon : {imgProduct1, imgProduct2, imgProduct3})
        icon->hide();

    Label2 = new QLabel(maker.credits.join(QLatin1Char('\n')), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(12, 105, 165, 40);
    Label3 = new QLabel(maker.legal.join(QLatin1Char('\n')), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(12, 178, 202, 91);
    for (QLabel* text : {Label2, Label3}) {
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        text->setTextFormat(Qt::PlainText);
        // Plain text on the picture: a drag that starts on it still moves the window.
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        Paint(text);
    }

    lblSite = new TShadowLabel(this);
    lblSite->setText(maker.siteCaption);
    lblSite->setToolTip(QStringLiteral("Посетить сайт программы в Интернет"));
    RxLabel1 = new TShadowLabel(this);
    RxLabel1->setText(maker.mailCaption);
    RxLabel1->setToolTip(QStringLiteral("Написать письмо разработчикам программы"));
    // The order of steps matters: bold first, because Paint carries it over into the new font, and
    // the size last, because sizeHint depends on the font and text. Sized earlier, the label could
    // cut its text off or leave a dead strip beside it.
    for (TShadowLabel* link : {lblSite, RxLabel1}) {
        QFont bold = link->font();
        bold.setBold(true);
        link->setFont(bold);
        Paint(link);
        link->setTextFormat(Qt::PlainText);
        link->resize(link->sizeHint());
    }
    Hot(lblSite, QStringLiteral("lblSite"), {QPoint(12, 148), lblSite->size()});
    Hot(RxLabel1, QStringLiteral("RxLabel1"), {QPoint(12, 162), RxLabel1->size()});
    // The signal carries no sender, so the lambda passes the label on; that lets both links share
    // one pair of handlers.
    connect(lblSite, &THotLabel::MouseEnter, this, [this] { lblSiteMouseEnter(lblSite); });
    connect(lblSite, &THotLabel::MouseLeave, this, [this] { lblSiteMouseLeave(lblSite); });
    connect(lblSite, &THotLabel::Click, this, &TfrmAbout::lblSiteClick);
    connect(RxLabel1, &THotLabel::MouseEnter, this, [this] { lblSiteMouseEnter(RxLabel1); });
    connect(RxLabel1, &THotLabel::MouseLeave, this, [this] { lblSiteMouseLeave(RxLabel1); });
    connect(RxLabel1, &THotLabel::Click, this, &TfrmAbout::RxLabel1Click);

    // The badge labels have no text: they take the pointer, the click and the focus frame for the
    // picture beneath. Each is larger than its picture: this one spans x 16 to 52 and y 59 to 95,
    // the picture x 18 to 46 and y 62 to 92.
    lblProduct1 = new THotLabel(this);
    Hot(lblProduct1, QStringLiteral("lblProduct1"), {16, 59, 36, 36});
    connect(lblProduct1, &THotLabel::MouseEnter, this, &TfrmAbout::lblProduct1MouseEnter);
    connect(lblProduct1, &THotLabel::MouseLeave, this, &TfrmAbout::lblProduct1MouseLeave);
    connect(lblProduct1, &THotLabel::Click, this, &TfrmAbout::lblProduct1Click);
    lblProduct2 = new THotLabel(this);
    Hot(lblProduct2, QStringLiteral("lblProduct2"), {60, 59, 36, 36});
    connect(lblProduct2, &THotLabel::MouseEnter, this, &TfrmAbout::lblProduct2MouseEnter);
    connect(lblProduct2, &THotLabel::MouseLeave, this, &TfrmAbout::lblProduct2MouseLeave);
    connect(lblProduct2, &THotLabel::Click, this, &TfrmAbout::lblProduct2Click);
    lblProduct3 = new THotLabel(this);
    Hot(lblProduct3, QStringLiteral("lblProduct3"), {109, 59, 36, 36});
    connect(lblProduct3, &THotLabel::MouseEnter, this, &TfrmAbout::lblProduct3MouseEnter);
    connect(lblProduct3, &THotLabel::MouseLeave, this, &TfrmAbout::lblProduct3MouseLeave);
    connect(lblProduct3, &THotLabel::Click, this, &TfrmAbout::lblProduct3Click);
    // Products 0, 1 and 2 belong to badges 1, 2 and 3; the click handlers and the accessible names
    // below use the same numbering, so a change of order has to be made in all of them.
    lblProduct1->setToolTip(maker.ProductToolTip(0));
    lblProduct2->setToolTip(maker.ProductToolTip(1));
    lblProduct3->setToolTip(maker.ProductToolTip(2));

    // Last, so that it lies over both looks of the close area.
    lblClose = new THotLabel(this);
    Hot(lblClose, QStringLiteral("lblClose"), {12, 276, 71, 18});
    lblClose->setToolTip(QStringLiteral("Закрыть окно \"О программе\""));
    okonh::ui::SetAccessibleRole(lblClose, QAccessible::Button);
    okonh::ui::SetShortcutDescription(lblClose, QStringLiteral("Esc, Ctrl+W"));
    // The links are read by what they show, the address; the badges by their product and its
    // page. What the tooltip adds stays their description.
    for (TShadowLabel* link : {lblSite, RxLabel1})
        link->setAccessibleName(link->text());
    THotLabel* const badges[] = {lblProduct1, lblProduct2, lblProduct3};
    for (std::size_t i = 0; i < 3; ++i)
        badges[i]->setAccessibleName(maker.products[i].lines.join(QLatin1Char(' ')) +
                                     QStringLiteral(", ") + maker.products[i].address.toString());
    // The pictures are named by what they stand for.
    Image1->setAccessibleName(windowTitle());
    for (PixmapPicture* look : {imgClose, imgCloseA})
        look->setAccessibleName(QStringLiteral("Закрыть"));
    PixmapPicture* const icons[] = {imgProduct1, imgProduct2, imgProduct3};
    // A product without lines gives an empty name here, as value(0) does not require the line to
    // exist.
    for (std::size_t i = 0; i < 3; ++i)
        icons[i]->setAccessibleName(maker.products[i].lines.value(0));
    // Tab goes through the links, then the badges, then the close area.
    setTabOrder(lblSite, RxLabel1);
    // Each call puts its second widget right after its first, so the pairs have to be given from
    // the front of the chain to its end.
    setTabOrder(RxLabel1, lblProduct1);
    setTabOrder(lblProduct1, lblProduct2);
    setTabOrder(lblProduct2, lblProduct3);
    setTabOrder(lblProduct3, lblClose);
    // Esc closes it as a dialog; Ctrl+W as any other window of the program.
    auto* closing = new QAction(this);
    closing->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    closing->setShortcutContext(Qt::WindowShortcut);
    connect(closing, &QAction::triggered, this, &TfrmAbout::lblCloseClick);
    // A shortcut works only while its action belongs to a widget, so making the action with this
    // window as parent is not enough.
    addAction(closing);
    connect(lblClose, &THotLabel::MouseEnter, this, &TfrmAbout::lblCloseMouseEnter);
    connect(lblClose, &THotLabel::MouseLeave, this, &TfrmAbout::lblCloseMouseLeave);
    connect(lblClose, &THotLabel::Click, this, &TfrmAbout::lblCloseClick);
    okonh::ui::NameControls(this);
}

// When MakeControlsOnPolish returns true the event ends here and QDialog does not see it;
// otherwise it takes its normal way.
bool TfrmAbout::event(QEvent* event) {
    if (okonh::ui::MakeControlsOnPolish(event, m_made, [this] { MakeControls(); }))
        return true;
    return QDialog::event(event);
}

// If the window is already open, it is only brought to the front and the call returns at once,
// without waiting for it to close; a second exec() would nest another event loop over the first.
void TfrmAbout::ShowModal() {
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    // Marked as placed even when there is no screen to centre on, so a later call does not move a
    // window the user has dragged.
    if (!m_placed) {
        m_placed = true;
        if (const QScreen* s = screen())
            move(okonh::ui::CentredOver(s->availableGeometry(), size()));
    }
    // Nothing in it has the focus when it opens, so an Enter or a blank typed at once, meant
    // for the window below, opens no link; Tab reaches them.
    setFocus(Qt::OtherFocusReason);
    exec();
}

// Only watches: press and move are passed on to QDialog::eventFilter afterwards, not swallowed.
// The positions are relative to the picture, which starts at the window's corner, so they serve as
// window positions too.
bool TfrmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image1) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint at = mouse->position().toPoint();
            Image1MouseDown(mouse->button(), at.x(), at.y());
        } else if (event->type() == QEvent::MouseMove) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            Image1MouseMove(at.x(), at.y());
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Remembers the grip point for the moves that follow; a press of any button sets it.
void TfrmAbout::Image1MouseDown(Qt::MouseButton /*button*/, int x, int y) {
    m_down = {x, y};
}

void TfrmAbout::Image1MouseMove(int x, int y) {
    if (!okonh::platform::IsLeftButtonDown())
        return;
    // Shifts the window by the pointer's distance from the grip point. With the window at (300,
    // 200), gripped at (50, 40) and the pointer now at (57, 43), it goes to (307, 203). That puts
    // the pointer over (50, 40) again, so m_down stays valid for the whole drag and must not be
    // updated here.
    move(pos() + QPoint(x, y) - m_down);
}

void TfrmAbout::lblCloseMouseEnter() {
    imgCloseA->show();
    imgClose->hide();
}

void TfrmAbout::lblCloseMouseLeave() {
    imgClose->show();
    imgCloseA->hide();
}

// Closing ends the exec() in ShowModal, which then returns to its caller.
void TfrmAbout::lblCloseClick() {
    close();
}

// Bold stays on in both handlers and only the underline changes, so the text keeps to the width
// the label was given in MakeControls.
void TfrmAbout::lblSiteMouseEnter(QLabel* sender) {
    QFont font = sender->font();
    font.setBold(true);
    font.setUnderline(true);
    sender->setFont(font);
}

void TfrmAbout::lblSiteMouseLeave(QLabel* sender) {
    QFont font = sender->font();
    font.setBold(true);
    font.setUnderline(false);
    sender->setFont(font);
}

void TfrmAbout::lblSiteClick() {
    okonh::platform::ShellOpen(Maker().site);
}

void TfrmAbout::RxLabel1Click() {
    okonh::platform::ShellOpen(Maker().MailUrl());
}

// The picture lies under lblProduct1 and lets the mouse through, so showing it does not make the
// pointer leave the label, which would hide it again at once.
void TfrmAbout::lblProduct1MouseEnter() {
    imgProduct1->show();
}
void TfrmAbout::lblProduct1MouseLeave() {
    imgProduct1->hide();
}
void TfrmAbout::lblProduct1Click() {
    okonh::platform::ShellOpen(Maker().products[0].address);
}

void TfrmAbout::lblProduct2MouseEnter() {
    imgProduct2->show();
}
void TfrmAbout::lblProduct2MouseLeave() {
    imgProduct2->hide();
}
void TfrmAbout::lblProduct2Click() {
    okonh::platform::ShellOpen(Maker().products[1].address);
}

void TfrmAbout::lblProduct3MouseEnter() {
    imgProduct3->show();
}
void TfrmAbout::lblProduct3MouseLeave() {
    imgProduct3->hide();
}
void TfrmAbout::lblProduct3Click() {
    okonh::platform::ShellOpen(Maker().products[2].address);
}
