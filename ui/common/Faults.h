// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <exception>
#include <utility>

class QWidget;

namespace okonh::ui {

// What the standard error box says for a fault.
QString FaultText(const std::exception& fault);
QString UnknownFaultText();
void ShowFault(QWidget* parent, const QString& text);

// Runs the part of a handler that can fail (a search, building the tree, an import). A fault
// it raises is shown in the standard error box over `parent` and the program goes on with the
// next event; the handler learns of it from the result. True when `work` finished.
template <class Work> bool ReportFaults(QWidget* parent, Work&& work) {
    QString text;
    try {
        std::forward<Work>(work)();
        return true;
    } catch (const std::exception& fault) {
        text = FaultText(fault);
    } catch (...) {
        text = UnknownFaultText();
    }
    // Outside the handler, so that a fault while showing it is the application's last catch's.
    ShowFault(parent, text);
    return false;
}

} // namespace okonh::ui
