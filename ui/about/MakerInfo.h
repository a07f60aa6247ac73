// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <array>

namespace okonh::ui {

// The maker's texts and addresses shown in the About window, kept in one resource file.
struct MakerInfo {
    struct Product {
        QStringList lines; // name and description
        QUrl address;
    };

    QStringList credits;
    QStringList legal;
    QString siteCaption;
    QUrl site;
    QString mailCaption;
    QString mailAddress;
    QString mailSubject;
    std::array<Product, 3> products;

    // The message to the support address, its subject percent-encoded as UTF-8 as mail
    // clients expect.
    QUrl MailUrl() const;
    // A badge's tooltip: the product's lines, an empty line, the call to click, the address.
    QString ProductToolTip(std::size_t index) const;
};

// Read once from the compiled-in resource.
const MakerInfo& Maker();

} // namespace okonh::ui
