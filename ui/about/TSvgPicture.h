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
    QSvgRenderer* m_renderer;
};
