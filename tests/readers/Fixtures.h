// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

// Small tables in each format and encoding, made from synthetic records, for the reader's tests
// and benchmark.
#include "okonh/readers/Readers.h"

#include <string>
#include <vector>

namespace okonh::readers::fixtures {

struct Record {
    std::string code;
    std::string name;        // UTF-8
    std::string enterprises; // UTF-8, may be empty
};

// Synthetic codes and names made for the tests.
const std::vector<Record>& Sample();

// `names` synthetic records with distinct codes, the first `lists` of them with a list.
std::vector<Record> Synthetic(std::size_t names, std::size_t lists);

// UTF-8 to the encoding (not Auto).
std::string Encode(const std::string& utf8, TextEncoding encoding);

struct DelimitedStyle {
    char separator = ';';
    bool header = true;
    bool checkDigits = true;
    bool quoteAll = false;
};
std::string MakeDelimited(const std::vector<Record>& records, TextEncoding encoding,
                          DelimitedStyle style = {});

// The published table's layout: code, check digit, name and list in columns, lists wrapped.
std::string MakePublished(const std::vector<Record>& records, TextEncoding encoding);

// `meta`: write the charset into a meta tag.
std::string MakeHtml(const std::vector<Record>& records, TextEncoding encoding, bool meta);

// A dBase III table written with shapelib, its language-driver byte set to `languageDriver`;
// `deleted` records are added and marked deleted.
std::string MakeDbf(const std::vector<Record>& records, TextEncoding encoding,
                    unsigned char languageDriver, const std::vector<Record>& deleted = {});

// The same table with its lists in a memo field, and the memo file: dBase III (.dbt, texts
// ending in 0x1A), dBase IV (.dbt, blocks with their length) or FoxPro (.fpt).
enum class MemoKind { DBase3, DBase4, FoxPro };
struct MemoTable {
    std::string dbf;
    std::string memo;
};
MemoTable MakeDbfWithMemo(const std::vector<Record>& records, TextEncoding encoding,
                          unsigned char languageDriver, MemoKind kind);

} // namespace okonh::readers::fixtures
