// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "common/OkvedTips.h"

#include "common/TextBridge.h"
#include "okonh/CodeAnswer.h"
#include "okonh/KeyStore.h"

#include <QStringList>
#include <set>

namespace okonh::ui {
namespace {

// Words the transition key's targets as tooltip text. Both tips go through Targets, which asks the
// store for the key only once there is a store and the code has five characters, and gives an
// empty string when the key is not in use or has no targets. The callers pass that emptiness on.
QString Targets(okonh::KeyStore* key, const std::string& code) {
    if (key == nullptr || code.size() != 5)
        return {};
    const okonh::KeyLoad& load = key->Get();
    if (load.state != okonh::KeyState::InUse)
        return {};
    const auto targets = load.key.TargetsOf(code);
    return targets.empty() ? QString() : FromCore(okonh::TargetsText(targets));
}

} // namespace

QString BranchOkvedTip(okonh::KeyStore* key, const std::string& code) {
    const QString targets = Targets(key, code);
    return targets.isEmpty() ? QString() : QStringLiteral("ОКВЭД: ") + targets;
}

QString SearchOkvedTip(okonh::KeyStore* key, std::string_view query) {
    if (key == nullptr)
        return {};
    QStringList lines;
    std::set<std::string> shown;
    for (const std::string_view k : okonh::QueryKeys(query)) {
        // A key stands for the code its digits begin, zeros appended, as the look-up reads it.
        if (k.size() > 5)
            continue;
        std::string code(k);
        // The length check above keeps 5 - size from wrapping below zero. "212" becomes "21200".
        code.append(5 - code.size(), '0');
        // Different keys can fill up to one code: "21" and "21200" both give 21200, and only the
        // first gets a line.
        if (!shown.insert(code).second)
            continue;
        const QString targets = Targets(key, code);
        if (!targets.isEmpty())
            lines << QString::fromLatin1(code.c_str()) + QStringLiteral(" → ОКВЭД: ") + targets;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace okonh::ui
