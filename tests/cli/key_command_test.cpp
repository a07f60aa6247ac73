// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// Every pair and OKVED name here is made up for the test; none is taken from the real key.
#include "CliCall.h"
#include "CommandLine.h"
#include "CommandParts.h"
#include "KeyCommand.h"
#include "TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace okonh::cli {
namespace {

using test::Call;
using test::DataHome;
using test::TempFolder;
using test::WriteText;

// The last two fields of each record line: okved and okved_note.
std::vector<std::string> OkvedFields(const std::string& tsv) {
    // The fields are cut from the end of each line, so the result doesn't depend on how many
    // columns come before them. The loop steps past a newline each time and relies on the last
    // line having one too.
    std::vector<std::string> out;
    std::size_t start = tsv.find('\n') + 1; // after the header
    while (start < tsv.size()) {
        const std::size_t end = tsv.find('\n', start);
        const std::string line = tsv.substr(start, end - start);
        const auto last = line.rfind('\t');
        // Searching from last - 1 skips the tab already found; from last itself it would be found
        // again and the okved field would come out wrong.
        const auto before = line.rfind('\t', last - 1);
        // A record with OKVED codes and no note ends in "|"; one with only a note begins with it.
        out.push_back(line.substr(before + 1, last - before - 1) + "|" + line.substr(last + 1));
        start = end + 1;
    }
    return out;
}

// GoogleTest builds a new fixture for each test, so a key imported in one test is not there in the
// next.
class key_command : public testing::Test {
protected:
    // Must stay above data, whose initializer calls home.Path(): members are initialized in the
    // order they are declared.
    TempFolder home;
    DataHome data{home.Path()};
    std::string File(const std::string& name, const std::string& content) {
        WriteText(home / name, content);
        return home / name;
    }
};

TEST_F(key_command, an_imported_key_fills_the_okved_column_in_tsv_and_json) {
    // The caption supplies the edition, so no --edition is passed. The last row has an empty OKONH
    // cell and belongs to the code above it: 0125 becomes a second pair of 21241, written 01.25
    // and without a name.
    const auto key = File("key.csv", "Ключ (ОК 029-2001)\n"
                                     "Код ОКОНХ;Код ОКВЭД;Наименование ОКВЭД\n"
                                     "21241;01.24;пробное имя один\n"
                                     ";0125;\n");
    const auto imported = Call({"--import-key", key});
    ASSERT_EQ(imported.status, kExitOk) << imported.err;
    EXPECT_NE(imported.out.find("taken: 2 pair(s) of 1 OKONH code(s), 1 OKVED name(s); 0 left out"),
              std::string::npos)
        << imported.out;
    EXPECT_NE(imported.out.find("1 of 756 OKONH codes covered"), std::string::npos);

    // One argument holds two codes and gives two records: 21241 is in the key, 21240 is not and
    // gets a note instead.
    const auto tsv = Call({"--per-code", "21241 21240"});
    EXPECT_EQ(OkvedFields(tsv.out),
              (std::vector<std::string>{
                  "01.24 пробное имя один (ОК 029-2001); 01.25 (ОК 029-2001)|",
                  "|the imported key leads this code to no OKVED code",
              }));
    // The expected text runs to the record's closing brace, which fixes okved and okved_note as
    // its last fields. A missing name is null, not an empty string.
    const auto json = Call({"--format=json", "21241"});
    EXPECT_NE(json.out.find(", \"okved\": [{\"code\": \"01.24\", \"name\": \"пробное имя один\", "
                            "\"edition\": \"ОК 029-2001\"}, {\"code\": \"01.25\", \"name\": null, "
                            "\"edition\": \"ОК 029-2001\"}], \"okved_note\": null}"),
              std::string::npos)
        << json.out;

    const auto report = Call({"--data-report"});
    EXPECT_NE(report.out.find("OKVED key: imported"), std::string::npos) << report.out;
    EXPECT_NE(report.out.find("2 pair(s), 1 of 756 OKONH codes covered, 1 OKVED name(s) held; "
                              "edition ОК 029-2001"),
              std::string::npos)
        << report.out;
    // The match stops after "imported ", so what the report prints next is not compared.
    EXPECT_NE(report.out.find("source: key.csv, imported "), std::string::npos);

    EXPECT_EQ(Call({"--forget-key"}).status, kExitOk);
    // With no key stored the note differs from the one 21240 got above, where a key was there but
    // had no pair for the code.
    EXPECT_EQ(
        OkvedFields(Call({"--per-code", "21241"}).out),
        std::vector<std::string>{"|no OKVED transition key is imported (okonh --import-key)"});
    EXPECT_NE(Call({"--data-report"}).out.find("OKVED key: none imported"), std::string::npos);
}

TEST_F(key_command, from_okved_lists_the_okonh_codes_that_lead_to_a_code) {
    // Neither line names an edition, so the import passes one. The comma list gives 21241 two
    // pairs, and 0124 is the same code as 01.24, which therefore has two sources.
    const auto key = File("key.txt", "21241 01.24, 01.25\n11100 0124\n");
    ASSERT_EQ(Call({"--import-key", "--edition=2001", key}).status, kExitOk);
    // The key lists 21241 first, yet 11100 is expected first. A well-formed code that no pair
    // leads to, 01.26, is "not found"; a malformed one, 1.2.3, is a usage error.
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> codes; // the records' code column
        int status;
    } rows[] = {
        {"two_sources", {"--from-okved", "01.24"}, {"11100", "21241"}, kExitOk},
        {"written_undotted", {"--from-okved", "0125"}, {"21241"}, kExitOk},
        {"none", {"--from-okved", "01.26"}, {}, kExitNotFound},
        {"not_a_code", {"--from-okved", "1.2.3"}, {}, kExitUsage},
    };
    for (const auto& row : rows) {
        const auto r = Call(row.args);
        EXPECT_EQ(r.status, row.status) << row.name << r.err;
        std::vector<std::string> codes;
        // At the last newline at + 1 equals the output's size and the loop ends, so a header alone
        // yields no codes.
        if (row.status != kExitUsage)
            for (std::size_t at = r.out.find('\n'); at + 1 < r.out.size();
                 at = r.out.find('\n', at + 1)) {
                // Skips two tabs from the start of the line: the code is the third column.
                const auto start = r.out.find('\t', r.out.find('\t', at + 1) + 1) + 1;
                codes.push_back(r.out.substr(start, r.out.find('\t', start) - start));
            }
        EXPECT_EQ(codes, row.codes) << row.name << r.out;
    }
    const auto json = Call({"--from-okved", "01.25", "--format=json"});
    EXPECT_EQ(json.out.substr(0, 2), "[\n");
    EXPECT_NE(json.out.find("\"code\": \"21241\""), std::string::npos);
}

TEST_F(key_command, bad_codes_are_left_out_the_rest_stored_with_the_partial_status) {
    // The first line sets the edition, seen below as ОК 029-2014. In 1.24 the part before the dot
    // has one digit, so that row is refused.
    const auto key = File("key.csv", "ОКВЭД 2\n21241;01.24\n21242;1.24\n");
    const auto r = Call({"--import-key", key});
    EXPECT_EQ(r.status, kExitImportPartial);
    // The caption counts as a line, which puts the bad row at 3. The row's details go to standard
    // output, the summary to standard error.
    EXPECT_NE(r.out.find(key + ":3: 21242: \"1.24\" is not an OKVED code"), std::string::npos)
        << r.out;
    EXPECT_NE(r.err.find("left out"), std::string::npos);
    EXPECT_NE(Call({"--per-code", "21241"}).out.find("01.24 (ОК 029-2014)"), std::string::npos);
}

TEST_F(key_command, a_key_that_cannot_be_taken_leaves_the_stored_one_as_it_was) {
    const auto good = File("good.csv", "21241;01.24\n");
    ASSERT_EQ(Call({"--import-key", "--edition", "2001", good}).status, kExitOk);
    // The stored file's text is the reference for the rows below.
    const std::string stored = test::ReadText(home / "okonh/okved-key.tsv");
    // The dry run succeeds and must still write nothing; its edition, 2014, differs from the
    // stored 2001, so a write would show. The bare file likewise holds 01.25 where the stored key
    // has 01.24.
    const struct {
        const char* name;
        std::vector<std::string> args;
        int status;
    } rows[] = {
        {"no_edition", {"--import-key", File("bare.csv", "21241;01.25\n")}, kExitIoError},
        {"no_pairs",
         {"--import-key", "--edition=2001", File("text.txt", "нет кодов\n")},
         kExitIoError},
        {"absent_file", {"--import-key", "--edition=2001", home / "absent.csv"}, kExitIoError},
        {"dry_run", {"--import-key", "--dry-run", "--edition=2014", good}, kExitOk},
        {"unknown_edition", {"--import-key", "--edition=2015", good}, kExitUsage},
        {"no_file", {"--import-key"}, kExitUsage},
        {"two_commands", {"--import-key", "--forget-key", good}, kExitUsage},
    };
    for (const auto& row : rows) {
        const auto r = Call(row.args);
        EXPECT_EQ(r.status, row.status) << row.name << r.err;
        // Compared after each row because the rows share one data folder, so the first mismatch
        // points to the command that changed the key.
        EXPECT_EQ(test::ReadText(home / "okonh/okved-key.tsv"), stored) << row.name;
    }
}

TEST_F(key_command, help_names_every_key_option) {
    const auto help = Call({"--help"}).out;
    for (const char* option : {"--import-key", "--edition=", "--forget-key", "--from-okved"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

} // namespace
} // namespace okonh::cli
