// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Fixture.h"
#include "RandomTables.h"
#include "ScanAgreement.h"
#include "okonh/Classifier.h"
#include "okonh/CodeAnswer.h"
#include "okonh/CodeIndex.h"
#include "okonh/Record.h"

#include <gtest/gtest.h>

namespace okonh {
namespace {

using test::Cp;
using test::MakeTable;

// What a scan finds for a code: the first record holding it, if that record has the code.
// The record's place in the table, so that the very record is compared, not an equal one.
const char* Scan(const ClassifierTable& table, std::string_view code) {
    // The search matches the code anywhere in a record, so a hit may lie in another record's text.
    // For 2124 it stops at the record of 21241, and the comparison of codes turns that into null.
    const std::size_t i = table.FindFirstContaining(code);
    // The test for npos must stay on the left, so that At is not called with a place that names no
    // record.
    if (i == ClassifierTable::npos || RecordCode(table.At(i)) != code)
        return nullptr;
    return table.At(i).data();
}

// One lookup and its answer. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct IndexCase {
    const char* name;
    const char* key;
    const char* record; // UTF-8, or null for none
};

class code_index : public testing::TestWithParam<IndexCase> {
protected:
    // Made up for the test; 30000 twice, as an unchecked table may hold it.
    const ClassifierTable table = [] {
        // In Windows-1251 П is 0xCF and в is 0xE2, so plain byte order would put "Первая" first.
        // Blind to case, в comes before п, and the record of "вторая" is the one to find.
        ClassifierTable t = MakeTable({{"10000", "первая отрасль"},
                                       {"21241", "подгруппа"},
                                       {"30000", "вторая запись того же кода"},
                                       {"30000", "Первая запись того же кода"}});
        t.Add("55555\t"); // too short for a record: no code
        t.Add("no code here\t");
        return t;
    }();
};

TEST_P(code_index, finds_what_a_scan_finds) {
    const CodeIndex index(table);
    const auto found = index.Find(GetParam().key);
    // Two char pointers are compared by address, so the second record of 30000 would fail here.
    // Null on both sides means that neither lookup found a record.
    EXPECT_EQ(found ? found->data() : nullptr, Scan(table, GetParam().key));
    // Agreement alone would also hold if both lookups were wrong in the same way, so the text is
    // checked against the case as well.
    if (GetParam().record)
        EXPECT_EQ(found.value_or(""), Cp(GetParam().record));
    else
        EXPECT_FALSE(found);
}

INSTANTIATE_TEST_SUITE_P(
    cases, code_index,
    testing::Values(IndexCase{"first_of_the_table", "10000", "10000\tпервая отрасль\t"},
                    IndexCase{"five_significant_digits", "21241", "21241\tподгруппа\t"},
                    // Ordered case-blind, as the table orders its records.
                    IndexCase{"first_of_a_repeated_code_in_table_order", "30000",
                              "30000\tвторая запись того же кода\t"},
                    IndexCase{"code_the_table_lacks", "20000", nullptr},
                    IndexCase{"record_too_short_to_have_a_code", "55555", nullptr},
                    IndexCase{"partial_code", "2124", nullptr},
                    IndexCase{"six_digits", "212410", nullptr},
                    IndexCase{"letters", "1000a", nullptr}, IndexCase{"empty", "", nullptr},
                    IndexCase{"lowest", "00000", nullptr}, IndexCase{"highest", "99999", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

void ExpectSameAnswer(const CodeAnswer& a, const CodeAnswer& b) {
    EXPECT_EQ(a.status, b.status) << a.key;
    EXPECT_EQ(a.name, b.name) << a.key;
    EXPECT_EQ(a.nameKind, b.nameKind) << a.key;
    EXPECT_EQ(a.enterprises, b.enterprises) << a.key;
    EXPECT_EQ(a.enterprisesKind, b.enterprisesKind) << a.key;
    // The loop below indexes both lists by the size of the first, so unequal sizes must stop here.
    // This leaves only the helper; the caller has to look for the failure itself.
    ASSERT_EQ(a.parents.size(), b.parents.size()) << a.key;
    for (std::size_t i = 0; i < a.parents.size(); ++i) {
        EXPECT_EQ(a.parents[i].code, b.parents[i].code) << a.key;
        EXPECT_EQ(a.parents[i].name, b.parents[i].name) << a.key;
    }
}

TEST(code_index_answers, agree_with_the_scan_on_every_key_of_the_compiled_tables) {
    // The tables are declared before the indexes, and so outlive them: an index hands out records
    // that lie in its table.
    ClassifierTable names, enterprises;
    LoadNames(names);
    LoadEnterprises(enterprises);
    const RecordKinds nameKinds = RecordKinds::Of(CompiledNames());
    const RecordKinds enterpriseKinds = RecordKinds::Of(CompiledEnterprises());
    const CodeIndex nameIndex(names), enterpriseIndex(enterprises);
    // The two sets differ only in the index pointers, which this one leaves out, so any difference
    // in the answers comes from the indexes.
    const CodeTables scanned{names, enterprises, nameKinds, enterpriseKinds};
    const CodeTables indexed{names,           enterprises, nameKinds,
                             enterpriseKinds, &nameIndex,  &enterpriseIndex};
    std::size_t found = 0;
    for (int n = 0; n < 100000; ++n) {
        std::string key = std::to_string(n);
        // Numbers below 100000 have one to five digits, so the subtraction cannot wrap. 42 becomes
        // 00042.
        key.insert(0, 5 - key.size(), '0');
        const CodeAnswer a = AnswerCode(key, indexed);
        ExpectSameAnswer(a, AnswerCode(key, scanned));
        found += a.status == CodeStatus::Found;
        // Stops at the first key that disagrees, as one fault could otherwise be reported for
        // thousands of keys.
        if (HasFailure())
            return;
    }
    // Guards against both ways missing the same record: the number of keys found must equal the
    // number of records.
    EXPECT_EQ(found, names.Count());
}

// Made-up tables of every shape the data check accepts, each remade from its seed alone.
void ExpectAgreement(std::uint32_t seed, bool everyKey) {
    SCOPED_TRACE("test::MakeRandomTables(" + std::to_string(seed) + ")");
    const test::RandomTables made = test::MakeRandomTables(seed);
    ASSERT_EQ(test::CheckFaults(made), "");
    const ClassifierTable names = test::TableOf(made.names);
    const ClassifierTable enterprises = test::TableOf(made.enterprises);
    ASSERT_EQ(names.Count(), made.names.size());
    std::vector<std::string> keys = test::KeysNear(names, enterprises);
    // EveryKey is called twice and the iterators must belong to one container, so it has to return
    // a reference to a lasting object.
    if (everyKey)
        keys.insert(keys.end(), test::EveryKey().begin(), test::EveryKey().end());
    // The result is a description of a disagreement and is empty when there is none.
    const std::string disagreement = test::PerCodeDisagreement(
        names, enterprises, test::KindsOf(made.names), test::KindsOf(made.enterprises), keys);
    EXPECT_TRUE(disagreement.empty()) << disagreement;
}

TEST(code_index_answers, agree_with_the_scan_on_every_key_of_random_tables) {
    for (std::uint32_t seed = 1; seed <= 4; ++seed)
        ExpectAgreement(seed, true);
}

TEST(code_index_answers, agree_with_the_scan_about_every_code_of_random_tables) {
    // These seeds follow on from the four above, so no seed is run twice. Without the full range
    // of keys each costs less, which leaves room for 24 of them.
    for (std::uint32_t seed = 5; seed <= 28; ++seed)
        ExpectAgreement(seed, false);
}

} // namespace
} // namespace okonh
