// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/ClassifierData.h"

#include "StoreLines.h"
#include "okonh/Classifier.h"
#include "okonh/CodeIndex.h"
#include "okonh/DataCheck.h"
#include "okonh/DataReport.h"
#include "okonh/Encoding.h"
#include "okonh/Messages.h"
#include "okonh/Record.h"
#include "okonh/RegularFile.h"
#include "okonh/Text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

namespace okonh {
namespace {

// An import's citation becomes a source of its own, under a key no shipped source has.
std::string ImportedKey(std::size_t citation) {
    return "imported-" + std::to_string(citation + 1);
}

std::vector<Source> SourcesInUse(const UserTables& user) {
    std::vector<Source> sources;
    sources.reserve(CompiledSources().size() + user.citations.size());
    for (const auto& s : CompiledSources())
        sources.push_back(ToSource(s));
    for (std::size_t i = 0; i < user.citations.size(); ++i) {
        Source s;
        s.key = ImportedKey(i);
        s.kind = SourceKind::Imported;
        // Written by the program, not by a source: in the user's language, as the report is.
        s.title = Msg("a copy of the classifier the user imported");
        s.date = Msg("imported %1$s", user.citations[i].date);
        s.where = user.citations[i].file;
        sources.push_back(std::move(s));
    }
    return sources;
}

const std::string kNamesFile = "names";
const std::string kEnterprisesFile = "enterprises";
const std::string kIntroductionFile = "introduction";

// Walks one table in use in code order: the compiled-in records with the user's laid over them,
// each user record replacing the compiled-in one of its code.
template <typename OnUser, typename OnCompiled>
void InCodeOrder(std::span<const CompiledRecord> compiled, std::vector<UserRecord>& user,
                 OnUser&& onUser, OnCompiled&& onCompiled) {
    std::size_t c = 0, u = 0;
    while (c < compiled.size() || u < user.size()) {
        const std::string_view code = c < compiled.size() ? RecordCode(compiled[c].record) : "";
        if (u < user.size() && (c == compiled.size() || user[u].code.compare(code) <= 0)) {
            if (user[u].code == code)
                ++c; // replaced
            onUser(user[u++]);
        } else {
            onCompiled(compiled[c++], code);
        }
    }
}

// One table in use as the check reads it: records numbered from 1, the user's texts read where
// they are held, so that a large import's texts are held once.
struct Merged {
    std::vector<DataRecordView> records;
    std::vector<std::string> compiledTexts; // UTF-8, reserved once: the records view them
};

// The imported records' source keys, each made once for the records citing it.
class ImportedKeys {
public:
    std::string_view Of(std::size_t citation) {
        auto it = m_keys.find(citation);
        if (it == m_keys.end())
            it = m_keys.emplace(citation, ImportedKey(citation)).first;
        return it->second;
    }

private:
    std::map<std::size_t, std::string> m_keys; // a node each: the views stay valid
};

// Valid while `user` and `keys` stay as they are.
Merged ForCheck(std::span<const CompiledRecord> compiled, std::vector<UserRecord>& user,
                ImportedKeys& keys) {
    Merged out;
    out.records.reserve(compiled.size() + user.size());
    out.compiledTexts.reserve(compiled.size());
    const auto number = [&out] { out.records.back().line = static_cast<int>(out.records.size()); };
    InCodeOrder(
        compiled, user,
        [&](UserRecord& r) {
            out.records.push_back({r.code, r.text, keys.Of(r.citation), 0});
            number();
        },
        [&](const CompiledRecord& r, std::string_view code) {
            out.compiledTexts.push_back(Cp1251ToUtf8(RecordText(r.record)));
            out.records.push_back({code, out.compiledTexts.back(), r.source, 0});
            number();
        });
    return out;
}

bool IsCode(std::string_view code) {
    return code.size() == 5 && AllDigits(code);
}

// Fills one table in use as InCodeOrder lays it out: records given in ascending code order, laid
// over the compiled-in ones as they come, each converted straight into the table's buffer.
class Overlay {
public:
    // `from`, when given, gets for each record of the table 0 for a compiled-in one, else the
    // imported one's citation + 1.
    Overlay(std::span<const CompiledRecord> compiled, ClassifierTable& table,
            std::size_t importedBytes, std::vector<std::uint32_t>* from = nullptr)
        : m_compiled(compiled), m_table(table), m_from(from) {
        std::size_t bytes = importedBytes;
        for (const auto& r : compiled)
            bytes += r.record.size();
        m_table.Reserve(compiled.size(), bytes);
    }

    // Any record, wherever the table's order puts it.
    void Add(std::string_view code, std::string_view utf8) {
        TakeCompiledBefore(code);
        Compose(code, utf8);
        m_table.Add(m_record);
    }

    // Only a record that goes at the table's end (five digits after the last record's code)
    // and whose every character has its Windows-1251 form, so that the table gives the text
    // back. False, and nothing added, for any other.
    bool Append(std::string_view code, std::string_view utf8, std::size_t citation) {
        if (!IsCode(code) || citation >= UINT32_MAX)
            return false;
        TakeCompiledBefore(code);
        if (!FollowsLast(code) || !Compose(code, utf8))
            return false;
        m_table.Add(m_record);
        if (m_from)
            m_from->push_back(static_cast<std::uint32_t>(citation + 1));
        return true;
    }

    // The compiled-in records after the last one given. False when any compiled-in record did
    // not go at the table's end.
    bool Finish() {
        while (m_c < m_compiled.size())
            TakeCompiled(m_compiled[m_c++].record);
        return m_inOrder;
    }

private:
    bool FollowsLast(std::string_view code) const {
        if (m_table.Count() == 0)
            return true;
        const std::string_view last = RecordCode(m_table.At(m_table.Count() - 1));
        return IsCode(last) && last < code;
    }
    void TakeCompiled(std::string_view record) {
        m_inOrder = m_inOrder && IsCode(RecordCode(record)) && FollowsLast(RecordCode(record));
        m_table.Add(record);
        if (m_from)
            m_from->push_back(0);
    }
    void TakeCompiledBefore(std::string_view code) {
        while (m_c < m_compiled.size() && RecordCode(m_compiled[m_c].record) < code)
            TakeCompiled(m_compiled[m_c++].record);
        if (m_c < m_compiled.size() && RecordCode(m_compiled[m_c].record) == code)
            ++m_c; // replaced
    }
    bool Compose(std::string_view code, std::string_view utf8) {
        m_record.assign(code);
        m_record += '\t';
        const bool exact = AppendCp1251(m_record, utf8);
        m_record += '\t';
        return exact;
    }

    std::span<const CompiledRecord> m_compiled;
    ClassifierTable& m_table;
    std::vector<std::uint32_t>* m_from;
    std::size_t m_c = 0;
    bool m_inOrder = true;
    std::string m_record; // the one being added; its room is kept from record to record
};

std::string FirstErrors(const std::vector<DataError>& errors) {
    std::string out;
    for (std::size_t i = 0; i < errors.size() && i < 3; ++i)
        out += (i ? "; " : "") + FormatError(errors[i]);
    if (errors.size() > 3)
        out += Msg("; %1$s more", errors.size() - 3);
    return out;
}

std::vector<IntroLine> IntroLines(const std::vector<std::string>& lines, std::size_t citation) {
    std::vector<IntroLine> out;
    out.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        out.push_back({lines[i], ImportedKey(citation), static_cast<int>(i + 1)});
    return out;
}

std::vector<DataError> Check(const Merged& names, const Merged& enterprises,
                             const UserTables& user) {
    const std::vector<Source> sources = SourcesInUse(user);
    std::vector<DataError> errors;
    CheckTables(names.records, kNamesFile, enterprises.records, kEnterprisesFile, sources, errors);
    CheckIntroduction(IntroLines(user.introduction, user.introductionCitation), kIntroductionFile,
                      sources, errors);
    return errors;
}

std::size_t TextBytes(const std::vector<UserRecord>& records) {
    std::size_t bytes = 0;
    for (const auto& r : records)
        bytes += r.code.size() + r.text.size() + 2;
    return bytes;
}

// The check on `user` laid over the compiled-in tables.
std::vector<DataError> CheckUser(UserTables& user) {
    ImportedKeys keys;
    const Merged names = ForCheck(CompiledNames(), user.names, keys);
    const Merged enterprises = ForCheck(CompiledEnterprises(), user.enterprises, keys);
    return Check(names, enterprises, user);
}

RecordKinds KindsInUse(std::span<const CompiledRecord> compiled, const ClassifierTable& table,
                       const std::vector<std::uint32_t>& from,
                       const std::vector<UserRecord>& imported, bool made) {
    RecordKinds kinds = RecordKinds::Of(compiled);
    if (!made) {
        for (std::size_t i = 0; i < from.size() && i < table.Count(); ++i)
            if (from[i] != 0)
                kinds.Set(std::string(RecordCode(table.At(i))), SourceKind::Imported);
        return kinds;
    }
    for (const auto& r : imported)
        kinds.Set(r.code, SourceKind::Imported);
    return kinds;
}

} // namespace

RecordKinds NameKindsInUse(const ClassifierData& data) {
    return KindsInUse(CompiledNames(), data.names, data.m_nameFrom, data.m_user.names,
                      data.m_userMade);
}

RecordKinds EnterpriseKindsInUse(const ClassifierData& data) {
    return KindsInUse(CompiledEnterprises(), data.enterprises, data.m_enterpriseFrom,
                      data.m_user.enterprises, data.m_userMade);
}

const UserTables& ClassifierData::User() const {
    if (m_userMade)
        return m_user;
    if (m_nameFrom.size() != names.Count() || m_enterpriseFrom.size() != enterprises.Count())
        throw std::logic_error("the imported records are asked for after their tables went");
    const auto made = [](const ClassifierTable& table, const std::vector<std::uint32_t>& from,
                         std::vector<UserRecord>& out) {
        for (std::size_t i = 0; i < from.size(); ++i)
            if (from[i] != 0)
                out.push_back({std::string(RecordCode(table.At(i))),
                               Cp1251ToUtf8(RecordText(table.At(i))), from[i] - 1});
    };
    made(names, m_nameFrom, m_user.names);
    made(enterprises, m_enterpriseFrom, m_user.enterprises);
    if (m_introductionImported)
        for (const auto& line : introduction)
            m_user.introduction.push_back(Cp1251ToUtf8(line));
    m_userMade = true;
    return m_user;
}

void ClassifierData::SetUser(UserTables user) {
    m_user = std::move(user);
    m_userMade = true;
    m_nameFrom = {};
    m_enterpriseFrom = {};
    m_introductionImported = false;
}

ClassifierData CompiledClassifierData() {
    ClassifierData data;
    LoadNames(data.names);
    LoadEnterprises(data.enterprises);
    for (const auto line : CompiledIntroduction())
        data.introduction.emplace_back(line);
    return data;
}

const std::string& CheckedBy() {
    // The program's version and a hash of the compiled-in records, sources and introduction:
    // a seal by another program, or over other compiled-in tables, is checked again.
    static const std::string checkedBy = [] {
        std::uint64_t h = 14695981039346656037ull;
        const auto add = [&h](std::string_view text) {
            for (const char c : text) {
                h ^= static_cast<unsigned char>(c);
                h *= 1099511628211ull;
            }
            h ^= 0xFF; // keeps "ab" "c" apart from "a" "bc"
            h *= 1099511628211ull;
        };
        for (const auto table : {CompiledNames(), CompiledEnterprises()})
            for (const auto& r : table) {
                add(r.record);
                add(r.source);
                add(SourceKindName(r.kind));
            }
        for (const auto& line : CompiledIntroductionLines()) {
            add(line.text);
            add(line.source);
        }
        for (const auto& source : CompiledSources()) {
            add(source.key);
            add(SourceKindName(source.kind));
        }
        static constexpr char kDigits[] = "0123456789abcdef";
        std::string out = std::string("okonh-") + OKONH_VERSION + "/";
        for (int shift = 60; shift >= 0; shift -= 4)
            out += kDigits[(h >> shift) & 15];
        return out;
    }();
    return checkedBy;
}

namespace {

// `check`: false only for a store sealed by this program over these compiled-in tables, which
// passed the check when it was written.
bool Build(UserTables user, ClassifierData& data, std::string& error, bool check) {
    // The records as the check reads them are gone before the table texts are made: an import
    // of megabytes would otherwise hold its texts three times at once.
    if (check) {
        const auto errors = CheckUser(user);
        if (!errors.empty()) {
            error = FirstErrors(errors);
            return false;
        }
    }
    ClassifierData out;
    for (const auto* table : {&user.names, &user.enterprises}) {
        const bool isNames = table == &user.names;
        Overlay overlay(isNames ? CompiledNames() : CompiledEnterprises(),
                        isNames ? out.names : out.enterprises, TextBytes(*table));
        for (const auto& r : *table)
            overlay.Add(r.code, r.text);
        overlay.Finish();
    }
    if (user.introduction.empty()) {
        for (const auto line : CompiledIntroduction())
            out.introduction.emplace_back(line);
    } else {
        for (const auto& line : user.introduction)
            out.introduction.push_back(Utf8ToCp1251(line));
    }
    out.SetUser(std::move(user));
    out.status = data.status;
    data = std::move(out);
    return true;
}

} // namespace

namespace {

// A store's text as it is read, a piece of whole lines at a time: the lines up to its magic line
// gathered however the pieces cut them, then the seal checked over the rest as it goes.
class SealedPieces {
public:
    SealedPieces() : m_seal(CheckedBy()) {}

    // The sealed text in `piece`; an empty one while the lines before the magic line are not
    // all there; nothing when no seal of this program stands just before that line.
    std::optional<std::string_view> Next(std::string_view piece) {
        if (m_begun) {
            m_seal.Add(piece);
            return piece;
        }
        // Copied only when the first piece does not hold them all.
        const std::string magic = "\n" + std::string(kUserTablesMagic) + "\n";
        std::string_view head = piece;
        if (!m_head.empty() || head.find(magic) == std::string_view::npos) {
            m_head += piece;
            head = m_head;
            if (m_head.find(magic) == std::string::npos && m_head.size() < kMostHeadBytes)
                return std::string_view();
        }
        const std::size_t at = m_seal.Begin(head);
        if (at == std::string_view::npos)
            return std::nullopt;
        m_begun = true;
        return head.substr(at);
    }

    // Once the whole text went in: whether the seal holds for it.
    bool Holds() { return m_begun && m_seal.Holds(); }

private:
    // The program writes a few comment lines before the magic line.
    static constexpr std::size_t kMostHeadBytes = 4096;
    SealCheck m_seal;
    std::string m_head;
    bool m_begun = false;
};

// A store read a piece at a time: about this much, whole lines.
constexpr std::size_t kStorePieceBytes = 64 * 1024;

// `content` handed to `feed` as the file reader hands a file over, `pieceBytes` at a time in
// whole lines, until it returns false.
template <typename Feed>
void InPieces(std::string_view content, std::size_t pieceBytes, Feed&& feed) {
    for (std::size_t at = 0; at < content.size();) {
        std::size_t end = std::min(content.size(), at + std::max<std::size_t>(pieceBytes, 1));
        if (end < content.size()) {
            const std::size_t before = content.rfind('\n', end - 1);
            const std::size_t after = content.find('\n', end);
            end = before != std::string_view::npos && before >= at ? before + 1
                  : after == std::string_view::npos                ? content.size()
                                                                   : after + 1; // a long line
        }
        if (!feed(content.substr(at, end - at)))
            return;
        at = end;
    }
}

} // namespace

// A store sealed by this program is laid over the compiled-in tables as it is read, each text
// going from the file straight into its table: neither the store's text nor a copy of its
// records is kept, and ClassifierData::User() makes them from the tables only when something
// asks for them. Nothing is taken unless the seal holds for the whole text.
class SealedLoad {
public:
    // `bytes`: about the store's size, room for its texts.
    explicit SealedLoad(std::size_t bytes)
        : m_names(CompiledNames(), m_out.names, bytes, &m_out.m_nameFrom),
          m_lists(CompiledEnterprises(), m_out.enterprises, bytes, &m_out.m_enterpriseFrom) {}

    // The next piece; false for anything but what the program itself writes (a line out of
    // place, a code not of five digits, a text not wholly in Windows-1251), and reading may stop.
    // The full parse then judges the store as before.
    bool Feed(std::string_view piece) {
        if (m_failed)
            return false;
        const std::optional<std::string_view> body = m_pieces.Next(piece);
        if (!body)
            return !(m_failed = true);
        for (std::string_view rest = *body; !rest.empty();) {
            const std::size_t nl = rest.find('\n');
            if (nl == std::string_view::npos || !Line(rest.substr(0, nl)))
                return !(m_failed = true); // a cut file, or a line the program does not write
            rest.remove_prefix(nl + 1);
        }
        return true;
    }

    // Once the whole store went in: its tables, when the seal holds.
    bool Finish(ClassifierData& data) {
        if (m_failed || !m_ended || !m_pieces.Holds() || !m_names.Finish() || !m_lists.Finish())
            return false;
        if (!m_out.m_introductionImported)
            for (const auto line : CompiledIntroduction())
                m_out.introduction.emplace_back(line);
        m_out.m_userMade = false;
        m_out.status = data.status;
        data = std::move(m_out);
        return true;
    }

private:
    bool Line(std::string_view line) {
        if (!m_magicSeen)
            return m_magicSeen = line == kUserTablesMagic;
        if (m_ended)
            return false;
        UserTables& user = m_out.m_user;
        const std::string_view kind = line.substr(0, line.find('\t'));
        std::size_t index = 0;
        if (kind == "end") {
            std::array<std::string_view, 2> f;
            return (m_ended = detail::SplitFields(line, f) && detail::ParseIndex(f[1], index) &&
                              index == m_dataLines);
        }
        ++m_dataLines;
        if (kind == "source") {
            std::array<std::string_view, 4> f;
            if (!detail::SplitFields(line, f) || !detail::ParseIndex(f[1], index) ||
                index != user.citations.size())
                return false;
            user.citations.push_back({std::string(f[3]), std::string(f[2])});
            return true;
        }
        if (kind == "name" || kind == "list") {
            std::array<std::string_view, 4> f;
            return detail::SplitFields(line, f) && detail::ParseIndex(f[2], index) &&
                   index < user.citations.size() &&
                   (kind == "name" ? m_names : m_lists).Append(f[1], f[3], index);
        }
        if (kind == "intro") {
            std::array<std::string_view, 3> f;
            if (!detail::SplitFields(line, f) || !detail::ParseIndex(f[1], index) ||
                index >= user.citations.size())
                return false;
            user.introductionCitation = index;
            std::string text;
            if (!AppendCp1251(text, f[2]))
                return false;
            m_out.introduction.push_back(std::move(text));
            m_out.m_introductionImported = true;
            return true;
        }
        return false;
    }

    ClassifierData m_out;
    Overlay m_names, m_lists;
    SealedPieces m_pieces;
    std::size_t m_dataLines = 0;
    bool m_magicSeen = false, m_ended = false, m_failed = false;
};

namespace {

// The store's text whole: the full parse, and the data check unless the seal holds.
ClassifierData WholeLoad(std::string_view content, const std::string& path) {
    UserDataStatus status;
    status.path = path;
    std::string error;
    ClassifierData data;
    data.status = status;
    data.status.state = UserDataState::InUse;
    const bool sealed = IsSealedBy(content, CheckedBy());
    UserTables user;
    if (!ParseUserTables(content, user, error)) {
        status.state = UserDataState::Damaged;
    } else {
        if (Build(std::move(user), data, error, !sealed))
            return data;
        status.state = UserDataState::FailsCheck;
    }
    status.detail = error;
    data = CompiledClassifierData();
    data.status = status;
    return data;
}

} // namespace

bool BuildClassifierData(UserTables user, ClassifierData& data, std::string& error) {
    return Build(std::move(user), data, error, true);
}

ClassifierData ClassifierDataFromStore(std::string_view content, const std::string& path,
                                       std::size_t pieceBytes) {
    SealedLoad load(content.size());
    InPieces(content, pieceBytes, [&load](std::string_view piece) { return load.Feed(piece); });
    ClassifierData data;
    data.status = {UserDataState::InUse, path, {}};
    if (load.Finish(data))
        return data;
    return WholeLoad(content, path);
}

namespace {

// One look-up's records found in a sealed store's text as it is read, a piece of whole lines at
// a time, without holding the text whole. The seal is set only on a store that passed the data
// check, whose texts hold no five digits in a row: a key, padded to five digits, occurs in no
// record but the one of that code, so the first record holding it is that one, imported or
// compiled in, and a longer key is in none. The store lists its lines in order (sources, names
// and lists by code, introduction, closing count), so each record is found by halving a piece.
// Nothing is taken unless the seal holds for the whole text; a line the program would not have
// written leaves the look-up to the whole load.
class KeyedLoad {
public:
    explicit KeyedLoad(const std::vector<std::string>& keys) {
        for (const auto& key : keys)
            if (IsCode(key) && std::find(m_codes.begin(), m_codes.end(), key) == m_codes.end())
                m_codes.push_back(key); // a longer key: no record holds it
        m_lines.resize(m_codes.size() * 2);
    }

    // The next piece; false when the store cannot be taken this way, and reading may stop.
    bool Feed(std::string_view piece) {
        if (m_failed)
            return false;
        const std::optional<std::string_view> body = m_pieces.Next(piece);
        if (!body)
            return !(m_failed = true);
        piece = *body;
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            if (m_lines[i])
                continue;
            const std::optional<std::string_view> line =
                Find(piece, i % 2 ? kList : kName, m_codes[i / 2]);
            if (!line)
                return !(m_failed = true);
            if (!line->empty())
                m_lines[i] = std::string(*line);
        }
        return true;
    }

    // Once the whole text went in: the records, when the seal holds.
    bool Finish(LookupTables& out) {
        if (m_failed || !m_pieces.Holds())
            return false;
        std::vector<std::string> names, lists;
        for (std::size_t i = 0; i < m_lines.size(); ++i)
            if (!Take(m_codes[i / 2], m_lines[i], i % 2 ? CompiledEnterprises() : CompiledNames(),
                      i % 2 ? lists : names))
                return false;
        Fill(names, out.names);
        Fill(lists, out.enterprises);
        return true;
    }

private:
    // Where lines go in the store: its magic line first, then sources, names, lists, the
    // introduction and the closing count; -1 for a line of no kind the program writes.
    static int Rank(std::string_view kind) {
        constexpr std::string_view kinds[] = {
            kUserTablesMagic.substr(0, kUserTablesMagic.find('\t')),
            "source",
            "name",
            "list",
            "intro",
            "end"};
        for (std::size_t i = 0; i < std::size(kinds); ++i)
            if (kind == kinds[i])
                return static_cast<int>(i);
        return -1;
    }

    // The store's record of `code`, else the compiled-in one, into `into`.
    static bool Take(const std::string& code, const std::optional<std::string>& line,
                     std::span<const CompiledRecord> compiled, std::vector<std::string>& into) {
        if (!line) {
            const auto it = std::lower_bound(compiled.begin(), compiled.end(), code,
                                             [](const CompiledRecord& r, const std::string& c) {
                                                 return RecordCode(r.record) < c;
                                             });
            if (it != compiled.end() && RecordCode(it->record) == code)
                into.emplace_back(it->record);
            return true;
        }
        std::array<std::string_view, 4> f;
        std::size_t citation = 0;
        if (!detail::SplitFields(std::string_view(*line), f) || !detail::ParseIndex(f[2], citation))
            return false;
        std::string record(code);
        record += '\t';
        if (!AppendCp1251(record, f[3]))
            return false;
        record += '\t';
        into.push_back(std::move(record));
        return true;
    }

    // The line of `kind` and `code` among the whole lines of `text`: empty when they hold none,
    // nothing when a line on the way is of no kind the program writes.
    static std::optional<std::string_view> Find(std::string_view text, std::string_view kind,
                                                std::string_view code) {
        const int rank = Rank(kind);
        const std::string sought = std::string(code) + '\t';
        const auto next = [text](std::size_t at) { // the start of the line after at's
            const std::size_t nl = text.find('\n', at);
            return nl == std::string_view::npos ? text.size() : nl + 1;
        };
        // Lines starting before `low` go before the one sought, lines from `high` on after it.
        std::size_t low = 0, high = text.size();
        while (low < high) {
            const std::size_t mid = low + (high - low) / 2;
            std::size_t start = mid == low ? low : next(mid - 1);
            if (start >= high) // no line starts in the upper half: take the one holding mid
                start = text.rfind('\n', mid - 1) + 1;
            const std::size_t end = next(start);
            const std::string_view line =
                text.substr(start, end - start - (text[end - 1] == '\n' ? 1 : 0));
            const std::size_t tab = line.find('\t');
            const int lineRank = Rank(line.substr(0, tab));
            if (lineRank < 0)
                return std::nullopt;
            const int order = lineRank != rank
                                  ? lineRank - rank
                                  : line.substr(tab + 1, sought.size()).compare(sought);
            if (order < 0)
                low = end;
            else if (order > 0)
                high = start;
            else
                return line;
        }
        return std::string_view();
    }

    // The records found, in code order, each once.
    static void Fill(std::vector<std::string>& records, ClassifierTable& table) {
        std::sort(records.begin(), records.end());
        for (const auto& r : records)
            table.Add(r);
    }

    static constexpr std::string_view kName = "name";
    static constexpr std::string_view kList = "list";
    SealedPieces m_pieces;
    std::vector<std::string> m_codes;
    // For each code, its name line and its list line once found.
    std::vector<std::optional<std::string>> m_lines;
    bool m_failed = false;
};

LookupTables WholeLookupTables(ClassifierData data) {
    return {std::move(data.names), std::move(data.enterprises), std::move(data.status)};
}

} // namespace

LookupTables LookupTablesFromStore(std::string_view content, const std::string& path,
                                   const std::vector<std::string>& keys, std::size_t pieceBytes) {
    KeyedLoad load(keys);
    InPieces(content, pieceBytes, [&load](std::string_view piece) { return load.Feed(piece); });
    LookupTables out;
    if (load.Finish(out)) {
        out.status = {UserDataState::InUse, path, {}};
        return out;
    }
    return WholeLookupTables(ClassifierDataFromStore(content, path));
}

LookupTables LoadLookupTables(const std::string& folder, const std::vector<std::string>& keys) {
    if (!folder.empty() && HasUserTables(folder)) {
        const std::string path = UserTablesPath(folder);
        KeyedLoad load(keys);
        LookupTables out;
        std::string why;
        if (ReadRegularFileLines(
                path, kMaxUserTablesBytes, kStorePieceBytes,
                [&load](std::string_view piece) { return load.Feed(piece); }, why) &&
            load.Finish(out)) {
            out.status = {UserDataState::InUse, path, {}};
            return out;
        }
    }
    return WholeLookupTables(LoadClassifierData(folder));
}

ClassifierData LoadClassifierData(const std::string& folder) {
    UserDataStatus status;
    if (!folder.empty())
        status.path = UserTablesPath(folder);
    if (!folder.empty() && HasUserTables(folder)) {
        // A sealed store from the file straight into the tables, through one small buffer:
        // fresh memory for the whole text would cost more than reading it.
        struct stat info {};
        SealedLoad load(
            ::stat(status.path.c_str(), &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0);
        ClassifierData data;
        data.status = {UserDataState::InUse, status.path, {}};
        std::string why;
        if (ReadRegularFileLines(
                status.path, kMaxUserTablesBytes, kStorePieceBytes,
                [&load](std::string_view piece) { return load.Feed(piece); }, why) &&
            load.Finish(data))
            return data;
        FileBytes file;
        if (ReadRegularFile(status.path, kMaxUserTablesBytes, file, status.detail))
            return WholeLoad(file.View(), status.path);
        status.detail = status.path + ": " + status.detail;
        status.state = UserDataState::Unreadable;
    }
    ClassifierData data = CompiledClassifierData();
    data.status = status;
    return data;
}

ClassifierData LoadClassifierData() {
    return LoadClassifierData(UserDataFolder());
}

std::string DataReport(const ClassifierData& data) {
    std::ostringstream out;
    const UserTables& user = data.User();
    if (data.status.state == UserDataState::InUse && !user.Empty()) {
        out << Msg("tables in use: imported, from %1$s (last import %2$s), over the compiled-in "
                   "ones",
                   data.status.path, user.LastDate())
            << "\n";
        out << Msg("  imported: %1$s name(s), %2$s enterprise list(s), %3$s", user.names.size(),
                   user.enterprises.size(),
                   user.introduction.empty()
                       ? Msg("no introduction")
                       : Msg("%1$s introduction line(s)", user.introduction.size()))
            << "\n";
    } else {
        out << Msg("tables in use: compiled-in") << "\n";
        if (data.status.state != UserDataState::Absent && data.status.state != UserDataState::InUse)
            out << Msg("  the imported tables in %1$s are not used: %2$s", data.status.path,
                       data.status.detail)
                << "\n";
    }

    // The records in use with their sources: an imported one under its import's key.
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < user.citations.size(); ++i)
        keys.push_back(ImportedKey(i));
    const auto records = [&keys](const ClassifierTable& table,
                                 std::span<const CompiledRecord> compiled,
                                 const std::vector<UserRecord>& imported) {
        std::map<std::string_view, const CompiledRecord*> byCode;
        for (const auto& r : compiled)
            byCode[RecordCode(r.record)] = &r;
        std::map<std::string_view, std::size_t> importedCitation;
        for (const auto& r : imported)
            importedCitation[r.code] = r.citation;
        std::vector<CompiledRecord> out;
        out.reserve(table.Count());
        for (std::size_t i = 0; i < table.Count(); ++i) {
            const std::string_view record = table.At(i);
            const std::string_view code = RecordCode(record);
            if (const auto it = importedCitation.find(code); it != importedCitation.end())
                out.push_back({record, keys.at(it->second), SourceKind::Imported});
            else if (const auto c = byCode.find(code); c != byCode.end())
                out.push_back({record, c->second->source, c->second->kind});
        }
        return out;
    };
    const auto names = records(data.names, CompiledNames(), user.names);
    const auto enterprises = records(data.enterprises, CompiledEnterprises(), user.enterprises);
    std::vector<CompiledLine> introduction;
    if (user.introduction.empty()) {
        const auto compiled = CompiledIntroductionLines();
        introduction.assign(compiled.begin(), compiled.end());
    } else {
        for (const auto& line : data.introduction)
            introduction.push_back(
                {line, keys.at(user.introductionCitation), SourceKind::Imported});
    }
    // The report's citations are Windows-1251, as the compiled-in ones are.
    std::vector<std::string> texts;
    texts.reserve(user.citations.size() * 3);
    std::vector<CompiledSource> sources(CompiledSources().begin(), CompiledSources().end());
    for (const auto& s : SourcesInUse(user)) {
        if (s.kind != SourceKind::Imported)
            continue;
        texts.push_back(Utf8ToCp1251(s.title));
        const std::string_view title = texts.back();
        texts.push_back(Utf8ToCp1251(s.date));
        const std::string_view date = texts.back();
        texts.push_back(Utf8ToCp1251(s.where));
        sources.push_back({keys.at(sources.size() - CompiledSources().size()), s.kind, title, date,
                           texts.back(), ""});
    }
    out << Cp1251ToUtf8(DataReport(names, enterprises, introduction, sources));
    return out.str();
}

std::string CitedFileName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    if (!IsWellFormedUtf8(name))
        name = Cp1251ToUtf8(name);
    return name;
}

namespace {

// A table's text in use for `code`, Windows-1251: that of its first record of the code.
class TextsInUse {
public:
    explicit TextsInUse(const ClassifierTable& table) : m_table(table), m_index(table) {}

    std::optional<std::string_view> Find(std::string_view code) const {
        if (IsCode(code)) {
            const auto record = m_index.Find(code);
            return record ? std::optional(RecordText(*record)) : std::nullopt;
        }
        for (std::size_t i = 0; i < m_table.Count(); ++i)
            if (RecordCode(m_table.At(i)) == code)
                return RecordText(m_table.At(i));
        return std::nullopt;
    }

    // The text in use, UTF-8; empty when the code has none.
    std::string Utf8(std::string_view code) const {
        const auto text = Find(code);
        return text ? Cp1251ToUtf8(*text) : std::string();
    }

private:
    const ClassifierTable& m_table;
    CodeIndex m_index;
};

// The records of an earlier import in code order, the last one of a code where one repeats.
std::vector<const UserRecord*> ByCode(const std::vector<UserRecord>& records) {
    std::vector<const UserRecord*> out;
    out.reserve(records.size());
    for (const auto& r : records)
        out.push_back(&r);
    std::stable_sort(out.begin(), out.end(),
                     [](const UserRecord* a, const UserRecord* b) { return a->code < b->code; });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i + 1 < out.size() && out[i + 1]->code == out[i]->code)
            continue;
        out[kept++] = out[i];
    }
    out.resize(kept);
    return out;
}

template <typename T, typename Code>
auto FindCode(std::vector<T>& sorted, std::string_view code, Code codeOf) {
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), code,
                                     [&](const T& r, std::string_view c) { return codeOf(r) < c; });
    return it != sorted.end() && codeOf(*it) == code ? it : sorted.end();
}

// Marks a record reverted with no earlier one to go back to; dropped once a pass is done.
constexpr std::size_t kDropped = static_cast<std::size_t>(-1);

} // namespace

// The tables are built in code order from sorted records rather than trees of them: an import
// of megabytes would otherwise spend on its trees more than on its texts.
ImportOutcome MergeImport(const ClassifierData& current, std::vector<ImportedRecord> records,
                          const std::optional<ImportedIntroduction>& introduction,
                          const std::string& date) {
    ImportOutcome outcome;
    const UserTables& earlier = current.User();
    const std::size_t earlierCitations = earlier.citations.size();
    UserTables tables;
    tables.citations = earlier.citations;
    tables.introduction = earlier.introduction;
    tables.introductionCitation = earlier.introductionCitation;

    // The citations: earlier imports' and one for each file of this one.
    std::map<std::string, std::size_t> fileCitation;
    const auto citationOf = [&](const std::string& file) {
        const auto it = fileCitation.find(file);
        if (it != fileCitation.end())
            return it->second;
        tables.citations.push_back({CitedFileName(file), date});
        return fileCitation[file] = tables.citations.size() - 1;
    };

    // Text in use before the import, by code.
    const TextsInUse namesBefore(current.names), listsBefore(current.enterprises);
    const std::vector<const UserRecord*> namesEarlier = ByCode(earlier.names),
                                         listsEarlier = ByCode(earlier.enterprises);

    // Which input line gave each code, so a rejection can name it: the last record of each
    // code, in code order; a code given again is said at the later record, in input order.
    std::vector<ImportedRecord*> from;
    from.reserve(records.size());
    for (auto& r : records)
        from.push_back(&r);
    std::stable_sort(
        from.begin(), from.end(),
        [](const ImportedRecord* a, const ImportedRecord* b) { return a->code < b->code; });
    {
        std::vector<std::pair<const ImportedRecord*, const ImportedRecord*>>
            again; // later, earlier
        std::size_t kept = 0;
        for (std::size_t i = 0; i < from.size(); ++i) {
            if (i + 1 < from.size() && from[i + 1]->code == from[i]->code) {
                again.push_back({from[i + 1], from[i]});
                continue;
            }
            from[kept++] = from[i];
        }
        from.resize(kept);
        std::sort(again.begin(), again.end());
        for (const auto& [later, before] : again) {
            // Given again word for word (part files that overlap, one copy in two encodings),
            // a record loses nothing: it is one record, and no line is left out.
            if (later->name == before->name && later->enterprises == before->enterprises) {
                ++outcome.repeated;
                continue;
            }
            outcome.leftOut.push_back({before->file, before->line,
                                       Msg("%1$s: given again at %2$s:%3$s; the later record is "
                                           "taken",
                                           later->code, CitedFileName(later->file), later->line)});
        }
    }
    // A text the import only repeats keeps the record in use and its source: every shipped
    // kind ranks above the imported one.
    const auto same = [](const TextsInUse& before, const std::string& code,
                         const std::string& text) {
        const auto held = before.Find(code);
        return held && Cp1251ToUtf8(*held) == text;
    };
    // An empty name or list is one the file does not give: the one in use stays. The earlier
    // import's records go in where their codes fall, unless the file replaces them.
    enum Flag : unsigned char { kListTaken = 1, kConfirmed = 2 };
    std::vector<unsigned char> flags(from.size(), 0);
    tables.names.reserve(namesEarlier.size() + from.size());
    tables.enterprises.reserve(listsEarlier.size() + from.size());
    std::size_t nextName = 0, nextList = 0;
    const auto earlierBefore = [](const std::vector<const UserRecord*>& sorted, std::size_t& next,
                                  std::string_view code, std::vector<UserRecord>& out) {
        while (next < sorted.size() && sorted[next]->code < code)
            out.push_back(*sorted[next++]);
    };
    const auto take = [&](const std::vector<const UserRecord*>& sorted, std::size_t& next,
                          std::vector<UserRecord>& out, const std::string& code, std::string& text,
                          std::size_t citation) {
        out.push_back({code, std::move(text), citation});
        if (next < sorted.size() && sorted[next]->code == code)
            ++next; // replaced
    };
    for (std::size_t f = 0; f < from.size(); ++f) {
        ImportedRecord& r = *from[f];
        const std::string& code = r.code;
        const std::size_t citation = citationOf(r.file);
        if (r.name.empty() && r.enterprises.empty())
            outcome.leftOut.push_back(
                {r.file, r.line, Msg("%1$s: neither a name nor a list", code)});
        earlierBefore(namesEarlier, nextName, code, tables.names);
        earlierBefore(listsEarlier, nextList, code, tables.enterprises);
        if (!r.name.empty()) {
            if (same(namesBefore, code, r.name))
                flags[f] |= kConfirmed;
            else
                take(namesEarlier, nextName, tables.names, code, r.name, citation);
        }
        if (!r.enterprises.empty()) {
            if (same(listsBefore, code, r.enterprises)) {
                flags[f] |= kConfirmed;
            } else {
                take(listsEarlier, nextList, tables.enterprises, code, r.enterprises, citation);
                flags[f] |= kListTaken;
            }
        }
    }
    while (nextName < namesEarlier.size())
        tables.names.push_back(*namesEarlier[nextName++]);
    while (nextList < listsEarlier.size())
        tables.enterprises.push_back(*listsEarlier[nextList++]);

    // The texts are in the tables now: what a rejection names of each record is kept apart, in
    // code order, and the records go before the check.
    struct Origin {
        std::string code;
        std::size_t file; // in `files`
        int line;
    };
    std::vector<std::string> files;
    std::vector<Origin> origins;
    origins.reserve(from.size());
    for (ImportedRecord* r : from) {
        auto file = std::find(files.begin(), files.end(), r->file);
        if (file == files.end())
            file = files.insert(file, r->file);
        origins.push_back(
            {std::move(r->code), static_cast<std::size_t>(file - files.begin()), r->line});
    }
    std::vector<ImportedRecord*>().swap(from);
    std::vector<ImportedRecord>().swap(records);
    const auto fromOf = [&](std::string_view code) {
        return FindCode(origins, code, [](const Origin& o) -> std::string_view { return o.code; });
    };

    const auto held = [](std::vector<UserRecord>& table, std::string_view code) -> UserRecord* {
        const auto it =
            FindCode(table, code, [](const UserRecord& r) -> std::string_view { return r.code; });
        return it == table.end() || it->citation == kDropped ? nullptr : &*it;
    };
    const auto revert = [&](std::vector<UserRecord>& table,
                            const std::vector<const UserRecord*>& before, const std::string& code) {
        UserRecord* r = held(table, code);
        if (!r)
            return;
        const auto e =
            std::lower_bound(before.begin(), before.end(), code,
                             [](const UserRecord* u, const std::string& c) { return u->code < c; });
        if (e != before.end() && (*e)->code == code)
            *r = **e;
        else
            r->citation = kDropped;
    };

    // The introduction comes whole or not at all: a line the check rejects leaves it out.
    if (introduction) {
        std::vector<DataError> errors;
        const std::size_t citation = citationOf(introduction->file);
        CheckIntroduction(IntroLines(introduction->lines, citation), introduction->file,
                          SourcesInUse(tables), errors);
        if (introduction->lines.empty())
            outcome.leftOut.push_back({introduction->file, 0, Msg("the introduction is empty")});
        for (const auto& e : errors)
            outcome.leftOut.push_back(
                {e.file, e.line, Msg("%1$s; the introduction is not taken", e.message)});
        if (errors.empty() && !introduction->lines.empty()) {
            tables.introduction = introduction->lines;
            tables.introductionCitation = citation;
            outcome.introductionTaken = true;
        }
    }

    // What the check rejects is put back as it was, until the tables pass.
    // The notes of records the check refused, each with its record in `origins`.
    std::vector<std::pair<std::size_t, std::size_t>> refused;
    for (;;) {
        std::vector<DataError> errors;
        std::vector<std::string> codes; // of each error's record, taken before any changes
        {
            ImportedKeys keys;
            const Merged n = ForCheck(CompiledNames(), tables.names, keys);
            const Merged e = ForCheck(CompiledEnterprises(), tables.enterprises, keys);
            errors = Check(n, e, tables);
            if (errors.empty())
                break;
            for (const auto& error : errors) {
                const Merged& merged = error.file == kNamesFile ? n : e;
                codes.push_back(
                    error.file == kIntroductionFile
                        ? std::string()
                        : std::string(
                              merged.records.at(static_cast<std::size_t>(error.line - 1)).code));
            }
        }
        bool reverted = false;
        for (std::size_t i = 0; i < errors.size(); ++i) {
            const DataError& error = errors[i];
            if (error.file == kIntroductionFile)
                continue;
            const bool inNames = error.file == kNamesFile;
            const std::string& code = codes[i];
            const auto source = fromOf(code);
            auto& table = inNames ? tables.names : tables.enterprises;
            const UserRecord* r = held(table, code);
            if (source == origins.end() || !r || r->citation < earlierCitations)
                continue;
            const auto f = static_cast<std::size_t>(source - origins.begin());
            outcome.leftOut.push_back({files[source->file], source->line,
                                       Msg("%1$s: %2$s; not imported", code, error.message)});
            refused.push_back({outcome.leftOut.size() - 1, f});
            revert(table, inNames ? namesEarlier : listsEarlier, code);
            if (!inNames)
                flags[f] &= static_cast<unsigned char>(~kListTaken);
            // A name left out takes its list with it: a list never stands without its name.
            if (inNames && (flags[f] & kListTaken)) {
                flags[f] &= static_cast<unsigned char>(~kListTaken);
                revert(tables.enterprises, listsEarlier, code);
            }
            reverted = true;
        }
        if (!reverted) {
            for (const auto& error : errors)
                outcome.errors.push_back(FormatError(error));
            return outcome;
        }
        for (auto* table : {&tables.names, &tables.enterprises})
            table->erase(std::remove_if(table->begin(), table->end(),
                                        [](const UserRecord& r) { return r.citation == kDropped; }),
                         table->end());
    }

    // A grouping is taken when a text of it went in or was already so.
    const auto stored = [&](std::vector<UserRecord>& table, const std::string& code) {
        const UserRecord* r = held(table, code);
        return r && r->citation >= earlierCitations;
    };
    std::vector<bool> taken(origins.size(), false);
    for (std::size_t f = 0; f < origins.size(); ++f) {
        const std::string& code = origins[f].code;
        const bool changed = stored(tables.names, code) || stored(tables.enterprises, code);
        const bool confirmed = flags[f] & kConfirmed;
        taken[f] = changed || confirmed;
        if (changed || confirmed)
            ++outcome.taken;
        if (!changed && confirmed)
            ++outcome.unchanged;
    }
    // A line counts once: a record taken but for a text is taken in part, and a record refused
    // for its name and its list is one line left out.
    std::vector<bool> counted(origins.size(), false);
    for (const auto& [note, f] : refused) {
        if (taken[f])
            outcome.leftOut[note].inPart = true;
        else if (counted[f])
            outcome.leftOut[note].records = 0;
        counted[f] = true;
    }

    // Only the citations still cited are kept, renumbered in order.
    std::vector<std::size_t> renumber(tables.citations.size(), 0);
    std::vector<bool> used(tables.citations.size(), false);
    for (const auto* table : {&tables.names, &tables.enterprises})
        for (const auto& r : *table)
            used[r.citation] = true;
    if (!tables.introduction.empty())
        used[tables.introductionCitation] = true;
    std::vector<ImportCitation> kept;
    for (std::size_t i = 0; i < tables.citations.size(); ++i)
        if (used[i]) {
            renumber[i] = kept.size();
            kept.push_back(tables.citations[i]);
        }
    for (auto* table : {&tables.names, &tables.enterprises})
        for (auto& r : *table)
            r.citation = renumber[r.citation];
    tables.introductionCitation =
        tables.introduction.empty() ? 0 : renumber[tables.introductionCitation];
    const std::size_t firstNew = std::count(
        used.begin(), used.begin() + static_cast<std::ptrdiff_t>(earlierCitations), true);
    tables.citations = std::move(kept);

    // What replaced what.
    std::size_t changed = 0;
    for (const auto* table : {&tables.names, &tables.enterprises})
        changed += static_cast<std::size_t>(
            std::count_if(table->begin(), table->end(),
                          [firstNew](const UserRecord& r) { return r.citation >= firstNew; }));
    outcome.changes.reserve(changed);
    for (const bool isList : {false, true}) {
        const auto& table = isList ? tables.enterprises : tables.names;
        const TextsInUse& before = isList ? listsBefore : namesBefore;
        for (const auto& r : table) {
            if (r.citation < firstNew)
                continue;
            outcome.changes.push_back({isList, r.code, before.Utf8(r.code), r.text});
        }
    }
    outcome.tables = std::move(tables);
    return outcome;
}

} // namespace okonh
