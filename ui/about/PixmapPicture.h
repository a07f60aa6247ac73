// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

namespace okonh::ui {

// A picture stretched to fill the widget, as the designer's image control shows it. `name` is
// one of the program's pictures (see LoadPicture), rendered at build time at the size the window
// shows it and at twice that for screens of higher density.
class PixmapPicture : public QWidget {
    Q_OBJECT
public:
    explicit PixmapPicture(const QString& name, QWidget* parent = nullptr);

    // False when the picture is missing or cannot be read.
    bool IsValid() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QImage& Loaded(bool dense) const;

    QString m_name;
    // Read when first painted: the window is made at start-up but often never shown.
    mutable QImage m_image[2];
    mutable bool m_loaded[2] = {false, false};
};

} // namespace okonh::ui
