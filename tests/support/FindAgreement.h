// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

// What `okonh --find` prints for the branches the word search finds, against scans of the
// tables; as in ScanAgreement.h, the first disagreement in words or an empty string.

#include "ScanAgreement.h"
#include "okonh/WordForms.h"
#include "okonh/WordIndex.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace okonh::test {

// Queries of words the tables hold, as typed: single words spread over the tables' distinct
// words, and the first two words of some names. At most `most` of each.
inline std::vector<std::string> QueriesOf(const ClassifierTable& names,
                                          const ClassifierTable& enterprises, WordForms& forms,
                                          std::size_t most) {
    std::vector<std::string> words, pairs;
    std::set<std::string> seen;
    for (const ClassifierTable* table : {&names, &enterprises})
        for (std::size_t i = 0; i < table->Count(); ++i) {
            const std::string_view text = RecordText(table->At(i));
            const std::vector<TextWord> split = forms.Split(text);
            for (const TextWord& w : split)
                if (!w.number && seen.insert(w.folded).second)
                    words.emplace_back(text.substr(w.offset, w.length));
            if (table == &names && split.size() >= 2 && !split[0].number && !split[1].number)
                pairs.emplace_back(text.substr(split[0].offset, split[1].offset + split[1].length -
                                                                    split[0].offset));
        }
    std::vector<std::string> queries;
    for (const std::vector<std::string>* from : {&words, &pairs}) {
        const std::size_t step = std::max<std::size_t>(1, from->size() / most);
        for (std::size_t i = 0; i < from->size(); i += step)
            queries.push_back((*from)[i]);
    }
    return queries;
}

// For each query, each branch found: its name and list are the records a scan finds for its
// code, and the per-code answer --find prints for it through the indexes equals the one by
// scans and shows that name and list. A query of one word finds every branch in whose name or
// list that very word stands.
inline std::string FindDisagreement(const ClassifierTable& names,
                                    const ClassifierTable& enterprises,
                                    const RecordKinds& nameKinds,
                                    const RecordKinds& enterpriseKinds,
                                    const std::vector<std::string>& queries, WordForms& forms) {
    const CodeIndex nameIndex(names), enterpriseIndex(enterprises);
    const CodeTables scanned{names, enterprises, nameKinds, enterpriseKinds};
    const CodeTables indexed{names,           enterprises, nameKinds,
                             enterpriseKinds, &nameIndex,  &enterpriseIndex};
    // The codes in whose texts each folded word stands, by a split of every text.
    std::map<std::string, std::set<std::string>> holding;
    for (const ClassifierTable* table : {&names, &enterprises})
        for (std::size_t i = 0; i < table->Count(); ++i)
            for (const TextWord& w : forms.Split(RecordText(table->At(i))))
                holding[w.folded].insert(std::string(RecordCode(table->At(i))));
    const auto textOf = [](const ClassifierTable& table, const std::string& code) {
        const char* record = ScannedRecord(table, code);
        return record ? std::string(RecordText(table.At(table.FindFirstContaining(code))))
                      : std::string();
    };

    const WordIndex index(names, enterprises);
    for (const std::string& query : queries) {
        const std::string said = "query \"" + Cp1251ToUtf8(query) + "\": ";
        const std::vector<FoundBranch> found = index.Find(query, QueryEnd::Whole);
        std::set<std::string> codes;
        for (const FoundBranch& f : found) {
            const std::string at = said + "branch " + f.code + ": ";
            codes.insert(f.code);
            if (f.name != textOf(names, f.code) || f.list != textOf(enterprises, f.code))
                return at + "the name or list is not what a scan finds";
            const CodeAnswer answer = AnswerCode(f.code, indexed);
            if (const std::string d = AnswerDifference(answer, AnswerCode(f.code, scanned));
                !d.empty())
                return at + d;
            if (answer.name.value_or("") != f.name || answer.enterprises.value_or("") != f.list)
                return at + "the answer printed is not the branch found";
        }
        const std::vector<TextWord> words = forms.Split(query);
        if (words.size() != 1)
            continue;
        for (const std::string& code : holding[words[0].folded])
            if (!codes.count(code))
                return said + "branch " + code + " holds the word but is not found";
    }
    return {};
}

} // namespace okonh::test
