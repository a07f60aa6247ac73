// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace okonh::ui {

// The ui's only crossing between Qt's Unicode strings and the core's Windows-1251 text.
// A character with no Windows-1251 form becomes '?' on the way in.
QString FromCore(std::string_view cp1251);
std::string ToCore(const QString& text);

} // namespace okonh::ui
