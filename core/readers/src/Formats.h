// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "Text.h"
#include "okonh/readers/Readers.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace okonh::readers::detail {

// The file's bytes as the caller holds them, when a reader may let them go once it has taken what
// it needs from them (null: the caller keeps them): a file of megabytes is then not held beside
// what is read from it.
struct Owned {
    std::string* bytes = nullptr;
    MemoFile* memo = nullptr;
    void Release() const;
};

// A dBase III/IV table: version byte, header and record sizes that agree with the field list.
bool LooksLikeDbf(std::string_view bytes);
// An HTML page holding a table.
bool LooksLikeHtml(std::string_view bytes);
// Rows of fields split at TAB, ';' or ',' with one column of codes; gives the separator.
bool LooksDelimited(const std::vector<TextLine>& lines, const ReadOptions& options,
                    char& separator);

// Lines of a text, read as CSV/TSV or as a published text; gives which.
Format ReadLines(std::vector<TextLine> lines, const ReadOptions& options, ReadResult& result);

void ReadDelimited(std::vector<TextLine> lines, char separator, const ReadOptions& options,
                   ReadResult& result);
// `memo`: the table's memo file, null when none was looked for.
void ReadDbf(std::string_view bytes, const MemoFile* memo, const ReadOptions& options,
             ReadResult& result, Owned owned = {});
// The memo file beside the table at `path` when the table has memo fields: found, or with the
// names looked for. Throws ReadError when one is there but cannot be read.
std::optional<MemoFile> FindMemoFile(const std::string& path, std::string_view bytes);
void ReadHtml(std::string_view bytes, const ReadOptions& options, ReadResult& result,
              Owned owned = {});

} // namespace okonh::readers::detail
