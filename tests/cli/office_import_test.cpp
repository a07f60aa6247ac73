// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// The command line's import of a workbook and of a document as office programs save them
// (tests/readers/fixtures/office): stored whole, with status 0, and looked up after.
#include "CliCall.h"
#include "CommandParts.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <string>

namespace okonh::cli {
namespace {

const std::string kOffice = std::string(OKONH_CLI_FIXTURES) + "/../../readers/fixtures/office/";

struct OfficeImport {
    const char* name;
    const char* file;
    const char* read; // the report's line on the file
};

void PrintTo(const OfficeImport& row, std::ostream* os) {
    *os << row.name;
}

class office_file_import : public testing::TestWithParam<OfficeImport> {
protected:
    test::TempFolder home;
    test::DataHome dataHome{home.Path()};
};

TEST_P(office_file_import, stores_every_record_and_a_new_run_finds_them) {
    const std::string path = kOffice + GetParam().file;
    const auto imported = test::Call({"--import", path});
    ASSERT_EQ(imported.status, kExitOk) << imported.out << imported.err;
    EXPECT_EQ(imported.out.substr(0, imported.out.find('\n')),
              "taken 5 of 5 records; 0 lines left out");
    EXPECT_NE(imported.out.find("read " + path + ": " + GetParam().read + ", 5 record(s)"),
              std::string::npos)
        << imported.out;
    // A code the compiled-in tables hold, its texts replaced; one they lack, added; a list
    // merged over two rows; a branch whose list cell is empty.
    const struct {
        const char* query;
        const char* answer;
    } lookups[] = {
        {"21241", "проверочное птицеводство\nпроверочные птичники, проверочные инкубатории\n"},
        {"13111", "проверочная подотрасль вторая\nпроверочные заводы и проверочные фабрики\n"},
        {"10000", "проверочная отрасль первая\n\n"},
    };
    for (const auto& l : lookups) {
        const auto found = test::Call({l.query});
        EXPECT_EQ(found.status, kExitOk) << l.query;
        EXPECT_EQ(found.out, l.answer) << l.query;
    }
}

INSTANTIATE_TEST_SUITE_P(
    saved_by, office_file_import,
    testing::Values(OfficeImport{"libreoffice_excel_97", "workbook.xls", "XLS"},
                    OfficeImport{"gnumeric_excel_95", "workbook-biff5.xls", "XLS, UTF-16"},
                    OfficeImport{"libreoffice_pdf", "document.pdf", "PDF"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace okonh::cli
