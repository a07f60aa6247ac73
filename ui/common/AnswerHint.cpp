// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "common/AnswerHint.h"

#include "okonh/DataReport.h"
#include "okonh/utils.h"

#include <QStringList>
#include <algorithm>

namespace okonh::ui {
namespace {

// Words the Russian hints that explain why codes in a query brought no name or no list of
// enterprises. The two hints over a set of answers sort the codes by status into lists without
// repeats, cut each list to the length the caller allows, and join the sentences that have
// something to say; an empty result means there is nothing to tell. Another hint covers the part
// of a query that was cut off, and a short status line covers a single code. A top-level branch,
// five characters ending in four zeros such as 10000 but not 11000, is worded apart from a real
// gap.
bool IsTopLevel(std::string_view code) {
    return code.size() == 5 && code.substr(1) == "0000";
}

// Keeps the order of first appearance, and makes the count of codes left unshown one of distinct
// codes.
void AddOnce(QStringList& codes, const std::string& code) {
    const QString c = QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size()));
    if (!codes.contains(c))
        codes.append(c);
}

// A long query must not turn the hint into a wall of codes.
QString Listed(const QStringList& codes, qsizetype most) {
    if (codes.size() <= most)
        return codes.join(QStringLiteral(", "));
    // With 12 codes and `most` 10, the first ten are followed by «и ещё 2».
    return codes.first(most).join(QStringLiteral(", ")) +
           QStringLiteral(" и ещё %1").arg(codes.size() - most);
}

// A run of 250 nines is one key: shown by its start.
std::string Shortened(const std::string& key) {
    // Eight characters or fewer stay whole; a longer key becomes nine, so the 250 nines read
    // "999999...".
    return key.size() <= 8 ? key : key.substr(0, 6) + "...";
}

// Keys are shortened before repeats are dropped, so two long keys with the same first six
// characters are shown once.
QString Impossible(const std::vector<CodeAnswer>& answers, qsizetype most) {
    QStringList keys;
    for (const auto& a : answers)
        if (a.status == CodeStatus::Impossible)
            AddOnce(keys, Shortened(a.key));
    return keys.isEmpty()
               ? QString()
               : QStringLiteral("Не может быть кодом ОКОНХ: %1.").arg(Listed(keys, most));
}

// Leaves out empty sentences, which would otherwise add stray spaces.
QString Joined(const QStringList& parts) {
    QStringList kept;
    for (const QString& p : parts)
        if (!p.isEmpty())
            kept.append(p);
    return kept.join(QLatin1Char(' '));
}

} // namespace

// Found codes add nothing here, so a query whose codes all have names gives an empty hint.
QString NamesHint(const std::vector<CodeAnswer>& answers, std::size_t held, qsizetype most) {
    if (answers.empty())
        return {};
    QStringList missing;
    for (const auto& a : answers)
        if (a.status == CodeStatus::Missing)
            AddOnce(missing, a.code);
    const QString none =
        missing.isEmpty()
            ? QString()
            : QStringLiteral("Нет записи в таблицах программы: %1. Таблицы неполны: в них %2 из "
                             "%3 наименований.")
                  .arg(Listed(missing, most))
                  .arg(held)
                  .arg(kPublishedNames);
    return Joined({none, Impossible(answers, most)});
}

QString EnterprisesHint(const std::vector<CodeAnswer>& answers, std::size_t held, qsizetype most) {
    if (answers.empty())
        return {};
    // A found 10000 without a list goes to `topLevel`; a found 11000 without one, or a 10000 that
    // was not found, goes to `missing`. Impossible keys get their own sentence at the end.
    QStringList missing, topLevel;
    for (const auto& a : answers) {
        if (a.status == CodeStatus::Impossible || a.enterprises)
            continue;
        // The classifier lists no enterprises for a top-level branch: that is no gap.
        if (a.status == CodeStatus::Found && IsTopLevel(a.code))
            AddOnce(topLevel, a.code);
        else
            AddOnce(missing, a.code);
    }
    const QString none =
        missing.isEmpty()
            ? QString()
            : QStringLiteral("Нет перечня предприятий в таблицах программы: %1. Таблицы неполны: "
                             "в них %2 из %3 перечней.")
                  .arg(Listed(missing, most))
                  .arg(held)
                  .arg(kPublishedEnterprises);
    const QString top =
        topLevel.isEmpty()
            ? QString()
            : QStringLiteral("Отрасли верхнего уровня перечня предприятий не имеют: %1.")
                  .arg(Listed(topLevel, most));
    return Joined({none, top, Impossible(answers, most)});
}

QString CutHint(std::string_view query) {
    const std::size_t kept = CutQuery(query).size();
    const std::string_view dropped = query.substr(kept);
    // A dropped tail without digits, such as spaces or commas, held no code, so nothing is said
    // about it.
    if (std::none_of(dropped.begin(), dropped.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    // The position is counted from one: with 248 characters kept, the text names the 249th. It is
    // given apart from the limit because a code at the border is dropped whole.
    return QStringLiteral("Символы с %1-го не искались: запрос обрезается до %2 символов, а код "
                          "на границе не ищется.")
        .arg(kept + 1)
        .arg(kMaxQueryLength);
}

// Goes by the shape of the code alone, so it is meant for a code already known to have no list.
QString NoListStatus(std::string_view code, std::size_t held) {
    const QString c = QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size()));
    if (IsTopLevel(code))
        return QStringLiteral("%1: у отрасли верхнего уровня перечня предприятий нет").arg(c);
    // No longer than the panel's own hint, so that a narrowed window still shows it whole.
    return QStringLiteral("%1: нет перечня предприятий (в таблицах %2 из %3)")
        .arg(c)
        .arg(held)
        .arg(kPublishedEnterprises);
}

} // namespace okonh::ui
