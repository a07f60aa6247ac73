// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Fixture.h"
#include "TempFolder.h"
#include "okonh/Classifier.h"
#include "okonh/ClassifierData.h"
#include "okonh/Record.h"
#include "okonh/UserTables.h"
#include "okonh/utils.h"

#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace okonh {
namespace {

using test::Cp;
using test::U8;

// `sealed` (as FormatUserTables seals it) with the seal the stores written first carry.
std::string WithFirstSeal(const std::string& sealed) {
    const std::size_t seal = sealed.find("\n# checked by ") + 1;
    const std::size_t magic = sealed.find("okonh-user-tables");
    return sealed.substr(0, seal) +
           FirstSealLine(CheckedBy(), std::string_view(sealed).substr(magic)) +
           sealed.substr(magic);
}

// What the look-up answers for `query` (UTF-8) from the store's text read `pieceBytes` at a
// time, against the whole tables the same text loads into. Empty when they agree.
std::string Disagreement(const std::string& content, const std::string& query, bool keyed,
                         std::size_t pieceBytes = 64 * 1024) {
    const std::string cp = Cp(query);
    const std::vector<std::string> keys = SearchKeys(cp);
    const LookupTables some = LookupTablesFromStore(content, "store", keys, pieceBytes);
    const ClassifierData whole = ClassifierDataFromStore(content, "store");
    std::string out;
    if (some.status.state != whole.status.state || some.status.detail != whole.status.detail)
        out += " status " + some.status.detail + " against " + whole.status.detail;
    if (FindByCodes(cp, some.names) != FindByCodes(cp, whole.names))
        out += " names: " + U8(FindByCodes(cp, some.names)) + " against " +
               U8(FindByCodes(cp, whole.names));
    if (FindByCodes(cp, some.enterprises) != FindByCodes(cp, whole.enterprises))
        out += " lists: " + U8(FindByCodes(cp, some.enterprises)) + " against " +
               U8(FindByCodes(cp, whole.enterprises));
    // Only what answers the keys is read, or else the whole tables.
    const bool few = some.names.Count() <= keys.size() && some.enterprises.Count() <= keys.size();
    if (keyed != few)
        out += keyed ? " more records read than the query needs" : " not the whole tables";
    return out;
}

// Made-up records for these tests, valid as an import leaves them: words, now and then a run of
// up to four digits.
class RandomStore {
public:
    explicit RandomStore(unsigned seed) : m_random(seed) {}

    UserTables Make() {
        UserTables t;
        const std::size_t citations = 1 + Below(3);
        for (std::size_t i = 0; i < citations; ++i)
            t.citations.push_back({"файл " + std::to_string(10000 + Below(90000)) + ".csv",
                                   "2026-01-0" + std::to_string(1 + i)});
        std::set<std::string> codes;
        for (const auto& r : CompiledNames())
            if (Below(3) == 0)
                codes.insert(std::string(RecordCode(r.record)));
        for (std::size_t i = Below(60); i > 0; --i)
            codes.insert(Code());
        std::set<std::string> named(codes);
        for (const auto& r : CompiledNames())
            named.insert(std::string(RecordCode(r.record)));
        for (const auto& code : codes)
            t.names.push_back({code, Text(), Below(citations)});
        for (const auto& code : named)
            if (Below(4) == 0 && code.substr(1) != "0000") // a top-level branch lists none
                t.enterprises.push_back({code, Text() + ", " + Text(), Below(citations)});
        if (Below(2) == 0) {
            t.introduction = {"ВВЕДЕНИЕ " + Code(), Text()};
            t.introductionCitation = Below(citations);
        }
        return t;
    }

    // A query of one to a dozen codes, parents and codes no table holds.
    std::string Query(const std::vector<std::string>& known) {
        std::string query;
        for (std::size_t n = 1 + (Below(4) == 0 ? Below(12) : 0); n > 0; --n) {
            std::string code = Below(5) == 0 ? Code() : known[Below(known.size())];
            if (Below(4) == 0)
                code.resize(1 + Below(4)); // a parent, or a code of fewer digits
            if (Below(10) == 0)
                code += std::to_string(Below(10)); // six digits
            query += (query.empty() ? "" : Below(2) ? " " : ", ") + code;
        }
        return query;
    }

private:
    std::size_t Below(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(m_random);
    }
    // Not of the branch 4, which the classifier lacks.
    std::string Code() {
        const std::string code = std::to_string(10000 + Below(90000));
        return code[0] == '4' ? Code() : code;
    }
    std::string Text() {
        static const char* const words[] = {
            "тестовое", "производство", "ремонт", "ёлочных", "«игрушек»", "и", "прочее", "№"};
        std::string text;
        for (std::size_t n = 1 + Below(5); n > 0; --n) {
            text += text.empty() ? "" : " ";
            // Digits in a text: a part of a code, a whole code, or more.
            if (Below(8) == 0)
                text += Code().substr(0, 1 + Below(4));
            else
                text += words[Below(std::size(words))];
        }
        return text;
    }

    std::mt19937 m_random;
};

TEST(lookup_tables, a_look_up_from_the_store_agrees_with_the_whole_tables_on_random_stores) {
    for (unsigned seed = 1; seed <= 24; ++seed) {
        RandomStore random(seed);
        const UserTables tables = random.Make();
        ClassifierData checked;
        std::string error;
        ASSERT_TRUE(BuildClassifierData(tables, checked, error))
            << "seed " << seed << ": " << error;
        std::vector<std::string> known;
        for (const auto* list : {&tables.names, &tables.enterprises})
            for (const auto& r : *list)
                known.push_back(r.code);
        for (const auto compiled : {CompiledNames(), CompiledEnterprises()})
            for (const auto& r : compiled)
                known.emplace_back(RecordCode(r.record));
        const std::string sealed = FormatUserTables(tables, CheckedBy());
        const std::string content = seed % 2 ? sealed : WithFirstSeal(sealed);
        for (int i = 0; i < 120; ++i) {
            const std::string query = random.Query(known);
            // Read whole, a line at a time, or pieces of a few lines.
            const std::size_t pieces[] = {64 * 1024, 1, 97, 1000};
            const std::string differs = Disagreement(content, query, true, pieces[i % 4]);
            EXPECT_EQ(differs, "") << "seed " << seed << ", query " << query;
            if (!differs.empty())
                break;
        }
    }
}

std::string TablesOf(const ClassifierData& data) {
    std::string out;
    for (const auto* table : {&data.names, &data.enterprises})
        for (std::size_t i = 0; i < table->Count(); ++i)
            out += std::string(table->At(i)) + "\n";
    for (const auto& line : data.introduction)
        out += line + "\n";
    return out;
}

// The whole tables of a sealed store, read from its text a piece at a time, are those of the same
// records checked, however the pieces cut the text; a store changed after sealing is judged as
// when read whole.
TEST(sealed_load, read_in_pieces_gives_the_tables_of_the_records_checked) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        RandomStore random(seed);
        const UserTables tables = random.Make();
        ClassifierData checked;
        std::string error;
        ASSERT_TRUE(BuildClassifierData(tables, checked, error)) << error;
        const std::string sealed = FormatUserTables(tables, CheckedBy());
        std::string changed = sealed;
        changed[changed.size() / 2] = changed[changed.size() / 2] == '1' ? '2' : '1';
        for (const std::size_t piece : {64 * 1024, 1, 97, 1000}) {
            for (const std::string& content : {sealed, WithFirstSeal(sealed)}) {
                const ClassifierData data = ClassifierDataFromStore(content, "store", piece);
                EXPECT_EQ(data.status.state, UserDataState::InUse) << seed << " " << piece;
                EXPECT_EQ(TablesOf(data), TablesOf(checked)) << seed << " " << piece;
                EXPECT_EQ(FormatUserTables(data.User()), FormatUserTables(tables))
                    << seed << " " << piece;
            }
            const ClassifierData a = ClassifierDataFromStore(changed, "store", piece);
            const ClassifierData b = ClassifierDataFromStore(changed, "store", changed.size());
            EXPECT_EQ(a.status.state, b.status.state) << seed << " " << piece;
            EXPECT_EQ(a.status.detail, b.status.detail) << seed << " " << piece;
            EXPECT_EQ(TablesOf(a), TablesOf(b)) << seed << " " << piece;
        }
    }
}

// Synthetic records made for these tests; 21240 and 21241 are compiled in, 19991 and 19992 not.
UserTables Sample() {
    UserTables t;
    t.citations = {{"отчёт 21241.csv", "2026-01-02"}, {"второй.csv", "2026-03-04"}};
    t.names = {{"19991", "тестовая группа, не 2124", 0},
               {"19992", "тестовая группа 2124 и 1", 1},
               {"21241", "тестовое имя птицеводства", 1}};
    t.enterprises = {{"19992", "тестовый перечень 2124", 1}, {"21240", "тестовые птицы", 0}};
    t.introduction = {"ТЕСТОВОЕ ВВЕДЕНИЕ 21242"};
    return t;
}

TEST(lookup_tables, a_look_up_from_the_store_answers_as_the_whole_tables) {
    ClassifierData checked;
    std::string error;
    ASSERT_TRUE(BuildClassifierData(Sample(), checked, error)) << error;
    const std::string sealed = FormatUserTables(Sample(), CheckedBy());
    const struct {
        const char* name;
        const char* query;
    } rows[] = {
        {"an_imported_code", "21241"},
        {"a_compiled_in_code_the_store_lacks", "10000"},
        {"a_compiled_in_list_replaced", "21240"},
        {"a_parent", "212"},
        {"a_code_only_imported", "19992"},
        {"digits_only_in_texts", "2124 1"},
        {"six_digits", "212410"},
        {"a_code_of_the_source_and_the_introduction", "21242"},
        {"a_code_no_table_holds", "99999"},
        {"several_codes_and_a_repeat", "21241, 19992 10000 21241"},
        {"the_first_and_the_last_code", "10000 99000 19991 98000"},
        {"no_digits", "птицы"},
        {"many_codes", "1 2 3 4 5 6 7 8 9 21241 19991 19992 21240 10000"},
    };
    for (const auto& row : rows)
        for (const std::size_t piece : {64 * 1024, 1, 150}) {
            EXPECT_EQ(Disagreement(sealed, row.query, true, piece), "") << row.name << " " << piece;
            EXPECT_EQ(Disagreement(WithFirstSeal(sealed), row.query, true, piece), "")
                << row.name << " " << piece;
        }
}

// A store whose seal does not hold is loaded whole and checked, as a load of the whole tables
// does: the look-up never answers from a store changed or cut after it was sealed.
TEST(lookup_tables, a_store_without_a_holding_seal_is_loaded_whole_and_checked) {
    UserTables plain = Sample();
    plain.names[0].text = "тестовая группа один";
    plain.enterprises[0].text = "тестовый перечень";
    plain.introduction = {"ТЕСТОВОЕ ВВЕДЕНИЕ"};
    const std::string sealed = FormatUserTables(plain, CheckedBy());
    std::string changed = sealed;
    const std::size_t name = changed.find("тестовое имя птицеводства");
    changed.replace(name, std::string("тестовое").size(), "12345"); // the check refuses it
    std::string other = sealed;
    other.replace(other.find("okonh-"), 6, "okonh9");
    const struct {
        const char* name;
        std::string content;
        UserDataState state;
    } rows[] = {
        {"changed_after_sealing", changed, UserDataState::FailsCheck},
        {"cut", sealed.substr(0, sealed.size() - 4), UserDataState::Damaged},
        {"its_closing_count_changed", sealed.substr(0, sealed.size() - 2) + "9\n",
         UserDataState::Damaged},
        {"not_sealed", FormatUserTables(plain), UserDataState::InUse},
        {"sealed_by_another_program", other, UserDataState::InUse},
    };
    for (const auto& row : rows)
        for (const std::size_t piece : {64 * 1024, 1, 150}) {
            const LookupTables tables =
                LookupTablesFromStore(row.content, "store", {"21241"}, piece);
            EXPECT_EQ(tables.status.state, row.state) << row.name << ": " << tables.status.detail;
            EXPECT_EQ(Disagreement(row.content, "21241", false, piece), "") << row.name;
        }
}

// From the file: the same records as the whole load of the same file, read from it a piece at
// a time.
TEST(lookup_tables, a_look_up_from_the_store_file_answers_as_the_whole_load) {
    std::string changed = FormatUserTables(Sample(), CheckedBy());
    changed.replace(changed.find("тестовое имя"), std::string("тестовое").size(), "12345");
    UserTables many = Sample();
    for (int i = 0; i < 3000; ++i) // more than one piece
        many.enterprises.push_back({std::to_string(30000 + i), "тестовый перечень", 0});
    const struct {
        const char* name;
        std::string content;
        UserDataState state;
    } rows[] = {
        {"sealed", FormatUserTables(Sample(), CheckedBy()), UserDataState::InUse},
        {"sealed_the_first_way", WithFirstSeal(FormatUserTables(Sample(), CheckedBy())),
         UserDataState::InUse},
        {"larger_than_a_piece", FormatUserTables(many, CheckedBy()), UserDataState::InUse},
        {"changed_after_sealing", changed, UserDataState::FailsCheck},
    };
    for (const auto& row : rows) {
        test::TempFolder home;
        test::WriteText(UserTablesPath(home.Path()), row.content);
        const LookupTables some = LoadLookupTables(home.Path(), SearchKeys("21241 19992 32999"));
        const ClassifierData whole = LoadClassifierData(home.Path());
        EXPECT_EQ(some.status.state, row.state) << row.name << ": " << some.status.detail;
        EXPECT_EQ(some.status.path, whole.status.path) << row.name;
        EXPECT_EQ(some.status.detail, whole.status.detail) << row.name;
        for (const char* query : {"21241", "19992", "32999", "21241 19992 32999"}) {
            EXPECT_EQ(FindByCodes(query, some.names), FindByCodes(query, whole.names)) << row.name;
            EXPECT_EQ(FindByCodes(query, some.enterprises), FindByCodes(query, whole.enterprises))
                << row.name;
        }
        EXPECT_EQ(some.names.Count() <= 3, row.state == UserDataState::InUse) << row.name;
    }
}

} // namespace
} // namespace okonh
