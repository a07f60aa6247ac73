// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QWidget>

class QSvgRenderer;

// A vector picture drawn to fill the widget, sharp at any device pixel ratio.
class TSvgPicture : public QWidget {
    Q_OBJECT
public:
    explicit TSvgPicture(const QString& resource, QWidget* parent = nullptr);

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
