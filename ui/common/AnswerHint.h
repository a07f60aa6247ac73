// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/CodeAnswer.h"

#include <QString>
#include <cstddef>
#include <vector>

namespace okonh::ui {

// The grey hint of an answer field the search left empty: which keys the tables hold no record
// of, which cannot be OKONH codes, and how incomplete the tables are. Empty when the query held
// no code. `held` is the number of records of that table. Of each kind at most `most` codes are
// named, the others counted.
QString NamesHint(const std::vector<CodeAnswer>& answers, std::size_t held, qsizetype most = 8);
QString EnterprisesHint(const std::vector<CodeAnswer>& answers, std::size_t held,
                        qsizetype most = 8);

// What the 255-character cut left unsearched, when it dropped a digit; else empty. `query` is
// the whole query, before the cut.
QString CutHint(std::string_view query);

// The tree's status line after a double click on a branch with no list of enterprises.
QString NoListStatus(std::string_view code, std::size_t held);

} // namespace okonh::ui
