// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/KeyStore.h"

#include "StoreLines.h"
#include "okonh/DataReport.h"
#include "okonh/Encoding.h"
#include "okonh/Messages.h"
#include "okonh/RegularFile.h"

#include <array>
#include <cerrno>
#include <sstream>
#include <sys/stat.h>

namespace okonh {
namespace {

constexpr std::string_view kMagic = "okonh-okved-key\t1";

bool EditionOfTag(std::string_view tag, OkvedEdition& edition) {
    for (const OkvedEdition e :
         {OkvedEdition::Ok029_2001, OkvedEdition::Ok029_2007, OkvedEdition::Ok029_2014})
        if (EditionTag(e) == tag) {
            edition = e;
            return true;
        }
    return false;
}

bool IsOkonhCode(std::string_view code) {
    return code.size() == 5 && code.find_first_not_of("0123456789") == std::string_view::npos;
}

// A line break or TAB in a name would break its store line.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return text;
}

} // namespace

std::string KeyStorePath(const std::string& folder) {
    return folder + "/" + kKeyStoreName;
}

bool HasStoredKey(const std::string& folder) {
    struct stat st {};
    if (folder.empty())
        return false;
    return ::lstat(KeyStorePath(folder).c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

std::string FormatKey(const KeyTable& key) {
    std::string out;
    out.reserve(32 * key.Pairs().size() + 96 * key.Names().size() + 512);
    out +=
        "# The OKONH to OKVED transition key imported by okonh --import-key, replaced whole by\n";
    out += "# each import. okonh --forget-key removes this file; do not edit it.\n";
    out += kMagic;
    out += '\n';
    std::size_t lines = 0;
    for (std::size_t i = 0; i < key.Citations().size(); ++i, ++lines)
        out += "source\t" + std::to_string(i) + "\t" + key.Citations()[i].date + "\t" +
               key.Citations()[i].file + "\n";
    for (const auto& p : key.Pairs()) {
        out += "pair\t" + p.okonh + "\t" + std::string(EditionTag(p.edition)) + "\t" + p.okved +
               "\t" + std::to_string(p.citation) + "\n";
        ++lines;
    }
    for (const auto& n : key.Names()) {
        out += "name\t" + std::string(EditionTag(n.edition)) + "\t" + n.okved + "\t" +
               std::to_string(n.citation) + "\t" + Cp1251ToUtf8(OneLine(n.name)) + "\n";
        ++lines;
    }
    out += "end\t" + std::to_string(lines) + "\n";
    return out;
}

bool ParseKey(std::string_view content, KeyTable& key, std::string& error) {
    key = KeyTable();
    std::vector<ImportCitation> citations;
    std::vector<KeyPair> pairs;
    std::vector<KeyName> names;
    const bool parsed = detail::ReadStoreLines(
        content, kMagic, Msg("not a key store of this program"),
        [&](std::string_view kind, std::string_view line) -> std::string {
            std::size_t index = 0;
            if (kind == "source") {
                std::array<std::string_view, 4> f;
                if (!detail::SplitFields(line, f) || !detail::ParseIndex(f[1], index) ||
                    index != citations.size())
                    return Msg("malformed source line");
                citations.push_back({std::string(f[3]), std::string(f[2])});
            } else if (kind == "pair") {
                std::array<std::string_view, 5> f;
                KeyPair p;
                if (!detail::SplitFields(line, f) || !IsOkonhCode(f[1]) ||
                    !EditionOfTag(f[2], p.edition) || NormalOkved(f[3]) != f[3] ||
                    !detail::ParseIndex(f[4], p.citation) || p.citation >= citations.size())
                    return Msg("malformed pair line");
                p.okonh = f[1];
                p.okved = f[3];
                pairs.push_back(std::move(p));
            } else if (kind == "name") {
                std::array<std::string_view, 5> f;
                KeyName n;
                if (!detail::SplitFields(line, f) || !EditionOfTag(f[1], n.edition) ||
                    NormalOkved(f[2]) != f[2] || !detail::ParseIndex(f[3], n.citation) ||
                    n.citation >= citations.size() || !IsWellFormedUtf8(f[4]))
                    return Msg("malformed name line");
                n.okved = f[2];
                n.name = Utf8ToCp1251(f[4]);
                names.push_back(std::move(n));
            } else {
                return Msg("unknown line \"%1$s\"", kind);
            }
            return {};
        },
        error);
    if (parsed)
        key = KeyTable(std::move(citations), std::move(pairs), std::move(names));
    return parsed;
}

std::string WriteKey(const std::string& folder, const KeyTable& key, StoreFileSystem& fs) {
    return ReplaceStoreFile(folder, kKeyStoreName, FormatKey(key), OKONH_N_("the imported key"),
                            fs);
}

std::string WriteKey(const std::string& folder, const KeyTable& key) {
    StoreFileSystem fs;
    return WriteKey(folder, key, fs);
}

std::string ForgetKey(const std::string& folder) {
    StoreFileSystem fs;
    return RemoveStoreFile(folder, kKeyStoreName, fs);
}

KeyLoad LoadKey(const std::string& folder) {
    KeyLoad load;
    if (folder.empty())
        return load;
    load.path = KeyStorePath(folder);
    if (!HasStoredKey(folder))
        return load;
    std::string content, error;
    if (!ReadRegularFile(load.path, kMaxUserTablesBytes, content, error)) {
        load.state = KeyState::Unreadable;
        load.detail = load.path + ": " + error;
    } else if (!ParseKey(content, load.key, error)) {
        load.state = KeyState::Damaged;
        load.detail = error;
    } else {
        load.state = KeyState::InUse;
    }
    return load;
}

const KeyLoad& KeyStore::Get() {
    if (!m_load)
        m_load = LoadKey(m_folder);
    return *m_load;
}

std::string KeyReport(const KeyLoad& load) {
    std::ostringstream out;
    switch (load.state) {
    case KeyState::Absent:
        out << Msg("OKVED key: none imported (okonh --import-key FILE)") << "\n";
        return out.str();
    case KeyState::Unreadable:
    case KeyState::Damaged:
        out << Msg("OKVED key: the key in %1$s is not used: %2$s (okonh --forget-key, then "
                   "import it again)",
                   load.path, load.detail)
            << "\n";
        return out.str();
    case KeyState::InUse:
        break;
    }
    const KeyTable& key = load.key;
    std::string editions;
    for (const OkvedEdition e : key.Editions())
        editions += (editions.empty() ? "" : ", ") + std::string(EditionName(e));
    out << Msg("OKVED key: imported, from %1$s (last import %2$s)", load.path, key.LastDate())
        << "\n";
    out << Msg("  %1$s pair(s), %2$s of %3$s OKONH codes covered, %4$s OKVED name(s) held; "
               "edition %5$s",
               key.Pairs().size(), key.OkonhCodesCovered(), kPublishedNames, key.Names().size(),
               editions.empty() ? Msg("none") : editions)
        << "\n";
    for (std::size_t i = 0; i < key.Citations().size(); ++i)
        out << Msg("  source: %1$s, imported %2$s", key.Citations()[i].file,
                   key.Citations()[i].date)
            << "\n";
    return out.str();
}

} // namespace okonh
