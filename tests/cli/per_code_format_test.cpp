// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "PerCodeFormat.h"
#include "RandomTables.h"
#include "ScanAgreement.h"
#include "okonh/CodeIndex.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace okonh::cli {
namespace {

// The first line where two outputs part, with both versions.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream as(a), bs(b);
    std::string la, lb;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(as, la));
        const bool moreB = static_cast<bool>(std::getline(bs, lb));
        if (!moreA && !moreB)
            return {};
        if (moreA != moreB || la != lb)
            return "line " + std::to_string(line) + ": through the index \"" + la +
                   "\", by a scan \"" + lb + "\"";
    }
}

// The writer makes a code's columns once and copies them when the code is asked again, also
// by a shorter key (2124 after 21240). Written so through the indexes, the keys about every
// code of random tables, each asked twice, read as answers made by scans and written afresh.
TEST(per_code_writer, writes_through_the_index_what_a_scan_answers_on_random_tables) {
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("test::MakeRandomTables(" + std::to_string(seed) + ")");
        const test::RandomTables made = test::MakeRandomTables(seed);
        ASSERT_EQ(test::CheckFaults(made), "");
        const ClassifierTable names = test::TableOf(made.names);
        const ClassifierTable enterprises = test::TableOf(made.enterprises);
        const RecordKinds nameKinds = test::KindsOf(made.names);
        const RecordKinds enterpriseKinds = test::KindsOf(made.enterprises);
        const CodeIndex nameIndex(names), enterpriseIndex(enterprises);
        const CodeTables scanned{names, enterprises, nameKinds, enterpriseKinds};
        const CodeTables indexed{names,           enterprises, nameKinds,
                                 enterpriseKinds, &nameIndex,  &enterpriseIndex};
        std::vector<std::string> keys = test::KeysNear(names, enterprises);
        keys.insert(keys.end(), keys.rbegin(), keys.rend());
        for (const PerCodeFormat format : {PerCodeFormat::Tsv, PerCodeFormat::Json}) {
            std::ostringstream viaIndex, viaScan;
            PerCodeWriter cached(viaIndex, format, {names.Count(), enterprises.Count()});
            PerCodeWriter afresh(viaScan, format, {names.Count(), enterprises.Count()});
            cached.Begin();
            afresh.Begin();
            for (std::size_t i = 0; i < keys.size(); ++i) {
                cached.WriteKey(i + 1, keys[i], indexed);
                afresh.Write(i + 1, AnswerCode(keys[i], scanned));
            }
            cached.End();
            afresh.End();
            const std::string difference = FirstDifference(viaIndex.str(), viaScan.str());
            EXPECT_TRUE(difference.empty()) << difference;
        }
    }
}

} // namespace
} // namespace okonh::cli
