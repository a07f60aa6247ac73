// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QString>

namespace okonh::ui {

// The program's title: the caption of its message boxes.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

// The last resort: catches a fault that escaped an event handler, shows it in the standard
// error box and lets the program go on. Handlers that can fail catch their own (Faults.h).
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace okonh::ui
