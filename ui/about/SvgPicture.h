// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QWidget>

class QSvgRenderer;

namespace okonh::ui {

// A vector picture drawn to fill the widget, sharp at any device pixel ratio.
class SvgPicture : public QWidget {
    Q_OBJECT
public:
    explicit SvgPicture(const QString& resource, QWidget* parent = nullptr);

    // False when the resource is missing or not a picture.
    bool IsValid() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer* Loaded() const;

    QString m_resource;
    QSvgRenderer* m_renderer;
    mutable bool m_loaded = false;
};

} // namespace okonh::ui
