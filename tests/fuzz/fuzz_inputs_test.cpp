// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Checks.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>
#ifdef OKONH_FUZZ_INI
#include "IniChecks.h"
#endif

namespace okonh::fuzz {
namespace {

namespace fs = std::filesystem;

using Check = std::string (*)(std::string_view);

// The name does double duty: it is the folder looked up under corpus and regressions, and the
// first part of each test name. The check returns an empty string when the bytes pass, otherwise
// the text shown in the failure.
struct Target {
    const char* name;
    Check check;
};

const std::vector<Target>& Targets() {
    static const std::vector<Target> targets = {
        {"find_by_codes", CheckFindByCodes},
        {"encoding", CheckEncoding},
        {"data_check", CheckDataFiles},
        {"code_index", CheckCodeIndex},
        {"published_text", CheckPublishedText},
        {"names_list", CheckNamesList},
        {"delimited", CheckDelimited},
        {"dbf", CheckDbf},
        {"html", CheckHtml},
        {"xlsx", CheckXlsx},
        {"ods", CheckOds},
        {"docx", CheckDocx},
        {"rtf", CheckRtf},
        {"xls", CheckXls},
        {"doc", CheckDoc},
        {"pdf", CheckPdf},
        {"user_tables", CheckUserTables},
        {"key_reader", CheckKeyReader},
        {"word_search", CheckWordSearch},
#ifdef OKONH_FUZZ_INI
        {"ini_file", CheckIniFile},
#endif
    };
    return targets;
}

struct Input {
    std::string target;
    Check check;
    fs::path file;
};

void PrintTo(const Input& input, std::ostream* os) {
    *os << input.file;
}

// Seeds live in corpus/<target>/, inputs that once failed in regressions/<target>/.
std::vector<Input> Inputs() {
    std::vector<Input> inputs;
    // The folders are listed when gtest registers the tests at program start, so a new input file
    // becomes a test of its own without a rebuild.
    for (const char* kind : {"corpus", "regressions"}) {
        for (const auto& target : Targets()) {
            const fs::path dir = fs::path(OKONH_FUZZ_INPUTS) / kind / target.name;
            // A missing folder is skipped, so a target needs no regressions folder; a missing
            // corpus is caught by every_target_has_seeds.
            if (!fs::is_directory(dir))
                continue;
            std::vector<fs::path> files;
            for (const auto& entry : fs::directory_iterator(dir))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            // directory_iterator gives no fixed order; sorting keeps the numbering of the
            // parameters the same from run to run.
            std::sort(files.begin(), files.end());
            for (auto& f : files)
                inputs.push_back({target.name, target.check, std::move(f)});
        }
    }
    return inputs;
}

// Gtest accepts only letters, digits and underscores here and needs unique names:
// corpus/dbf/a-1.bin becomes dbf_corpus_a_1_bin, so a_1.bin beside it would clash.
std::string TestName(const testing::TestParamInfo<Input>& info) {
    std::string name = info.param.target + "_" +
                       info.param.file.parent_path().parent_path().filename().string() + "_" +
                       info.param.file.filename().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

class fuzz_input : public testing::TestWithParam<Input> {};

TEST_P(fuzz_input, keeps_every_promise) {
    std::ifstream in(GetParam().file, std::ios::binary);
    ASSERT_TRUE(in) << "cannot read " << GetParam().file;
    // The check gets a view of this string, so it must outlive the call below.
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(GetParam().check(bytes), "") << GetParam().file;
}

INSTANTIATE_TEST_SUITE_P(inputs, fuzz_input, testing::ValuesIn(Inputs()), TestName);

// A target without seeds would otherwise add no tests and go unnoticed. is_directory comes first
// because is_empty throws on a missing path.
TEST(fuzz_inputs, every_target_has_seeds) {
    for (const auto& target : Targets()) {
        const fs::path dir = fs::path(OKONH_FUZZ_INPUTS) / "corpus" / target.name;
        EXPECT_TRUE(fs::is_directory(dir) && !fs::is_empty(dir)) << dir;
    }
}

} // namespace
} // namespace okonh::fuzz
