// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "about/PixmapPicture.h"

#include "common/Pictures.h"

#include <QPainter>

namespace okonh::ui {

PixmapPicture::PixmapPicture(const QString& name, QWidget* parent)
    : QWidget(parent), m_name(name) {}

const QPixmap& PixmapPicture::Loaded(bool dense) const {
    const int i = dense ? 1 : 0;
    if (!m_loaded[i]) {
        m_loaded[i] = true;
        m_pixmap[i] = LoadPicture(m_name, dense);
    }
    return m_pixmap[i];
}

bool PixmapPicture::IsValid() const {
    return !Loaded(false).isNull() && !Loaded(true).isNull();
}

void PixmapPicture::paintEvent(QPaintEvent* /*event*/) {
    const QPixmap& pixmap = Loaded(devicePixelRatioF() > 1.0);
    if (pixmap.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), pixmap);
}

} // namespace okonh::ui
