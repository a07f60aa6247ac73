// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "about/THotLabel.h"

#include <QColor>

namespace okonh::ui {

// A hot label whose text stands out of the picture behind it: drawn once in the shadow colour,
// then in its own colour one pixel down and to the right, so the shadow falls to the upper left
// and both stay inside the label.
class TShadowLabel : public THotLabel {
    Q_OBJECT
public:
    explicit TShadowLabel(QWidget* parent = nullptr);

    QColor ShadowColor() const { return m_shadow; }
    void SetShadowColor(const QColor& color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_shadow;
};

} // namespace okonh::ui
