#include "common/WindowPlacement.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace okonh::ui {

void PlaceAtFirstShow(QWidget* window, QSize outer) {
    if (const QWindow* handle = window->windowHandle()) {
        const QMargins frame = handle->frameMargins();
        window->resize(outer.width() - frame.left() - frame.right(),
                       outer.height() - frame.top() - frame.bottom());
    }
    if (const QScreen* s = window->screen())
        window->move(s->availableGeometry().center() - QPoint(outer.width() / 2, outer.height() / 2));
}

} // namespace okonh::ui
