// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "common/Faults.h"

#include "common/MessageBox.h"

namespace okonh::ui {

QString FaultText(const std::exception& fault) {
    return QString::fromLocal8Bit(fault.what());
}

QString UnknownFaultText() {
    return QStringLiteral("Unknown error");
}

void ShowFault(QWidget* parent, const QString& text) {
    ShowError(parent, text);
}

} // namespace okonh::ui
