// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "common/TextBridge.h"

#include "okonh/Encoding.h"

#include <algorithm>

namespace okonh::ui {

QString FromCore(std::string_view cp1251) {
    // Codes and lists of codes, most of a search history, are ASCII, the same in both encodings.
    if (std::all_of(cp1251.begin(), cp1251.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(cp1251.data(), static_cast<qsizetype>(cp1251.size()));
    const std::string utf8 = Cp1251ToUtf8(cp1251);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToCore(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return Utf8ToCp1251(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

} // namespace okonh::ui
