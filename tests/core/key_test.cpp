// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// Every pair and OKVED name here is made up for the test; none is taken from the real key.
#include "Fixture.h"
#include "TempFolder.h"
#include "okonh/KeyReader.h"
#include "okonh/KeyStore.h"

#include <gtest/gtest.h>

namespace okonh {
namespace {

using test::Cp;
using test::TempFolder;
using test::U8;
using test::WriteText;

// Checks the OKONH to OKVED key from single codes up to the stored file. The first two tests feed
// text straight to the parsers for codes and editions. The rest share the small table built by
// Sample(): it is queried in memory, turned into text by FormatKey and read back by ParseKey, then
// written, loaded and forgotten in a temporary folder. No test depends on another having run.
TEST(normal_okved, writes_every_accepted_shape_dotted_and_refuses_the_rest) {
    // Undotted digits are split in twos from the left, so 012411 gives 01.24.11 and 012 gives
    // 01.2. The first group needs both digits, which is why 1.24 is refused, and a one-digit group
    // may only be followed by nothing or, as in 01.24., by one closing point. Spaces are dropped,
    // but an empty group inside, as in 01..24, is refused.
    const struct {
        const char* written;
        const char* dotted; // empty: refused
    } rows[] = {
        {"01.24", "01.24"},
        {"0124", "01.24"},
        {"01.24.1", "01.24.1"},
        {"01241", "01.24.1"},
        {"01.2", "01.2"},
        {"012", "01.2"},
        {"01", "01"},
        {" 01. 24 ", "01.24"},
        {"01 .24", "01.24"},
        {"01.24.", "01.24"},
        {"01.24.11", "01.24.11"},
        {"012411", "01.24.11"},
        {"1.24", ""},
        {"01.2.4", ""},
        {"01.245", ""},
        {"0124111", ""},
        {"01.24.111", ""},
        {"1", ""},
        {"01.24.1.1", ""},
        {"01..24", ""},
        {"01.2a", ""},
        {"", ""},
        {".", ""},
        {"..01", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(NormalOkved(row.written), row.dotted) << "\"" << row.written << "\"";
}

TEST(okved_edition, is_named_by_option_values_and_recognised_in_headings) {
    const struct {
        const char* text;
        // Compared as a whole vector, so the order counts too: the heading naming two editions
        // must give 2001 before 2014. An empty list means that no edition is recognised, as when a
        // fifth digit follows the year.
        std::vector<OkvedEdition> named;
    } headings[] = {
        {"Переходной ключ ОКОНХ - ОКВЭД (ОК 029-2001)", {OkvedEdition::Ok029_2001}},
        {"ок 029 – 2007", {OkvedEdition::Ok029_2007}},
        {"Коды по ОКВЭД 2", {OkvedEdition::Ok029_2014}},
        {"ОКВЭД 1.1", {OkvedEdition::Ok029_2007}},
        {"ОК 029-2014 (КДЕС Ред. 2)", {OkvedEdition::Ok029_2014}},
        {"ОК 029-2001 и ОКВЭД 2", {OkvedEdition::Ok029_2001, OkvedEdition::Ok029_2014}},
        {"Код ОКВЭД", {}},
        {"ОКВЭД 2001", {}},
        {"ОК 029-20011", {}},
    };
    for (const auto& h : headings)
        EXPECT_EQ(EditionsNamedIn(Cp(h.text)), h.named) << h.text;
    const struct {
        const char* value;
        bool known;
        // Compared only where known is true; in the refused rows it merely fills the field.
        OkvedEdition edition;
    } options[] = {
        {"2001", true, OkvedEdition::Ok029_2001},
        {"ОК 029-2007", true, OkvedEdition::Ok029_2007},
        {"ok029-2014", true, OkvedEdition::Ok029_2014},
        {"2", true, OkvedEdition::Ok029_2014},
        {"1.1", true, OkvedEdition::Ok029_2007},
        {"оквэд 2", true, OkvedEdition::Ok029_2014},
        {"2015", false, OkvedEdition::Ok029_2001},
        {"", false, OkvedEdition::Ok029_2001},
    };
    // Option values go to ParseEdition as written here, whereas the headings above pass through Cp
    // first.
    for (const auto& o : options) {
        OkvedEdition e = OkvedEdition::Ok029_2001;
        EXPECT_EQ(ParseEdition(o.value, e), o.known) << o.value;
        if (o.known) {
            EXPECT_EQ(e, o.edition) << o.value;
        }
    }
}

// Five pairs go in, out of order and with 21241 to 01.24 given twice, so four remain. 01.25 has no
// name on purpose, and each trailing 0 is the index of the single citation.
KeyTable Sample() {
    return KeyTable({{"ключ.csv", "2026-02-03"}},
                    {{"21241", "01.25", OkvedEdition::Ok029_2001, 0},
                     {"21241", "01.24", OkvedEdition::Ok029_2001, 0},
                     {"11100", "01.24", OkvedEdition::Ok029_2001, 0},
                     {"21241", "01.24", OkvedEdition::Ok029_2001, 0},
                     {"21241", "01.47", OkvedEdition::Ok029_2014, 0}},
                    {{OkvedEdition::Ok029_2001, "01.24", Cp("пробное имя один"), 0},
                     {OkvedEdition::Ok029_2014, "01.47", Cp("пробное имя два"), 0}});
}

TEST(key_table, answers_both_ways_with_the_edition_of_each_code) {
    const KeyTable key = Sample();
    const auto targets = key.TargetsOf("21241");
    // Has to be an ASSERT, since the lines below index up to targets[2]. Sample() gives 21241 four
    // times, less one repeat.
    ASSERT_EQ(targets.size(), 3u) << "the repeated pair is held once";
    // Targets come sorted, not in the order given: Sample() lists 01.25 before 01.24, and the 2014
    // code follows both 2001 codes.
    EXPECT_EQ(targets[0].okved, "01.24");
    EXPECT_EQ(U8(targets[0].name.value_or("")), "пробное имя один");
    EXPECT_EQ(targets[1].okved, "01.25");
    EXPECT_FALSE(targets[1].name) << "no name held for 01.25";
    EXPECT_EQ(targets[2].edition, OkvedEdition::Ok029_2014);
    EXPECT_TRUE(key.TargetsOf("21240").empty());
    EXPECT_EQ(key.SourcesOf("01.24"), (std::vector<std::string>{"11100", "21241"}));
    EXPECT_TRUE(key.SourcesOf("01.26").empty());
    EXPECT_EQ(key.OkonhCodesCovered(), 2u);
    EXPECT_EQ(key.Editions(),
              (std::vector<OkvedEdition>{OkvedEdition::Ok029_2001, OkvedEdition::Ok029_2014}));
}

TEST(key_store, round_trips_and_refuses_every_cut_and_damage) {
    const KeyTable key = Sample();
    const std::string text = FormatKey(key);
    KeyTable back;
    std::string error;
    ASSERT_TRUE(ParseKey(text, back, error)) << error;
    EXPECT_EQ(FormatKey(back), text);
    // Starts at the empty text and ends one byte short of the whole, so even the loss of the last
    // byte must be noticed.
    for (std::size_t cut = 0; cut < text.size(); ++cut)
        EXPECT_FALSE(ParseKey(text.substr(0, cut), back, error)) << cut;
    const struct {
        const char* name;
        const char* from;
        const char* to;
    } damages[] = {
        {"bad_okved", "\t01.25\t", "\t1.25\t"},
        {"bad_okonh", "pair\t21241", "pair\t2124x"},
        {"unknown_edition", "pair\t11100\t2001", "pair\t11100\t2015"},
        {"citation_out_of_range", "01.24\t0\t", "01.24\t7\t"},
        {"lines_missing", "end\t", "end\t9"},
    };
    for (const auto& d : damages) {
        std::string damaged = text;
        const auto at = damaged.find(d.from);
        // Stops the test if the stored format no longer holds the text to be damaged; replace
        // would otherwise throw on npos.
        ASSERT_NE(at, std::string::npos) << d.name;
        damaged.replace(at, std::string(d.from).size(), d.to);
        EXPECT_FALSE(ParseKey(damaged, back, error)) << d.name;
    }
}

TEST(key_store, is_reported_and_forgotten) {
    TempFolder home;
    const std::string folder = home / "okonh";
    EXPECT_EQ(LoadKey(folder).state, KeyState::Absent);
    EXPECT_NE(KeyReport(LoadKey(folder)).find("none imported"), std::string::npos);
    ASSERT_EQ(WriteKey(folder, Sample()), "");
    const KeyLoad load = LoadKey(folder);
    ASSERT_EQ(load.state, KeyState::InUse) << load.detail;
    // The counts follow from Sample(): five pairs less the repeat make 4, the distinct sources
    // 11100 and 21241 make 2, and two names are held.
    EXPECT_NE(KeyReport(load).find("4 pair(s), 2 of 756 OKONH codes covered, 2 OKVED name(s) "
                                   "held; edition ОК 029-2001, ОК 029-2014"),
              std::string::npos)
        << KeyReport(load);
    // A first line with nothing after it counts as damaged, not absent, and ForgetKey must still
    // be able to remove such a store.
    WriteText(KeyStorePath(folder), "okonh-okved-key\t1\n");
    EXPECT_EQ(LoadKey(folder).state, KeyState::Damaged);
    EXPECT_EQ(ForgetKey(folder), "");
    EXPECT_EQ(LoadKey(folder).state, KeyState::Absent);
}

} // namespace
} // namespace okonh
