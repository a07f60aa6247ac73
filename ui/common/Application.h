// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QString>

namespace okonh::ui {

// The program's title: the caption of its message boxes.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

// Catches a fault raised inside any event handler, shows it in the standard error box and
// lets the program go on.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace okonh::ui
