// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/KeyTable.h"

#include "okonh/Encoding.h"
#include "okonh/Text.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace okonh {
namespace {

// Recognises OKVED editions in free text, brings OKVED codes to one spelling and holds an imported
// OKONH to OKVED key as sorted tables. The KeyTable constructor sorts both tables and drops
// repeats, and the lookups rest on that order: TargetsOf and NameOf search by halves, while
// SourcesOf and OkonhCodesCovered count on equal OKONH codes standing together. TargetsOf joins
// each pair to its name through NameOf, and TargetsText prints the result. Edition texts are
// compared as squeezed CP1251, so UTF-8 is converted before it is searched.
constexpr OkvedEdition kEditions[] = {OkvedEdition::Ok029_2001, OkvedEdition::Ok029_2007,
                                      OkvedEdition::Ok029_2014};

// Lower case with every blank, hyphen and dash gone, so that «ОК 029 – 2001» and «ок029-2001»
// read alike.
std::string Squeezed(std::string_view cp1251) {
    std::string out;
    out.reserve(cp1251.size());
    for (const char c : cp1251) {
        // A plain char may be signed, and 0x96 would then compare as a negative number. The byte
        // tests hold for CP1251 only: in UTF-8 the second byte of «Ж» is 0x96 too.
        const auto b = static_cast<unsigned char>(c);
        // 0x96 and 0x97 are the en and em dash, 0xA0 the no-break space.
        if (IsBlank(c) || c == '-' || b == 0x96 || b == 0x97 || b == 0xA0)
            continue;
        out += ToLower(c);
    }
    return out;
}

// False past the end, so a number that closes the text counts as complete. The comma is there for
// decimals written as "1,1".
bool DigitOrDotAt(const std::string& s, std::size_t at) {
    return at < s.size() && (IsDigit(s[at]) || s[at] == '.' || s[at] == ',');
}

} // namespace

std::string_view EditionName(OkvedEdition edition) {
    switch (edition) {
    case OkvedEdition::Ok029_2001:
        return "ОК 029-2001";
    case OkvedEdition::Ok029_2007:
        return "ОК 029-2007";
    case OkvedEdition::Ok029_2014:
        return "ОК 029-2014";
    }
    return "ОК 029-2001";
}

// FormatKey writes these tags into the store and ParseKey matches them exactly, so a changed tag
// makes stores already written fail to parse.
std::string_view EditionTag(OkvedEdition edition) {
    switch (edition) {
    case OkvedEdition::Ok029_2001:
        return "2001";
    case OkvedEdition::Ok029_2007:
        return "2007";
    case OkvedEdition::Ok029_2014:
        return "2014";
    }
    // Reached only by a value outside the three enumerators.
    return "2001";
}

// Tries exact spellings first, then a mention inside longer text, then the short names. `edition`
// is written only when the result is true.
bool ParseEdition(std::string_view utf8, OkvedEdition& edition) {
    const std::string word = Squeezed(Utf8ToCp1251(utf8));
    for (const OkvedEdition e : kEditions) {
        const std::string tag(EditionTag(e));
        // Takes "2014", "029-2014" and "OK 029-2014" with Latin or Cyrillic letters, since
        // squeezing has already removed case, blanks and dashes.
        if (word == tag || word == Squeezed(Utf8ToCp1251(EditionName(e))) ||
            word == "ok029" + tag || word == "029" + tag) {
            edition = e;
            return true;
        }
    }
    // A longer text counts only if it names exactly one edition: «ОКВЭД 2» gives 2014, while a
    // text naming two is ambiguous and ends in false.
    const auto named = EditionsNamedIn(Utf8ToCp1251(utf8));
    if (named.size() == 1) {
        edition = named.front();
        return true;
    }
    // The editions' common short names.
    if (word == "1" || word == "1.0") {
        edition = OkvedEdition::Ok029_2001;
        return true;
    }
    if (word == "1.1") {
        edition = OkvedEdition::Ok029_2007;
        return true;
    }
    if (word == "2") {
        edition = OkvedEdition::Ok029_2014;
        return true;
    }
    return false;
}

// Gathers the place of each mention in `at`, sorts by place, then keeps the first mention of each
// edition.
std::vector<OkvedEdition> EditionsNamedIn(std::string_view cp1251) {
    const std::string text = Squeezed(cp1251);
    std::vector<OkvedEdition> found;
    const auto add = [&found](OkvedEdition e) {
        if (std::find(found.begin(), found.end(), e) == found.end())
            found.push_back(e);
    };
    // Each mention in the order it stands.
    std::vector<std::pair<std::size_t, OkvedEdition>> at;
    for (const OkvedEdition e : kEditions) {
        // The Cyrillic and the Latin letters look the same in print but differ in bytes, so both
        // prefixes are searched.
        static const std::string kOk = Utf8ToCp1251("ок029");
        for (const std::string& prefix : {kOk, std::string("ok029")}) {
            const std::string wanted = prefix + std::string(EditionTag(e));
            // A digit right after the year makes it part of a longer number: «ОК 029-20141» names
            // no edition. The end of the text counts as a blank.
            for (auto p = text.find(wanted); p != std::string::npos; p = text.find(wanted, p + 1))
                if (!IsDigit(p + wanted.size() < text.size() ? text[p + wanted.size()] : ' '))
                    at.emplace_back(p, e);
        }
    }
    // «ОКВЭД 2» and «ОКВЭД 1.1»; a bare «ОКВЭД» names none.
    static const std::string okved = Utf8ToCp1251("оквэд");
    for (auto p = text.find(okved); p != std::string::npos; p = text.find(okved, p + 1)) {
        // At most text.size(), which compare accepts, so a bare mention at the very end simply
        // matches nothing. In «ОКВЭД 2001» the "2" is followed by a digit and is passed over.
        const std::size_t after = p + okved.size();
        if (text.compare(after, 3, "1.1") == 0 && !DigitOrDotAt(text, after + 3))
            at.emplace_back(p, OkvedEdition::Ok029_2007);
        else if (text.compare(after, 1, "2") == 0 && !DigitOrDotAt(text, after + 1))
            at.emplace_back(p, OkvedEdition::Ok029_2014);
    }
    // The searches ran edition by edition, so the places are out of reading order until here.
    // «ОКВЭД 2, ОК 029-2001» gives 2014, then 2001.
    std::sort(at.begin(), at.end());
    for (const auto& [p, e] : at)
        add(e);
    return found;
}

// Returns the dotted form, or an empty string for what is not a code: "01241" and "01.24.1." both
// become "01.24.1". A code already in this form comes back unchanged, which ParseKey uses to check
// stored codes.
std::string NormalOkved(std::string_view written) {
    std::string s;
    for (const char c : written)
        if (!IsBlank(c) && static_cast<unsigned char>(c) != 0xA0)
            s += c;
    while (!s.empty() && s.back() == '.')
        s.pop_back();
    // Eight characters hold the longest form, three pairs of digits and two dots, as in
    // "01.24.11".
    if (s.empty() || s.size() > 8)
        return {};
    std::vector<std::string> groups;
    if (s.find('.') == std::string::npos) {
        // Undotted: the digits fall into groups of two, the last may hold one.
        if (!AllDigits(s) || s.size() < 2 || s.size() > 6)
            return {};
        for (std::size_t i = 0; i < s.size(); i += 2)
            groups.push_back(s.substr(i, 2));
    } else {
        // Empty groups are kept, so "01..2" yields an empty middle group and is refused below.
        std::size_t start = 0;
        for (;;) {
            const auto dot = s.find('.', start);
            groups.push_back(s.substr(start, dot == std::string::npos ? dot : dot - start));
            if (dot == std::string::npos)
                break;
            start = dot + 1;
        }
    }
    if (groups.size() > 3 || groups[0].size() != 2)
        return {};
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const std::string& g = groups[i];
        if (g.empty() || g.size() > 2 || !AllDigits(g))
            return {};
        // Only the last group may hold one digit: 01.2 and 01.24.1, never 01.2.4.
        if (g.size() == 1 && i + 1 != groups.size())
            return {};
    }
    std::string out = groups[0];
    for (std::size_t i = 1; i < groups.size(); ++i)
        out += "." + groups[i];
    return out;
}

// The result is CP1251: names are appended as held, and only the edition's name needs converting.
std::string TargetsText(const std::vector<KeyTarget>& targets) {
    std::string out;
    for (const auto& t : targets) {
        if (!out.empty())
            out += "; ";
        out += t.okved;
        if (t.name)
            out.append(" ").append(*t.name);
        out.append(" (").append(Utf8ToCp1251(EditionName(t.edition))).append(")");
    }
    return out;
}

KeyTable::KeyTable(std::vector<ImportCitation> citations, std::vector<KeyPair> pairs,
                   std::vector<KeyName> names)
    : m_citations(std::move(citations)), m_pairs(std::move(pairs)), m_names(std::move(names)) {
    const auto pairKey = [](const KeyPair& p) { return std::tie(p.okonh, p.edition, p.okved); };
    // The sort is stable and unique keeps the first of equals, so when a pair is repeated the one
    // given earlier stays, with its citation. The citation is not part of the key.
    std::stable_sort(m_pairs.begin(), m_pairs.end(),
                     [&](const KeyPair& a, const KeyPair& b) { return pairKey(a) < pairKey(b); });
    m_pairs.erase(
        std::unique(m_pairs.begin(), m_pairs.end(),
                    [&](const KeyPair& a, const KeyPair& b) { return pairKey(a) == pairKey(b); }),
        m_pairs.end());
    // Edition comes before code here, and NameOf must compare in the same order or its search
    // misses names.
    const auto nameKey = [](const KeyName& n) { return std::tie(n.edition, n.okved); };
    std::stable_sort(m_names.begin(), m_names.end(),
                     [&](const KeyName& a, const KeyName& b) { return nameKey(a) < nameKey(b); });
    m_names.erase(
        std::unique(m_names.begin(), m_names.end(),
                    [&](const KeyName& a, const KeyName& b) { return nameKey(a) == nameKey(b); }),
        m_names.end());
}

// The targets come ordered by edition, then by code. An unknown OKONH code gives an empty list,
// and a target without a held name has none set.
std::vector<KeyTarget> KeyTable::TargetsOf(std::string_view okonh) const {
    std::vector<KeyTarget> out;
    auto it =
        std::lower_bound(m_pairs.begin(), m_pairs.end(), okonh,
                         [](const KeyPair& p, std::string_view code) { return p.okonh < code; });
    for (; it != m_pairs.end() && it->okonh == okonh; ++it)
        out.push_back({it->okved, it->edition, NameOf(it->edition, it->okved)});
    return out;
}

// Scans the whole table, as it is sorted by OKONH code. Pairs of one OKONH code are neighbours, so
// comparing with the last result is enough to drop a code that leads to `okved` in two editions.
std::vector<std::string> KeyTable::SourcesOf(std::string_view okved) const {
    std::vector<std::string> out;
    for (const auto& p : m_pairs)
        if (p.okved == okved && (out.empty() || out.back() != p.okonh))
            out.push_back(p.okonh);
    return out;
}

std::optional<std::string> KeyTable::NameOf(OkvedEdition edition, std::string_view okved) const {
    const auto it = std::lower_bound(
        m_names.begin(), m_names.end(), okved, [edition](const KeyName& n, std::string_view code) {
            return n.edition != edition ? n.edition < edition : n.okved < code;
        });
    // lower_bound gives the first entry not below the wanted one, which may be another code or the
    // end.
    if (it == m_names.end() || it->edition != edition || it->okved != okved)
        return std::nullopt;
    return it->name;
}

std::size_t KeyTable::OkonhCodesCovered() const {
    std::size_t count = 0;
    // Counts the places where the code changes: pairs with codes A, A, B give 2.
    for (std::size_t i = 0; i < m_pairs.size(); ++i)
        count += i == 0 || m_pairs[i].okonh != m_pairs[i - 1].okonh ? 1 : 0;
    return count;
}

std::vector<OkvedEdition> KeyTable::Editions() const {
    // The set drops repeats and sets the order by enumerator. Editions that have names but no
    // pairs are included.
    std::set<OkvedEdition> editions;
    for (const auto& p : m_pairs)
        editions.insert(p.edition);
    for (const auto& n : m_names)
        editions.insert(n.edition);
    return {editions.begin(), editions.end()};
}

std::string KeyTable::LastDate() const {
    std::string last;
    // Dates are compared as text, so the greatest is the latest only if they are written year
    // first and at a fixed width. Without citations the result is empty.
    for (const auto& c : m_citations)
        last = std::max(last, c.date);
    return last;
}

} // namespace okonh
