// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/DataSource.h"

namespace okonh {

// Maps each data source to its word and back. Parsing compares against the same names, exactly and
// with case, so the two directions cannot drift apart; a new source must be added to both the
// switch and the list.
std::string_view DataSourceName(DataSource source) {
    switch (source) {
    case DataSource::Spec:
        return "spec";
    case DataSource::Published:
        return "published";
    case DataSource::Recalled:
        return "recalled";
    }
    return "?";
}

std::optional<DataSource> ParseDataSource(std::string_view word) {
    for (auto s : {DataSource::Spec, DataSource::Published, DataSource::Recalled})
        if (DataSourceName(s) == word)
            return s;
    return std::nullopt;
}

} // namespace okonh
