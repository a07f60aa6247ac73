// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "common/Application.h"

#include "common/Faults.h"

#include <exception>

namespace okonh::ui {
namespace {

// Turns an exception that reaches notify into an error box, so the event loop can go on, and keeps
// the title such boxes carry in a function-local static, built at first use and empty until
// SetApplicationTitle runs.
QString& Title() {
    static QString title;
    return title;
}

} // namespace

QString ApplicationTitle() {
    return Title();
}
void SetApplicationTitle(const QString& title) {
    Title() = title;
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& fault) {
        ShowFault(nullptr, FaultText(fault));
    } catch (...) {
        ShowFault(nullptr, UnknownFaultText());
    }
    // Reached only after a fault: the event counts as not handled.
    return false;
}

} // namespace okonh::ui
