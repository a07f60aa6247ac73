// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Checks.h"
#include "okonh/ClassifierData.h"
#include "okonh/Record.h"
#include "okonh/UserTables.h"
#include "okonh/utils.h"

#include <cctype>

namespace okonh::fuzz {

namespace {

bool SameTables(const ClassifierData& a, const ClassifierData& b) {
    if (a.names.Count() != b.names.Count() || a.enterprises.Count() != b.enterprises.Count() ||
        a.introduction != b.introduction)
        return false;
    for (std::size_t i = 0; i < a.names.Count(); ++i)
        if (a.names.At(i) != b.names.At(i))
            return false;
    for (std::size_t i = 0; i < a.enterprises.Count(); ++i)
        if (a.enterprises.At(i) != b.enterprises.At(i))
            return false;
    return true;
}

// The input as the body of a store sealed by this program: a load takes it unchecked, through
// the reader that lays a sealed store straight into the tables. It must take what the full
// parse takes, and give back the records that parse reads.
std::string CheckSealed(std::string_view input) {
    // From the input's own magic line, when it has one, as a store the program wrote.
    const std::string magic = std::string(kUserTablesMagic) + "\n";
    const std::size_t at =
        input.substr(0, magic.size()) == magic ? 0 : input.find("\n" + magic) + 1; // npos + 1: none
    const std::string body = at == 0 && input.substr(0, magic.size()) != magic
                                 ? magic + std::string(input)
                                 : std::string(input.substr(at));
    const std::string sealed = "# sealed\n" + SealLine(CheckedBy(), body) + body;
    if (!IsSealedBy(sealed, CheckedBy()))
        return "a store sealed by this program does not hold its seal";
    const ClassifierData data = ClassifierDataFromStore(sealed, "store");
    // Read a few lines at a time, as from the file, it gives the same.
    const ClassifierData inPieces = ClassifierDataFromStore(sealed, "store", 40);
    if (inPieces.status.state != data.status.state || !SameTables(inPieces, data))
        return "a sealed store read in pieces gives other tables than read whole";
    UserTables parsed;
    std::string error;
    const bool parses = ParseUserTables(sealed, parsed, error);
    if (parses != (data.status.state == UserDataState::InUse))
        return "a sealed store is taken when the parse refuses it, or refused when it parses";
    // The look-up that reads only what answers its keys, on codes the input holds.
    std::string query = "21241 10000 2124";
    for (std::size_t i = 0, n = 0; i + 5 <= sealed.size() && n < 6; ++i)
        if (std::isdigit(static_cast<unsigned char>(sealed[i])) &&
            (i == 0 || !std::isdigit(static_cast<unsigned char>(sealed[i - 1])))) {
            query += ' ';
            query.append(sealed, i, 6);
            ++n;
        }
    const LookupTables some = LookupTablesFromStore(sealed, "store", SearchKeys(query));
    if (!parses)
        return {};
    if (FormatUserTables(data.User()) != FormatUserTables(parsed))
        return "a sealed store gives back other records than it holds";
    const std::string written = FormatUserTables(parsed, CheckedBy());
    ClassifierData checked;
    if (!BuildClassifierData(std::move(parsed), checked, error))
        return {};
    if (!SameTables(data, checked))
        return "a sealed store gives other tables than the same store checked";
    // On a store as the program writes it, the check passed, it answers as the whole tables do.
    if (written.substr(written.find(kUserTablesMagic)) == body &&
        (some.status.state != data.status.state ||
         FindByCodes(query, some.names) != FindByCodes(query, data.names) ||
         FindByCodes(query, some.enterprises) != FindByCodes(query, data.enterprises)))
        return "a look-up from a sealed store answers otherwise than its whole tables";
    return {};
}

} // namespace

std::string CheckUserTables(std::string_view input) {
    if (std::string failed = CheckSealed(input); !failed.empty())
        return failed;
    UserTables tables;
    std::string error;
    if (!ParseUserTables(input, tables, error))
        return error.empty() ? "a refused store gives no reason" : "";
    // What was accepted writes back to a store that reads the same.
    const std::string written = FormatUserTables(tables);
    UserTables again;
    if (!ParseUserTables(written, again, error))
        return "an accepted store, written back, is refused: " + error;
    if (FormatUserTables(again) != written)
        return "an accepted store does not read back the same";
    // Laid over the compiled-in tables it passes the check or is refused, never half used.
    ClassifierData data;
    if (!BuildClassifierData(std::move(tables), data, error))
        return error.empty() ? "a store failing the check gives no reason" : "";
    for (const auto* table : {&data.names, &data.enterprises})
        for (std::size_t i = 0; i < table->Count(); ++i)
            if (RecordCode(table->At(i)).size() != 5 || table->At(i).back() != '\t')
                return "a record in use lacks the record layout";
    return {};
}

} // namespace okonh::fuzz
