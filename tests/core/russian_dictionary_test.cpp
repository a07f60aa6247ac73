// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Fixture.h"
#include "okonh/RussianDictionary.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace okonh {
namespace {

using test::Cp;
using test::U8;
using V = std::vector<std::string>;

V U8s(const std::vector<std::string>& words) {
    V out;
    for (const std::string& w : words)
        out.push_back(U8(w));
    return out;
}

struct Form {
    const char* name;
    const char* word; // UTF-8, folded
    V lemmas;         // that must be among the lemmas
    V notLemmas;      // that must not
};

class russian_dictionary_lemmas : public testing::TestWithParam<Form> {
protected:
    void SetUp() override {
        if (RussianDictionary::OfThisRun() == nullptr)
            GTEST_SKIP() << "no Russian dictionary: " << RussianDictionary::FaultOfThisRun();
    }
};

TEST_P(russian_dictionary_lemmas, of_a_form) {
    const Form& f = GetParam();
    const V lemmas = U8s(RussianDictionary::OfThisRun()->Lemmas(Cp(f.word)));
    for (const std::string& l : f.lemmas)
        EXPECT_NE(std::find(lemmas.begin(), lemmas.end(), l), lemmas.end())
            << l << " not in " << testing::PrintToString(lemmas);
    for (const std::string& l : f.notLemmas)
        EXPECT_EQ(std::find(lemmas.begin(), lemmas.end(), l), lemmas.end())
            << l << " in " << testing::PrintToString(lemmas);
}

INSTANTIATE_TEST_SUITE_P(
    cases, russian_dictionary_lemmas,
    testing::Values(
        // The dictionary's own stemming.
        Form{"plural", "рынки", V{"рынок"}, V{}},
        Form{"adjective", "колхозные", V{"колхозный"}, V{}},
        Form{"yo_written_as_e", "меда", V{"мед"}, V{}},
        // Entries of their own that the fleeting-vowel rule takes back to their lemma.
        Form{"i_for_short_i", "яиц", V{"яйцо"}, V{}}, Form{"fleeting_o", "окон", V{"окно"}, V{}},
        Form{"fleeting_e_for_soft_sign", "колец", V{"кольцо"}, V{}},
        Form{"fleeting_e_for_soft_sign_in_neuter", "писем", V{"письмо"}, V{}},
        Form{"fleeting_e_feminine", "сосен", V{"сосна"}, V{}},
        // The rule does not take a word that ends alike to another lemma.
        Form{"market_stays", "рынок", V{"рынок"}, V{"рынка"}},
        Form{"forest_stays", "лес", V{"лес"}, V{"леса", "лесо"}},
        Form{"end_stays", "конец", V{"конец"}, V{"конца"}},
        Form{"unknown_word_has_none", "птицевотство", V{}, V{"птицевотство"}}),
    [](const auto& info) { return info.param.name; });

struct Derived {
    const char* name;
    const char* lemma; // UTF-8
    V sources;         // the first sources, in order; none when empty
};

class russian_dictionary_sources : public testing::TestWithParam<Derived> {
protected:
    void SetUp() override {
        if (RussianDictionary::OfThisRun() == nullptr)
            GTEST_SKIP() << "no Russian dictionary: " << RussianDictionary::FaultOfThisRun();
    }
};

TEST_P(russian_dictionary_sources, of_a_lemma) {
    const Derived& d = GetParam();
    V sources = U8s(RussianDictionary::OfThisRun()->Sources(Cp(d.lemma)));
    // A source may have homonyms of its own («село», «сесть»): only the first are checked.
    if (sources.size() > d.sources.size() && !d.sources.empty())
        sources.resize(d.sources.size());
    EXPECT_EQ(sources, d.sources);
}

INSTANTIATE_TEST_SUITE_P(
    cases, russian_dictionary_sources,
    testing::Values(Derived{"ending_changed", "машиностроительный", V{"машиностроение"}},
                    Derived{"consonant_changed", "молочный", V{"молоко"}},
                    Derived{"feminine_noun", "рыбный", V{"рыба"}},
                    Derived{"another_feminine_noun", "колбасный", V{"колбаса"}},
                    Derived{"bare_stem", "лесной", V{"лес"}},
                    Derived{"with_ov", "газовый", V{"газ"}},
                    Derived{"soft_sign_before_bare_stem", "медный", V{"медь"}},
                    Derived{"soft_sign_noun", "обувной", V{"обувь"}},
                    // «яич» is «яиц» with «й» for «и»: both forms of «яйцо».
                    Derived{"consonant_and_vowel_changed", "яичный", V{"яиц", "яйцо"}},
                    Derived{"from_adjective", "промышленность", V{"промышленный"}},
                    Derived{"production_of", "производственный", V{"производство"}},
                    Derived{"soft_sign_dropped", "сельский", V{"село"}},
                    // Words that merely begin alike are made from nothing here.
                    Derived{"newspaper", "газета", V{}}, Derived{"stairs", "лестница", V{}},
                    Derived{"medicine", "медикамент", V{}}, Derived{"honey", "мед", V{}}),
    [](const auto& info) { return info.param.name; });

TEST(russian_dictionary, missing_files_are_refused) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "okonh-dictionary-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    EXPECT_THROW(RussianDictionary(folder.string()), std::runtime_error);
    // A folder named like the file is not read.
    std::filesystem::create_directories(folder / "ru_RU.aff");
    std::ofstream(folder / "ru_RU.dic") << "1\nмолоко\n";
    EXPECT_THROW(RussianDictionary(folder.string()), std::runtime_error);
    std::filesystem::remove_all(folder / "ru_RU.aff");
    // A dictionary in another encoding is refused rather than read wrong.
    std::ofstream(folder / "ru_RU.aff") << "SET KOI8-R\n";
    EXPECT_THROW(RussianDictionary(folder.string()), std::runtime_error);
    std::filesystem::remove_all(folder);
}

TEST(russian_dictionary, folders_follow_dicpath) {
    const char* before = std::getenv("DICPATH");
    const std::string saved = before ? before : "";
    ::setenv("DICPATH", "/a::/b", 1);
    EXPECT_EQ(RussianDictionary::Folders(), (V{"/a", "/b", "/usr/share/hunspell"}));
    ::unsetenv("DICPATH");
    EXPECT_EQ(RussianDictionary::Folders(), (V{"/usr/share/hunspell"}));
    if (before)
        ::setenv("DICPATH", saved.c_str(), 1);
}

} // namespace
} // namespace okonh
