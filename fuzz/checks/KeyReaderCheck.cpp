// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Checks.h"
#include "okonh/KeyReader.h"
#include "okonh/KeyStore.h"

namespace okonh::fuzz {

// Gives the same bytes to two parsers, first as a key store and then as a key file to import, and
// checks that whatever either accepts survives being written and parsed again. A refusal is a
// valid outcome as long as it gives a reason. Being refused as a store does not end the check; the
// import is still tried.
std::string CheckKeyReader(std::string_view input) {
    // As a key store: what is accepted writes back to a store that reads the same.
    KeyTable stored;
    std::string error;
    if (ParseKey(input, stored, error)) {
        const std::string written = FormatKey(stored);
        KeyTable again;
        // Compared with the first written text, not with the input, which may be laid out
        // differently and still be accepted.
        if (!ParseKey(written, again, error) || FormatKey(again) != written)
            return "an accepted key store does not read back the same: " + error;
    } else if (error.empty()) {
        return "a refused key store gives no reason";
    }
    // As a key file a user imports.
    KeyFileContent content;
    try {
        content = ReadKeyContent(input, {});
    } catch (const readers::ReadError& e) {
        // A refusal with a message passes, and there is then nothing to store.
        return std::string(e.what()).empty() ? "a refused key file gives no reason" : "";
    }
    std::vector<KeyPair> pairs;
    std::vector<KeyName> names;
    for (const auto& p : content.pairs) {
        if (p.okonh.size() != 5 || p.okonh.find_first_not_of("0123456789") != std::string::npos)
            return "a pair's OKONH code is not five digits: " + p.okonh;
        // Normalising must change nothing, which shows the reader already gave the normal form.
        if (NormalOkved(p.okved) != p.okved)
            return "a pair's OKVED code is not in its dotted form: " + p.okved;
        // A pair may come without a name, but a name that is present must hold text.
        if (p.name && p.name->empty())
            return "an empty name was taken";
        pairs.push_back({p.okonh, p.okved, OkvedEdition::Ok029_2001, 0});
        // Names given with pairs join the same list as those given alone, so the store has to take
        // both together.
        if (p.name)
            names.push_back({OkvedEdition::Ok029_2001, p.okved, *p.name, 0});
    }
    for (const auto& n : content.names) {
        if (NormalOkved(n.okved) != n.okved || n.name.empty())
            return "a name's code is not dotted, or the name is empty: " + n.okved;
        names.push_back({OkvedEdition::Ok029_2001, n.okved, n.name, 0});
    }
    for (const auto& p : content.problems)
        if (p.message.empty())
            return "a line left out without a reason";
    // Whatever a file gives is stored and read back whole.
    const KeyTable key({{"fuzz.csv", "2026-01-01"}}, pairs, names);
    KeyTable back;
    if (!ParseKey(FormatKey(key), back, error))
        return "an imported key is not read back: " + error;
    // Both tables are compared as written text, so a pair or name lost on the way shows up as a
    // difference.
    if (FormatKey(back) != FormatKey(key))
        return "an imported key reads back otherwise";
    return {};
}

} // namespace okonh::fuzz
