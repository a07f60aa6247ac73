// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "about/MakerInfo.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace okonh::ui {

namespace {

// Reads the maker's texts and addresses from a JSON resource and builds the mail link and product
// tooltips from them. The resource is loaded on the first call for the shared object, and later
// calls return that same object. Reading is lenient: a missing key or a value of another type
// gives an empty text, list or address instead of an error.
QStringList Lines(const QJsonValue& value) {
    QStringList lines;
    for (const QJsonValue& line : value.toArray())
        lines.append(line.toString());
    return lines;
}

MakerInfo Load() {
    QFile file(QStringLiteral(":/about/maker.json"));
    MakerInfo info;
    // A resource that cannot be opened gives an object with all fields empty, and so does
    // malformed JSON, whose root object is empty.
    if (!file.open(QIODevice::ReadOnly))
        return info;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    info.credits = Lines(root.value(QLatin1String("credits")));
    info.legal = Lines(root.value(QLatin1String("legal")));
    const QJsonObject site = root.value(QLatin1String("site")).toObject();
    info.siteCaption = site.value(QLatin1String("caption")).toString();
    info.site = QUrl(site.value(QLatin1String("address")).toString(), QUrl::StrictMode);
    const QJsonObject mail = root.value(QLatin1String("mail")).toObject();
    info.mailCaption = mail.value(QLatin1String("caption")).toString();
    info.mailAddress = mail.value(QLatin1String("address")).toString();
    info.mailSubject = mail.value(QLatin1String("subject")).toString();
    const QJsonArray products = root.value(QLatin1String("products")).toArray();
    // The array's fixed size sets the count: further entries in the JSON are ignored, and missing
    // ones leave their product blank.
    for (std::size_t i = 0; i < info.products.size(); ++i) {
        const QJsonObject product = products.at(static_cast<qsizetype>(i)).toObject();
        info.products[i].lines = Lines(product.value(QLatin1String("lines")));
        info.products[i].address =
            QUrl(product.value(QLatin1String("address")).toString(), QUrl::StrictMode);
    }
    return info;
}

} // namespace

QUrl MakerInfo::MailUrl() const {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(mailAddress);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), mailSubject);
    url.setQuery(query);
    return url;
}

QString MakerInfo::ProductToolTip(std::size_t index) const {
    // The index must be below the size of `products`; at() throws std::out_of_range otherwise.
    const Product& product = products.at(index);
    QStringList lines = product.lines;
    lines << QString() << QStringLiteral("Кликните, чтобы узнать подробную информацию.")
          << product.address.toString();
    return lines.join(QLatin1Char('\n'));
}

const MakerInfo& Maker() {
    // A function-local static is initialized once, even if several threads make the first call
    // together.
    static const MakerInfo info = Load();
    return info;
}

} // namespace okonh::ui
