// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// Renders one of the program's SVG pictures at a fixed size: as PNG, the icon for icon themes
// that want fixed sizes; as a pixel file (common/PixelFile.h), the pictures the windows show, so
// that the program neither draws vector graphics nor decodes images at run time.
//   okonh-render-icon IN.svg OUT.png|OUT.pixels SIZE | WIDTHxHEIGHT
#include "common/PixelFile.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
    // Runs during the build, where there may be no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QStringList sides = args.size() == 4 ? args[3].split(QLatin1Char('x')) : QStringList();
    bool widthOk = false;
    bool heightOk = false;
    const int width = sides.size() == 1 || sides.size() == 2 ? sides.first().toInt(&widthOk) : 0;
    const int height = sides.size() == 2 ? sides.last().toInt(&heightOk) : width;
    if (sides.size() == 1)
        heightOk = widthOk;
    if (!widthOk || !heightOk || width < 1 || width > 4096 || height < 1 || height > 4096) {
        std::fprintf(
            stderr,
            "usage: okonh-render-icon IN.svg OUT.png|OUT.pixels SIZE | WIDTHxHEIGHT (1 to 4096)\n");
        return 2;
    }
    QSvgRenderer svg(args[1]);
    if (!svg.isValid()) {
        std::fprintf(stderr, "okonh-render-icon: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    svg.render(&painter);
    painter.end();
    const bool pixels = args[2].endsWith(QLatin1String(".pixels"));
    QFile out(args[2]);
    const bool written = pixels ? out.open(QIODevice::WriteOnly) &&
                                      out.write(okonh::ui::ToPixelFile(image)) > 0 && out.flush()
                                : image.save(args[2], "PNG");
    if (!written) {
        std::fprintf(stderr, "okonh-render-icon: cannot write %s\n", qPrintable(args[2]));
        return 1;
    }
    return 0;
}
