// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Checks.h"
#include "FindAgreement.h"
#include "RandomTables.h"
#include "ScanAgreement.h"
#include "okonh/ClassifierData.h"
#include "okonh/UserTables.h"
#include "okonh/utils.h"

#include <string>
#include <vector>

namespace okonh::fuzz {

std::string CheckCodeIndex(std::string_view input) {
    const test::RandomTables made = test::TablesFromBytes(input);
    if (!test::CheckFaults(made).empty())
        return {};
    const ClassifierTable names = test::TableOf(made.names);
    const ClassifierTable enterprises = test::TableOf(made.enterprises);
    if (names.Count() != made.names.size() || enterprises.Count() != made.enterprises.size())
        return "accepted records collapsed in the table";
    const RecordKinds nameKinds = test::KindsOf(made.names);
    const RecordKinds enterpriseKinds = test::KindsOf(made.enterprises);
    const std::vector<std::string> keys = test::KeysNear(names, enterprises, false);
    if (auto d = test::PerCodeDisagreement(names, enterprises, nameKinds, enterpriseKinds, keys);
        !d.empty())
        return "per code: " + d;
    const CodeIndex nameIndex(names), enterpriseIndex(enterprises);
    const CodeTables indexed{names,           enterprises, nameKinds,
                             enterpriseKinds, &nameIndex,  &enterpriseIndex};
    if (auto d = test::TreeDisagreement(names, indexed); !d.empty())
        return "tree: " + d;
    static WordForms forms;
    if (auto d = test::FindDisagreement(names, enterprises, nameKinds, enterpriseKinds,
                                        test::QueriesOf(names, enterprises, forms, 6), forms);
        !d.empty())
        return "find: " + d;

    // The same records imported over the compiled-in tables, as the command line then reads
    // them: the result passes the check too, since the compiled-in tables hold every top level.
    UserTables user;
    user.citations = {{"input", "2026-01-01"}};
    for (const DataRecord& r : made.names)
        user.names.push_back({r.code, r.text, 0});
    for (const DataRecord& r : made.enterprises)
        user.enterprises.push_back({r.code, r.text, 0});
    const std::string store = FormatUserTables(user, CheckedBy());
    ClassifierData data;
    std::string error;
    if (!BuildClassifierData(std::move(user), data, error))
        return "accepted tables imported over the compiled-in ones fail the check: " + error;
    // Their codes and beginnings only: each key costs scans of the compiled-in tables too.
    std::vector<std::string> imported;
    for (const auto* records : {&made.names, &made.enterprises})
        for (const DataRecord& r : *records)
            for (std::size_t digits = 1; digits <= 5; ++digits)
                imported.push_back(r.code.substr(0, digits));
    if (auto d = test::PerCodeDisagreement(data.names, data.enterprises, NameKindsInUse(data),
                                           EnterpriseKindsInUse(data), imported);
        !d.empty())
        return "imported, per code: " + d;

    // A one-shot look-up reads from the sealed store only the records of its keys: for a few
    // queries about the imported codes, as the whole tables answer them.
    for (std::size_t i = 0; i < made.names.size(); i += 1 + made.names.size() / 8) {
        const std::string& code = made.names[i].code;
        const std::string query = code + ", " + code.substr(0, 3) + " " +
                                  made.names[made.names.size() - 1 - i].code + "1";
        const LookupTables some = LookupTablesFromStore(store, "store", SearchKeys(query));
        if (some.status.state != UserDataState::InUse)
            return "the sealed store of accepted tables is not used: " + some.status.detail;
        if (FindByCodes(query, some.names) != FindByCodes(query, data.names) ||
            FindByCodes(query, some.enterprises) != FindByCodes(query, data.enterprises))
            return "a look-up from the store answers \"" + query + "\" unlike the whole tables";
    }
    return {};
}

} // namespace okonh::fuzz
