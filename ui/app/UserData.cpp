// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "app/UserData.h"

#include "common/Application.h"
#include "common/MessageBox.h"
#include "okonh/UserImport.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <functional>

namespace okonh::ui {
namespace {

// At most this many lines of each list in the box; the command line prints them all.
constexpr std::size_t kListedInBox = 15;

// The views handed in need not end in a zero byte, so the length goes along with the pointer.
QString U(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// «CSV/TSV, KOI8-R»; a form that keeps its text in Unicode itself names no encoding: «XLSX».
QString FormRead(const std::string& format, const std::string& encoding) {
    return encoding.empty() ? U(Msg(format)) : U(Msg(format) + ", " + encoding);
}

// Runs `action` once, at the first `type` event of `watched`, after the event itself.
class OnFirstEvent : public QObject {
public:
    // The filter is a child of `watched`: if that object is destroyed before the event comes, the
    // filter goes with it and the action is never run.
    OnFirstEvent(QObject* watched, QEvent::Type type, std::function<void()> action)
        : QObject(watched), m_type(type), m_action(std::move(action)) {
        watched->installEventFilter(this);
    }

protected:
    // Only observes: the queued action runs in a later turn of the event loop, so `watched` has
    // finished handling its event by then.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Spontaneous events come from the window system, as when a window is minimised or
        // restored; only a show or hide made by the program itself counts.
        if (event->type() == m_type && !event->spontaneous()) {
            // Taken off at once, because deleteLater() leaves this object alive for a while and a
            // second event in that time would queue the action again.
            watched->removeEventFilter(this);
            // The lambda holds its own copy of the action, so it does not depend on this object
            // still being there. With `watched` as the context, the call is dropped if `watched`
            // is destroyed first.
            QMetaObject::invokeMethod(
                watched, [action = m_action] { action(); }, Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_action;
};

// Calls itself again after each modal window that stands in the way, since another may have opened
// by the time the first has gone. The QPointer turns null when the window is destroyed during the
// wait, and then nothing is shown.
void ShowWhenFree(QPointer<QWidget> window, QString text) {
    if (window == nullptr)
        return;
    // The About window shown at start-up is modal: the message waits until it has gone.
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != window) {
        new OnFirstEvent(modal, QEvent::Hide, [window, text] { ShowWhenFree(window, text); });
        return;
    }
    ShowMessage(window, ApplicationTitle(), text);
}

} // namespace

// Program::UseStoredTables shows the text only when it is not empty, so a state that needs no
// warning must return an empty string: no store at all is as ordinary as one in use.
QString UntrustedTablesMessage(const UserDataStatus& status) {
    QString why;
    switch (status.state) {
    case UserDataState::Absent:
    case UserDataState::InUse:
        return {};
    case UserDataState::Unreadable:
        why = QStringLiteral("его не удалось прочитать");
        break;
    case UserDataState::Damaged:
        why = QStringLiteral("файл повреждён");
        break;
    case UserDataState::FailsCheck:
        why = QStringLiteral("его таблицы не прошли проверку");
        break;
    }
    // One arg() call with all three strings replaces the markers in a single pass, so a "%1"
    // inside the path or the detail is left as it stands.
    return QStringLiteral("Загруженный ранее классификатор не используется: %1.\n"
                          "Файл: %2\n(%3)\n\n"
                          "Программа работает со встроенными таблицами. Чтобы снова "
                          "пользоваться своим классификатором, загрузите его заново "
                          "кнопкой «Загрузить классификатор…» в окне «Информация об ОКОНХ».")
        .arg(why, QString::fromStdString(status.path), U(status.detail));
}

// Every early return leaves `applied` false and `data` empty, and Program::Import then keeps the
// tables in use. Only the last return, after a stored import, sets both.
WindowImport ImportInWindow(const QStringList& files) {
    WindowImport result;
    ImportRequest request;
    request.folder = UserDataFolder();
    // File names travel as bytes in the system's file name encoding; QFile::decodeName turns them
    // back when the report names a file.
    for (const QString& file : files)
        request.files.push_back(QFile::encodeName(file).toStdString());
    request.date = TodayDate();
    // The window offers no other way out of a store it cannot use.
    request.damaged = DamagedStore::Replace;
    // Not const, because the new tables are moved out of it at the end. `run` and the lists under
    // it are references into `done`, so it has to live until the report is finished.
    ImportResult done = RunImport(request);
    const ImportRun& run = done.run;
    // Builds the whole text of a refusal: the reason, one detail to a line, then the assurance
    // that the tables are unchanged. It sets nothing but the report.
    const auto refusal = [&](const QString& why, const std::vector<std::string>& details) {
        QString text = QStringLiteral("Классификатор не загружен: %1\n").arg(why);
        for (const auto& d : details)
            text += QLatin1Char('\n') + U(d);
        text += QStringLiteral("\n\nТаблицы остались прежними.");
        result.report = text;
    };
    switch (done.status) {
    case ImportStatus::Busy:
        result.report = QStringLiteral("Классификатор не загружен: в это же время идёт другая "
                                       "загрузка классификатора, или папку данных не удалось "
                                       "открыть.\n\n%1\n\nТаблицы остались прежними. "
                                       "Попробуйте ещё раз, когда другая загрузка закончится.")
                            .arg(U(done.error));
        return result;
    case ImportStatus::StoreUnusable: // not asked for: the window replaces such a store
    case ImportStatus::Unreadable: {
        std::vector<std::string> errors;
        for (const auto& f : run.files)
            if (!f.error.empty())
                errors.push_back(f.error);
        refusal(QStringLiteral("файл не удалось прочитать."), errors);
        // The reader names the command line's options (the encoding, the columns), which
        // the window does not offer.
        for (const auto& f : run.files) {
            // Skips as many characters as the path has, so that an error opening with the path is
            // not matched by the file's own name: "a--b.csv" would otherwise look like an option.
            // The min() keeps substr from throwing when the error is shorter than the path, or
            // empty.
            const std::string why = f.error.substr(std::min(f.path.size(), f.error.size()));
            if (why.find("option") != std::string::npos || why.find("--") != std::string::npos) {
                result.report += QStringLiteral(
                    "\n\nКодировку, формат и столбцы таблицы можно указать, загрузив файл "
                    "из командной строки, например: okonh --import --encoding=cp866 ФАЙЛ "
                    "(все параметры: okonh --help).");
                // One hint is enough, however many files failed for such a reason.
                break;
            }
        }
        return result;
    }
    case ImportStatus::FailsCheck:
        // The check's own errors say the most; when there are none, the general error stands in as
        // the single detail.
        refusal(QStringLiteral("таблицы не прошли проверку."),
                run.outcome.errors.empty() ? std::vector<std::string>{done.error}
                                           : run.outcome.errors);
        return result;
    case ImportStatus::NotStored:
        refusal(QStringLiteral("его не удалось сохранить."), {done.error});
        return result;
    // These three share the counts and lists below; NothingTaken leaves just before the part that
    // speaks of a stored classifier.
    case ImportStatus::NothingTaken:
    case ImportStatus::Stored:
    case ImportStatus::Partial:
        break;
    }
    const ImportOutcome& o = run.outcome;

    // The count comes first, so that lines left out are not read past.
    QString report = U(ImportCountLineRu(done.counts)) + QStringLiteral("\n\n");
    // Set before the ways part, so that it holds for a stored import and for one that took
    // nothing.
    result.warning = done.counts.leftOut > 0 || done.counts.inPart > 0 ||
                     done.status == ImportStatus::NothingTaken;
    for (const auto& f : run.files)
        report += QStringLiteral("Прочитан файл %1: %2, записей: %3.\n")
                      .arg(QFile::decodeName(f.path.c_str()), FormRead(f.format, f.encoding))
                      .arg(f.records);
    // An empty `before` means the code had no such text yet. Three changes, one of them with an
    // empty `before`, give added 1 and replaced 2. All changes are counted here, as the lists made
    // below stop at kListedInBox.
    std::size_t replaced = 0, added = 0;
    for (const auto& c : o.changes)
        ++(c.before.empty() ? added : replaced);
    report += QStringLiteral("Взято группировок: %1 (из них уже совпадали с прежними и оставлены "
                             "как были: %2); заменено текстов: %3, добавлено: %4; "
                             "пропущено: %5.\n")
                  .arg(o.taken)
                  .arg(o.unchanged)
                  .arg(replaced)
                  .arg(added)
                  .arg(done.counts.leftOut);
    // Only the lines the box shows are made: an import of thousands of records would otherwise
    // hold each text once more, in UTF-16, for a box that shows fifteen.
    const auto list = [&report](const QString& heading, const std::vector<QString>& lines,
                                std::size_t total) {
        // `total` is the full count while `lines` is already capped by the caller: with 20
        // replaced texts, 15 lines are followed by «… и ещё 5». An empty list gets no heading.
        if (total == 0)
            return;
        report += QLatin1Char('\n') + heading + QLatin1Char('\n');
        for (const auto& line : lines)
            report += line + QLatin1Char('\n');
        if (total > kListedInBox)
            report += QStringLiteral("… и ещё %1\n").arg(total - kListedInBox);
    };
    std::vector<QString> replacedLines, addedLines, left;
    for (const auto& c : o.changes) {
        auto& lines = c.before.empty() ? addedLines : replacedLines;
        // Goes on rather than stops: the other list may still have room, as when an added text
        // follows fifteen replaced ones.
        if (lines.size() == kListedInBox)
            continue;
        const QString what =
            c.enterprises ? QStringLiteral("предприятия") : QStringLiteral("наименование");
        if (c.before.empty())
            lines.push_back(QStringLiteral("%1 (%2): %3").arg(U(c.code), what, U(c.after)));
        else
            lines.push_back(
                QStringLiteral("%1 (%2): %3 → %4").arg(U(c.code), what, U(c.before), U(c.after)));
    }
    std::vector<QString> passedOver;
    for (const auto& n : run.passedOver) {
        // A single list is filled here, so the loop can end once it is full.
        if (passedOver.size() == kListedInBox)
            break;
        passedOver.push_back(
            QStringLiteral("%1:%2: %3")
                .arg(QFile::decodeName(n.file.c_str()), QString::number(n.line), U(n.message)));
    }
    for (const auto& n : o.leftOut) {
        if (left.size() == kListedInBox)
            break;
        // A note without a line number names the file alone: "a.csv: …" instead of "a.csv:12: …".
        left.push_back(QStringLiteral("%1%2: %3")
                           .arg(QFile::decodeName(n.file.c_str()),
                                n.line > 0 ? QStringLiteral(":%1").arg(n.line) : QString(),
                                U(n.message)));
    }
    // Headed as the counts above name them.
    list(QStringLiteral("Заменено:"), replacedLines, replaced);
    list(QStringLiteral("Добавлено:"), addedLines, added);
    list(QStringLiteral("Пропущено:"), left, o.leftOut.size());
    list(QStringLiteral("Оставлено без внимания, это не записи:"), passedOver,
         run.passedOver.size());
    // The window reads a published text's last record as possibly cut, as the command line does
    // by default; only the command line can be told otherwise.
    for (const auto& n : o.leftOut)
        if (n.message.find("--ends-whole") != std::string::npos) {
            report += QStringLiteral("\nЕсли текст кончается целой записью, её можно загрузить "
                                     "из командной строки: okonh --import --ends-whole ФАЙЛ\n");
            break;
        }
    // Like the search before it, this goes through all the notes and not just the fifteen listed,
    // so the advice appears even when the note that calls for it is not shown. The break keeps it
    // to one mention.
    for (const auto& n : o.leftOut)
        if (n.message.find("--layout=names") != std::string::npos) {
            report += QStringLiteral("\nЕсли в каждой строке только код и наименование, файл можно "
                                     "загрузить из командной строки: okonh --import "
                                     "--layout=names ФАЙЛ\n");
            break;
        }

    // `applied` stays false here, and the warning was already set above.
    if (done.status == ImportStatus::NothingTaken) {
        result.report =
            report + QStringLiteral("\nНи одной записи не взято; таблицы остались прежними.");
        return result;
    }
    if (done.replacedUnusable)
        report += QStringLiteral("\nПрежний загруженный классификатор был повреждён и заменён.");
    report += QStringLiteral("\nКлассификатор сохранён в %1 и уже используется.")
                  .arg(QString::fromStdString(UserTablesPath(request.folder)));
    // Tells Program::Import to put `data` into use in the windows.
    result.applied = true;
    // Moved, not copied, to avoid holding the tables twice; `done.after` must not be read after
    // this.
    result.data = std::move(done.after);
    result.report = report;
    return result;
}

// `window` must not be null. Even for a visible window the message is queued, so the caller
// finishes first: Program::UseStoredTables calls this before it has dealt with the tables it
// loaded. For a hidden window it waits for the first show made by the program.
void ShowWhenShown(QWidget* window, const QString& text) {
    QPointer<QWidget> target(window);
    if (window->isVisible())
        QMetaObject::invokeMethod(
            window, [target, text] { ShowWhenFree(target, text); }, Qt::QueuedConnection);
    else
        new OnFirstEvent(window, QEvent::Show, [target, text] { ShowWhenFree(target, text); });
}

} // namespace okonh::ui
