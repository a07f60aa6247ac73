// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// Made-up tables for measuring the command line against its peers (bench/cli_peers.sh): the
// records at a multiple of the published size (ScaledTables.h), written as the store an import
// leaves (checked and sealed), as the TSV that awk and sqlite3 load, and columns of codes.
//
//   okonh_cli_peer_tables --scale N [--list-items N] --store FOLDER --tsv FILE
//                         [--codes COUNT FILE]...
#include "ScaledTables.h"
#include "okonh/ClassifierData.h"

#include <charconv>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

bool Number(const char* text, std::size_t& value) {
    const char* end = text + std::char_traits<char>::length(text);
    const auto [at, fault] = std::from_chars(text, end, value);
    return fault == std::errc() && at == end && value > 0;
}

} // namespace

int main(int argc, char** argv) {
    std::size_t scale = 1, listItems = 24;
    std::string store, tsv;
    std::vector<std::pair<std::size_t, std::string>> columns;
    bool usage = false;
    for (int i = 1; i < argc && !usage; ++i) {
        const std::string arg = argv[i];
        const bool more = i + 1 < argc;
        if (arg == "--scale" && more && Number(argv[i + 1], scale)) {
            ++i;
        } else if (arg == "--list-items" && more && Number(argv[i + 1], listItems)) {
            ++i;
        } else if (arg == "--store" && more) {
            store = argv[++i];
        } else if (arg == "--tsv" && more) {
            tsv = argv[++i];
        } else if (std::size_t count = 0;
                   arg == "--codes" && i + 2 < argc && Number(argv[i + 1], count)) {
            columns.emplace_back(count, argv[i + 2]);
            i += 2;
        } else {
            usage = true;
        }
    }
    if (usage || store.empty() || tsv.empty()) {
        std::cerr << "usage: okonh_cli_peer_tables --scale N [--list-items N] --store FOLDER "
                     "--tsv FILE [--codes COUNT FILE]...\n";
        return 2;
    }

    const okonh::UserTables tables = okonh::bench::ScaledTables(scale, listItems);
    std::map<std::string, const std::string*> lists;
    for (const auto& r : tables.enterprises)
        lists[r.code] = &r.text;
    std::ofstream table(tsv, std::ios::binary);
    std::vector<std::string> codes;
    for (const auto& r : tables.names) {
        const auto list = lists.find(r.code);
        table << r.code << '\t' << r.text << '\t' << (list == lists.end() ? "" : *list->second)
              << '\n';
        codes.push_back(r.code);
    }
    if (!table.flush()) {
        std::cerr << "okonh_cli_peer_tables: cannot write " << tsv << "\n";
        return 1;
    }
    // Stored as an import stores them: checked, then sealed as checked.
    okonh::ClassifierData checked;
    std::string error;
    okonh::StoreFileSystem fs;
    if (!okonh::BuildClassifierData(tables, checked, error) ||
        !(error = okonh::WriteUserTables(store, tables, fs, okonh::CheckedBy())).empty()) {
        std::cerr << "okonh_cli_peer_tables: " << error << "\n";
        return 1;
    }
    for (const auto& [count, file] : columns) {
        std::ofstream out(file, std::ios::binary);
        out << okonh::bench::CodeColumn(codes, count);
        if (!out.flush()) {
            std::cerr << "okonh_cli_peer_tables: cannot write " << file << "\n";
            return 1;
        }
    }
    std::cout << tables.names.size() << " names, " << tables.enterprises.size() << " lists\n";
    return 0;
}
