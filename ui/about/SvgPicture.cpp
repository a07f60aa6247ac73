// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "about/SvgPicture.h"

#include <QPainter>
#include <QSvgRenderer>

namespace okonh::ui {

SvgPicture::SvgPicture(const QString& resource, QWidget* parent)
    : QWidget(parent), m_resource(resource), m_renderer(new QSvgRenderer(this)) {}

// Parsed when first needed: the window is built at start-up but often never shown.
QSvgRenderer* SvgPicture::Loaded() const {
    if (!m_loaded) {
        m_loaded = true;
        m_renderer->load(m_resource);
    }
    return m_renderer;
}

bool SvgPicture::IsValid() const {
    return Loaded()->isValid();
}

void SvgPicture::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Loaded()->render(&painter, QRectF(rect()));
}

} // namespace okonh::ui
