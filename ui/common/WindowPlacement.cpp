// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "common/WindowPlacement.h"

#include <QEvent>
#include <QMetaObject>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace okonh::ui {
namespace {

void Fit(QWidget* window, QSize outer, QMargins frame) {
    window->resize(outer.width() - frame.left() - frame.right(),
                   outer.height() - frame.top() - frame.bottom());
    if (const QScreen* s = window->screen())
        window->move(s->availableGeometry().center() -
                     QPoint(outer.width() / 2, outer.height() / 2));
}

// On X11 the window manager's frame is known only after the window is mapped and framed, which
// the window learns by the time it is first painted; then it is fitted once more.
class FrameFitter : public QObject {
public:
    FrameFitter(QWidget* window, QSize outer) : QObject(window), m_outer(outer) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Hide) {
            Done(window);
        } else if (event->type() == QEvent::Paint || event->type() == QEvent::Move ||
                   event->type() == QEvent::Resize) {
            const QWindow* handle = window->windowHandle();
            const QMargins frame = handle ? handle->frameMargins() : QMargins();
            if (!frame.isNull()) {
                Done(window);
                // Not from inside a paint.
                const QSize outer = m_outer;
                QMetaObject::invokeMethod(
                    window, [window, outer, frame] { Fit(window, outer, frame); },
                    Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    void Done(QWidget* window) {
        window->removeEventFilter(this);
        deleteLater();
    }

    QSize m_outer;
};

} // namespace

void PlaceAtFirstShow(QWidget* window, QSize outer) {
    const QWindow* handle = window->windowHandle();
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    Fit(window, outer, frame);
    if (frame.isNull())
        new FrameFitter(window, outer);
}

} // namespace okonh::ui
