// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "common/WindowPlacement.h"

#include <QEvent>
#include <QMetaObject>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <functional>

namespace okonh::ui {
namespace {

QMargins FrameOf(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

// Places a window whose frame is `frame`; the frame may still be unknown (null).
using Placer = std::function<void(QWidget*, QMargins)>;

// On X11 the window manager's frame is known only after the window is mapped and framed, which
// the window learns by the time it is first painted; then it is placed once more.
class FrameFitter : public QObject {
public:
    FrameFitter(QWidget* window, Placer place) : QObject(window), m_place(std::move(place)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Hide) {
            Done(window);
        } else if (event->type() == QEvent::Paint || event->type() == QEvent::Move ||
                   event->type() == QEvent::Resize) {
            const QMargins frame = FrameOf(window);
            if (!frame.isNull()) {
                Done(window);
                // Not from inside a paint.
                Placer place = m_place;
                QMetaObject::invokeMethod(
                    window, [window, place, frame] { place(window, frame); }, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    void Done(QWidget* window) {
        window->removeEventFilter(this);
        deleteLater();
    }

    Placer m_place;
};

void PlaceNowAndWhenFramed(QWidget* window, const Placer& place) {
    const QMargins frame = FrameOf(window);
    place(window, frame);
    if (frame.isNull())
        new FrameFitter(window, place);
}

// The client rectangle is set, not the frame's corner: the frame offset QWidget::move goes by
// lags behind the window manager's framing, and the margins in hand are the ones just learnt.
void CentreFrame(QWidget* window, QSize client, QMargins frame) {
    const QScreen* s = window->screen();
    if (s == nullptr)
        return;
    const QPoint corner = CentredOver(s->availableGeometry(), client.grownBy(frame));
    window->setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), client));
}

} // namespace

QPoint CentredOver(const QRect& area, const QSize& outer) {
    return {area.left() + (area.width() - outer.width()) / 2,
            area.top() + (area.height() - outer.height()) / 2};
}

QRect OuterRect(const QRect& client, const QMargins& frame) {
    return client.marginsAdded(frame);
}

QRect OuterGeometry(const QWidget* window) {
    return OuterRect(window->geometry(), FrameOf(window));
}

void PlaceAtFirstShow(QWidget* window, QSize outer) {
    PlaceNowAndWhenFramed(window, [outer](QWidget* w, QMargins frame) {
        CentreFrame(w, outer.shrunkBy(frame), frame);
    });
}

void CentreAtFirstShow(QWidget* window) {
    PlaceNowAndWhenFramed(window,
                          [](QWidget* w, QMargins frame) { CentreFrame(w, w->size(), frame); });
}

} // namespace okonh::ui
