// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "about/TShadowLabel.h"

#include <QPainter>

namespace okonh::ui {

TShadowLabel::TShadowLabel(QWidget* parent)
    : THotLabel(parent), m_shadow(palette().color(QPalette::Light)) {}

// Asks for a repaint as well, since nothing else would redraw the text in the new colour.
void TShadowLabel::SetShadowColor(const QColor& color) {
    m_shadow = color;
    update();
}

// One pixel more each way for the shifted copy: a 40 by 13 hint becomes 41 by 14.
QSize TShadowLabel::sizeHint() const {
    return THotLabel::sizeHint() + QSize(1, 1);
}

QSize TShadowLabel::minimumSizeHint() const {
    return THotLabel::minimumSizeHint() + QSize(1, 1);
}

// The base paintEvent is not called, as it would draw the text a third time.
void TShadowLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect area = contentsRect();
    const int flags = static_cast<int>(alignment()) | Qt::TextSingleLine;
    painter.setFont(font());
    painter.setPen(m_shadow);
    painter.drawText(area, flags, text());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(area.translated(1, 1), flags, text());
    PaintFocusFrame(painter);
}

} // namespace okonh::ui
