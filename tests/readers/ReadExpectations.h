// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// What the readers' tests expect of a read: its records, or a refusal that says why.
#pragma once

#include "Fixtures.h"
#include "okonh/Encoding.h"
#include "okonh/readers/Readers.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace okonh::readers::test {

inline std::string AllProblems(const ReadResult& result) {
    std::string all;
    for (const auto& p : result.problems)
        all += std::to_string(p.line) + ": " + p.message + "\n";
    return all;
}

inline void ExpectRecords(const ReadResult& result, const std::vector<fixtures::Record>& expected) {
    ASSERT_EQ(result.records.size(), expected.size()) << AllProblems(result);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(result.records[i].code, expected[i].code);
        EXPECT_EQ(Cp1251ToUtf8(result.records[i].name), expected[i].name);
        EXPECT_EQ(Cp1251ToUtf8(result.records[i].enterprises), expected[i].enterprises);
    }
}

// Bytes that must be refused, and what the refusal must say.
struct Refused {
    const char* name;
    std::string bytes;
    const char* says;
};

inline void ExpectRefused(const std::vector<Refused>& cases, const ReadOptions& options = {}) {
    for (const Refused& c : cases) {
        try {
            const auto result = ReadClassifier(c.bytes, options);
            ADD_FAILURE() << c.name << ": read as " << FormatName(result.format) << ", "
                          << result.records.size() << " record(s)\n"
                          << AllProblems(result);
        } catch (const ReadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
}

} // namespace okonh::readers::test
