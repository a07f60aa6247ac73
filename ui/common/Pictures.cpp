#include "common/Pictures.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace okonh::ui {

QIcon SvgIcon(const QString& name, int size) {
    QSvgRenderer renderer(QStringLiteral(":/pictures/") + name);
    QIcon icon;
    if (!renderer.isValid())
        return icon;
    for (const int scale : {1, 2}) {
        QPixmap pixmap(size * scale, size * scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap, QIcon::Normal);
        // The style would otherwise tint a selected item's picture.
        icon.addPixmap(pixmap, QIcon::Selected);
    }
    return icon;
}

} // namespace okonh::ui
