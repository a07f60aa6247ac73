// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "common/Faults.h"

#include "common/MessageBox.h"
#include "okonh/OnDemandModule.h"

namespace okonh::ui {
namespace {

// The import, the search by words and the collation may come from the program's private
// libraries: without one, the user learns what cannot be done and that the rest still works.
QString ModuleFaultText(const okonh::ModuleUnavailable& fault) {
    const QString path = QString::fromLocal8Bit(fault.File().c_str());
    // Section -1 is what follows the last slash: "lib/okonh-find.so" gives "okonh-find.so", and a
    // name without a slash is kept whole.
    const QString file = path.section(QLatin1Char('/'), -1);
    // Stays in place for a library that none of the names below matches.
    QString what = QStringLiteral("Эта часть программы недоступна");
    if (file == QLatin1String("okonh-import.so"))
        what = QStringLiteral("Загрузить классификатор нельзя");
    else if (file == QLatin1String("okonh-find.so"))
        what = QStringLiteral("Искать по словам нельзя");
    else if (file == QLatin1String("okonh-collation.so"))
        what = QStringLiteral("Упорядочить по наименованиям нельзя");
    const QString detail = QString::fromLocal8Bit(fault.Detail().c_str());
    QString why;
    // The detail changes its meaning with the reason: the places searched, the loading error or
    // the function's name. There is no default, so a new Reason needs its own case, or the message
    // has nothing after the colon.
    switch (fault.Why()) {
    case okonh::ModuleUnavailable::Reason::Missing:
        why = QStringLiteral("нет библиотеки программы %1 (искали: %2).").arg(file, detail);
        break;
    case okonh::ModuleUnavailable::Reason::Unloadable:
        why =
            QStringLiteral("библиотеку программы %1 не удалось загрузить (%2).").arg(path, detail);
        break;
    case okonh::ModuleUnavailable::Reason::OtherVersion:
        why = QStringLiteral("библиотека программы %1 осталась от другой её версии.").arg(path);
        break;
    case okonh::ModuleUnavailable::Reason::LacksEntry:
        why = QStringLiteral("в библиотеке программы %1 нет функции %2.").arg(path, detail);
        break;
    }
    // Both markers are filled in one call, so a "%1" inside a path or a detail is not taken for a
    // marker.
    return QStringLiteral("%1: %2\n\nПереустановите программу. Остальное в ней работает как "
                          "прежде.")
        .arg(what, why);
}

} // namespace

// The fault comes by reference and keeps its dynamic type, so the cast can pick out
// ModuleUnavailable. For another type the pointer cast gives null, and what() is shown, read in
// the local 8-bit encoding.
QString FaultText(const std::exception& fault) {
    if (const auto* module = dynamic_cast<const okonh::ModuleUnavailable*>(&fault))
        return ModuleFaultText(*module);
    return QString::fromLocal8Bit(fault.what());
}

// For a thrown object not derived from std::exception, which has no what() to ask.
QString UnknownFaultText() {
    return QStringLiteral("Unknown error");
}

void ShowFault(QWidget* parent, const QString& text) {
    ShowError(parent, text);
}

} // namespace okonh::ui
