// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QLabel>
#include <QWidget>

// The least a Qt Widgets program does to put a window on the screen; built with
// OKONH_FLOOR_LABEL it also shows one line of Cyrillic text, so that it pays for the fonts.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setObjectName(QStringLiteral("floor"));
    window.setWindowTitle(QStringLiteral("floor"));
    window.resize(385, 227);
#ifdef OKONH_FLOOR_LABEL
    (new QLabel(QStringLiteral("Код или список кодов для поиска"), &window))->move(6, 4);
#endif
    window.show();
    return app.exec();
}
