// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "mouse/Mouse.h"

#include <QGuiApplication>
#include <utility>

namespace okonh::platform {

namespace {

// Function-local, so the probe is built at first use and may be set from another file's static
// initialisation; it starts empty, meaning the system answers.
LeftButtonProbe& Probe() {
    static LeftButtonProbe probe;
    return probe;
}

} // namespace

bool IsLeftButtonDown() {
    if (Probe())
        return Probe()();
    return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
}

void SetLeftButtonProbe(LeftButtonProbe probe) {
    Probe() = std::move(probe);
}

} // namespace okonh::platform
