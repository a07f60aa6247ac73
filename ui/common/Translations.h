// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

namespace okonh::ui {

// Qt's own texts (the standard context menus, message-box buttons, the file dialog) in Russian,
// as the rest of the program speaks, whatever the desktop's language. Needs the application
// object, which keeps the translations; false when the system has no Russian catalogue of Qt's.
bool InstallQtTranslations();

} // namespace okonh::ui
