// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "common/Translations.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace okonh::ui {
namespace {

// Qt 6 moved the file dialog's kinds of entry ("Folder", "Drive", "Unknown") into a context of
// their own, which Debian's Russian catalogue does not have yet: it still holds them under the
// file dialog's context, so they are taken from there while the catalogue lacks the new one.
class MovedFileKinds final : public QTranslator {
public:
    MovedFileKinds(const QTranslator* catalogue, QObject* parent)
        : QTranslator(parent), m_catalogue(catalogue) {}

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        if (QByteArrayView(context) != QByteArrayView("QAbstractFileIconProvider"))
            return {};
        const QString own = m_catalogue->translate(context, sourceText, disambiguation, n);
        if (!own.isEmpty())
            return own;
        return m_catalogue->translate("QFileDialog", sourceText, disambiguation, n);
    }

private:
    const QTranslator* m_catalogue;
};

} // namespace

bool InstallQtTranslations() {
    auto* app = QCoreApplication::instance();
    if (app == nullptr)
        return false;
    auto* translator = new QTranslator(app);
    if (!translator->load(QStringLiteral("qtbase_ru"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(new MovedFileKinds(translator, app));
    return true;
}

} // namespace okonh::ui
