/*
 * Reads the picture from its resource as soon as the widget is made, then stretches it over the
 * whole widget at every paint.
 */
#include "about/TSvgPicture.h"

#include <QPainter>
#include <QSvgRenderer>

TSvgPicture::TSvgPicture(const QString& resource, QWidget* parent)
    : QWidget(parent), m_renderer(new QSvgRenderer(resource, this)) {}

bool TSvgPicture::IsValid() const {
    return m_renderer->isValid();
}

void TSvgPicture::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_renderer->render(&painter, QRectF(rect()));
}
