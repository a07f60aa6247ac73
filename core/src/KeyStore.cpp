// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/KeyStore.h"

#include "okonh/DataReport.h"
#include "okonh/Encoding.h"
#include "okonh/Messages.h"
#include "okonh/RegularFile.h"

#include <cerrno>
#include <charconv>
#include <sstream>
#include <sys/stat.h>

namespace okonh {
namespace {

constexpr std::string_view kMagic = "okonh-okved-key\t1";

bool ParseIndex(std::string_view text, std::size_t& value) {
    if (text.empty())
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

std::vector<std::string_view> Split(std::string_view line, std::size_t most) {
    std::vector<std::string_view> fields;
    while (fields.size() + 1 < most) {
        const auto tab = line.find('\t');
        if (tab == std::string_view::npos)
            break;
        fields.push_back(line.substr(0, tab));
        line.remove_prefix(tab + 1);
    }
    fields.push_back(line);
    return fields;
}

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
    std::size_t lineNo = 0, dataLines = 0;
    bool magic = false, ended = false;
    const auto fail = [&](const std::string& message) {
        error = Msg("line %1$s: %2$s", lineNo, message);
        return false;
    };
    while (!content.empty()) {
        ++lineNo;
        const auto nl = content.find('\n');
        if (nl == std::string_view::npos)
            return fail(Msg("the file is cut off"));
        const std::string_view line = content.substr(0, nl);
        content.remove_prefix(nl + 1);
        if (ended)
            return fail(Msg("text after the closing line"));
        if (line.empty() || line.front() == '#')
            continue;
        if (!magic) {
            if (line != kMagic)
                return fail(Msg("not a key store of this program"));
            magic = true;
            continue;
        }
        const auto kind = line.substr(0, line.find('\t'));
        std::size_t index = 0;
        if (kind == "source") {
            const auto f = Split(line, 4);
            if (f.size() != 4 || !ParseIndex(f[1], index) || index != citations.size())
                return fail(Msg("malformed source line"));
            citations.push_back({std::string(f[3]), std::string(f[2])});
        } else if (kind == "pair") {
            const auto f = Split(line, 5);
            KeyPair p;
            if (f.size() != 5 || !IsOkonhCode(f[1]) || !EditionOfTag(f[2], p.edition) ||
                NormalOkved(f[3]) != f[3] || !ParseIndex(f[4], p.citation) ||
                p.citation >= citations.size())
                return fail(Msg("malformed pair line"));
            p.okonh = f[1];
            p.okved = f[3];
            pairs.push_back(std::move(p));
        } else if (kind == "name") {
            const auto f = Split(line, 5);
            KeyName n;
            if (f.size() != 5 || !EditionOfTag(f[1], n.edition) || NormalOkved(f[2]) != f[2] ||
                !ParseIndex(f[3], n.citation) || n.citation >= citations.size() ||
                !IsWellFormedUtf8(f[4]))
                return fail(Msg("malformed name line"));
            n.okved = f[2];
            n.name = Utf8ToCp1251(f[4]);
            names.push_back(std::move(n));
        } else if (kind == "end") {
            const auto f = Split(line, 2);
            std::size_t count = 0;
            if (f.size() != 2 || !ParseIndex(f[1], count) || count != dataLines)
                return fail(Msg("the closing count does not match: lines are missing"));
            ended = true;
            continue;
        } else {
            return fail(Msg("unknown line \"%1$s\"", kind));
        }
        ++dataLines;
    }
    if (!ended) {
        ++lineNo;
        return fail(magic ? Msg("the file is cut off") : Msg("empty file"));
    }
    key = KeyTable(std::move(citations), std::move(pairs), std::move(names));
    error.clear();
    return true;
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
