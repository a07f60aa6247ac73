// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "about/PixmapPicture.h"

#include "common/Pictures.h"

#include <QPainter>

namespace okonh::ui {

// Paints a named picture over the whole widget, loading its normal or dense image on first use and
// keeping it for later paints.
PixmapPicture::PixmapPicture(const QString& name, QWidget* parent)
    : QWidget(parent), m_name(name) {}

const QImage& PixmapPicture::Loaded(bool dense) const {
    const int i = dense ? 1 : 0;
    // The flag is separate from the image so that a failed load is not repeated at each paint.
    if (!m_loaded[i]) {
        m_loaded[i] = true;
        m_image[i] = LoadImage(m_name, dense);
    }
    return m_image[i];
}

bool PixmapPicture::IsValid() const {
    return !Loaded(false).isNull() && !Loaded(true).isNull();
}

void PixmapPicture::paintEvent(QPaintEvent* /*event*/) {
    // Fractional scales such as 1.25 take the dense image too.
    const QImage& image = Loaded(devicePixelRatioF() > 1.0);
    if (image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), image);
}

} // namespace okonh::ui
