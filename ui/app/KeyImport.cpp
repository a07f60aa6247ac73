// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "app/KeyImport.h"

#include "okonh/KeyReader.h"
#include "okonh/KeyStore.h"
#include "okonh/Messages.h"

#include <QFile>

namespace okonh::ui {
namespace {

// At most this many lines left out in the box; the command line prints them all.
constexpr std::size_t kListedInBox = 15;

// For the library's texts, which are UTF-8. File names go through QFile::encodeName and decodeName
// instead.
QString U(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

} // namespace

// Keeps the given order and any repeats; an empty list gives an empty one.
QStringList KeyFilesAmong(const QStringList& files) {
    QStringList keys;
    for (const QString& file : files)
        if (okonh::LooksLikeKeyFile(QFile::encodeName(file).toStdString()))
            keys << file;
    return keys;
}

// The result starts as a warning with nothing stored, so each early return only has to add its
// report. Success is set at the very end, once the key has been written.
WindowKeyImport ImportKeyInWindow(const QStringList& files) {
    WindowKeyImport result;
    result.warning = true;
    const std::string folder = okonh::UserDataFolder();
    // Declared outside the if so that it lives until the function returns, over both the reading
    // of the files and the WriteKey below.
    okonh::StoreLock lock;
    if (const std::string error = okonh::LockUserTables(folder, lock); !error.empty()) {
        result.report = QStringLiteral("Переходной ключ не загружен: в это же время идёт другая "
                                       "загрузка, или папку данных не удалось открыть.\n\n%1")
                            .arg(U(error));
        return result;
    }
    std::vector<std::string> paths;
    for (const QString& file : files)
        paths.push_back(QFile::encodeName(file).toStdString());
    const okonh::KeyImportRun run =
        okonh::ImportKeyFiles(paths, std::nullopt, {}, okonh::TodayDate());
    // Returns before WriteKey, which is why the text can say that the former key is unchanged.
    if (run.refused) {
        QString text = QStringLiteral("Переходной ключ ОКОНХ → ОКВЭД не загружен:\n");
        for (const auto& f : run.files)
            if (!f.error.empty())
                text += QLatin1Char('\n') + U(f.error);
        text += QStringLiteral("\n\nРедакцию ОКВЭД можно указать, загрузив ключ из командной "
                               "строки: okonh --import-key --edition=2001 ФАЙЛ. Прежний ключ "
                               "остался как был.");
        result.report = text;
        return result;
    }
    QString report = QStringLiteral("Переходной ключ ОКОНХ → ОКВЭД: пар кодов %1, кодов ОКОНХ "
                                    "%2 из 756, наименований ОКВЭД %3; пропущено: %4.\n")
                         .arg(run.key.Pairs().size())
                         .arg(run.key.OkonhCodesCovered())
                         .arg(run.key.Names().size())
                         .arg(run.leftOut.size());
    // Reads each file's edition without testing it, so this has to stay after the return for a
    // refused run. The texts go into one arg call: a file name containing %2 is then not taken for
    // a place marker.
    for (const auto& f : run.files)
        report += QStringLiteral("Прочитан файл %1: %2, редакция %3.\n")
                      .arg(QFile::decodeName(f.path.c_str()),
                           U(f.encoding.empty() ? okonh::Msg(f.format)
                                                : okonh::Msg(f.format) + ", " + f.encoding),
                           U(std::string(okonh::EditionName(*f.edition))));
    if (!run.leftOut.empty()) {
        report += QStringLiteral("\nПропущено:\n");
        for (std::size_t i = 0; i < run.leftOut.size() && i < kListedInBox; ++i) {
            const auto& n = run.leftOut[i];
            // With a line number the entry reads "name:12: message", with zero just "name:
            // message".
            report +=
                QStringLiteral("%1%2: %3\n")
                    .arg(QFile::decodeName(n.file.c_str()),
                         n.line > 0 ? QStringLiteral(":%1").arg(n.line) : QString(), U(n.message));
        }
        // With 20 left out, 15 are listed and this line counts the other 5; with exactly 15 it
        // does not appear.
        if (run.leftOut.size() > kListedInBox)
            report += QStringLiteral("… и ещё %1\n").arg(run.leftOut.size() - kListedInBox);
    }
    // The report is already built, so a failed write still shows what was read, followed by the
    // error.
    if (const std::string error = okonh::WriteKey(folder, run.key); !error.empty()) {
        result.report = report + QStringLiteral("\nКлюч не удалось сохранить: %1\nПрежний ключ "
                                                "остался как был.")
                                     .arg(U(error));
        return result;
    }
    report += QStringLiteral("\nКлюч сохранён в %1 и заменил прежний.")
                  .arg(QString::fromStdString(okonh::KeyStorePath(folder)));
    result.stored = true;
    // A key can be stored and still carry a warning, when some lines were left out.
    result.warning = !run.leftOut.empty();
    result.report = report;
    return result;
}

} // namespace okonh::ui
