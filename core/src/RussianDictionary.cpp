// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/RussianDictionary.h"

#include "okonh/Encoding.h"
#include "okonh/Messages.h"
#include "okonh/WordForms.h"

#include <algorithm>
#include <cstdlib>
#include <hunspell.hxx>
#include <stdexcept>
#include <sys/stat.h>

namespace okonh {
namespace {

// Finds the dictionary forms of a Russian word and the word it is derived from, with Hunspell
// confirming each guess. Words come in folded and in Windows-1251, where a letter is one byte, so
// endings are cut and swapped by byte position; they turn to UTF-8 only for Hunspell. Stems asks
// Hunspell, IsLemma and Lemmas build on it, and Sources runs a list of suffix rules over IsLemma
// and ends in Lemmas. One dictionary is loaded at the first request and shared for the rest of the
// run.
std::string Cp(std::string_view utf8) {
    return Utf8ToCp1251(utf8);
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool EndsWith(std::string_view word, std::string_view end) {
    return word.size() >= end.size() && word.substr(word.size() - end.size()) == end;
}

// The letters of the rules, in Windows-1251.
struct Letters {
    std::string vowels = Cp("аеиоуыэюяё");
    char o = Cp("о")[0], e = Cp("е")[0], i = Cp("и")[0], shortI = Cp("й")[0], soft = Cp("ь")[0],
         hard = Cp("ъ")[0];
    bool IsVowel(char c) const { return vowels.find(c) != std::string::npos; }
    // In Windows-1251 the small letters «а» to «я» fill 0xE0 to 0xFF, so capitals, digits and
    // Latin letters fail the first test. The cast is needed because a plain char may be signed and
    // would then compare as negative.
    bool IsConsonant(char c) const {
        return static_cast<unsigned char>(c) >= 0xE0 && !IsVowel(c) && c != shortI && c != soft &&
               c != hard;
    }
};

const Letters& L() {
    static const Letters letters;
    return letters;
}

// A derived word's ending and the endings of the word it is made from, in the order tried.
struct Derivation {
    std::vector<std::string> suffixes;
    std::vector<std::string> sources;
    // How the stem left after the suffix is cut becomes the stems to try: unchanged, first without
    // its final «ь», or with the changes of AlternatingBases.
    enum class Base { AsIs, SoftSignFirst, Alternating } base = Base::AsIs;
};

std::vector<Derivation> MakeDerivations() {
    const auto list = [](std::initializer_list<const char*> utf8) {
        std::vector<std::string> out;
        for (const char* s : utf8)
            out.push_back(Cp(s));
        return out;
    };
    using B = Derivation::Base;
    // Longer and surer suffixes first: the first rule that the dictionary confirms wins.
    return {
        {list({"ительный"}), list({"ение"}), B::AsIs},   // машиностроительный
        {list({"ственный"}), list({"ство"}), B::AsIs},   // производственный
        {list({"ческий"}), list({"ство", ""}), B::AsIs}, // птицеводческий
        {list({"яной"}), list({"ь", "я"}), B::AsIs},     // нефтяной, земляной
        {list({"овый", "овой", "евый", "евой"}), list({"", "а", "о", "ь", "й", "я"}), B::AsIs},
        {list({"ский", "ской"}), list({"о", "е", "", "а", "ь"}), B::SoftSignFirst}, // сельский
        // «ь» before a bare stem: медный is made from медь, not from мед.
        {list({"ный", "ной", "ний"}), list({"ь", "", "о", "а", "я", "е", "ы", "и"}),
         B::Alternating}, // молочный, яичный, оконный
        {list({"ость"}), list({"ый", "ой", "ий"}), B::AsIs}, // промышленность
        {list({"ство"}), list({""}), B::AsIs},               // птицеводство
    };
}

const std::vector<Derivation>& Derivations() {
    static const std::vector<Derivation> rules = MakeDerivations();
    return rules;
}

// The stems a derived word's stem may stand for in the word it is made from: consonant changes
// (молоч → молок, яич → яиц), a fleeting vowel (окон → окн) and «и» for «й» (яиц → яйц).
std::vector<std::string> AlternatingBases(const std::string& base) {
    const Letters& l = L();
    std::vector<std::string> out{base};
    const auto alternates = [](char last) -> std::vector<std::string> {
        const std::string c(1, last);
        if (c == Cp("ч"))
            return {Cp("к"), Cp("ц")};
        if (c == Cp("ж"))
            return {Cp("г")};
        if (c == Cp("ш"))
            return {Cp("х")};
        return {};
    };
    // The base must not be empty here; Sources leaves at least two letters.
    for (const std::string& a : alternates(base.back()))
        out.push_back(base.substr(0, base.size() - 1) + a);
    // Fixed before the loop, which appends to the same vector, so a stem made below is not altered
    // a second time. «яич» gives «яик» and «яиц» above, then «яйч», «яйк» and «яйц» here.
    const std::size_t changed = out.size();
    for (std::size_t k = 0; k < changed; ++k) {
        const std::string& b = out[k];
        if (b.size() < 3)
            continue;
        const char v = b[b.size() - 2], before = b[b.size() - 3];
        // The new string is complete before push_back may move the vector's contents, and b is not
        // used after that.
        if ((v == l.o || v == l.e) && l.IsConsonant(before))
            out.push_back(b.substr(0, b.size() - 2) + b.back());
        else if (v == l.i && l.IsVowel(before))
            out.push_back(b.substr(0, b.size() - 2) + l.shortI + b.back());
    }
    return out;
}

} // namespace

RussianDictionary::RussianDictionary(const std::string& folder) {
    const std::string aff = folder + "/ru_RU.aff", dic = folder + "/ru_RU.dic";
    // Hunspell would read a FIFO or a folder as well, and say nothing of a missing file.
    if (!IsRegularFile(aff) || !IsRegularFile(dic))
        throw std::runtime_error(Msg("no ru_RU.aff and ru_RU.dic in %1$s", folder));
    m_hunspell = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
    // Words are passed to Hunspell, and its stems read back, as UTF-8; with another encoding
    // lookups would fail without an error.
    if (m_hunspell->get_dict_encoding() != "UTF-8")
        throw std::runtime_error(
            Msg("%1$s/ru_RU.aff is in %2$s, not UTF-8", folder, m_hunspell->get_dict_encoding()));
    // A common word as a probe: files that load but hold no usable Russian words are refused here,
    // so that OfThisRun goes on to the next folder.
    if (!m_hunspell->spell(std::string("молоко")))
        throw std::runtime_error(Msg("%1$s does not know Russian words", dic));
}

// Defined here, where Hunspell is a complete type, as unique_ptr needs to delete it.
RussianDictionary::~RussianDictionary() = default;

// The folders of DICPATH come first, in their order, so they win over the system one.
std::vector<std::string> RussianDictionary::Folders() {
    std::vector<std::string> folders;
    if (const char* paths = std::getenv("DICPATH"); paths != nullptr) {
        const std::string_view all(paths);
        // Empty parts are skipped: «a::b» gives «a» at 0, nothing at 2 and «b» at 3, then at
        // becomes 5, past the size of 4, and the loop ends.
        for (std::size_t at = 0; at <= all.size();) {
            const std::size_t end = std::min(all.find(':', at), all.size());
            if (end > at)
                folders.emplace_back(all.substr(at, end - at));
            at = end + 1;
        }
    }
    folders.emplace_back("/usr/share/hunspell");
    return folders;
}

namespace {

// Holds either a dictionary and an empty fault, or no dictionary and the reasons from each folder
// tried.
struct Loaded {
    std::unique_ptr<RussianDictionary> dictionary;
    std::string fault;
};

// The static is set once, even with several threads asking. A failure is kept too: a dictionary
// installed later is not seen until the next start.
const Loaded& LoadedOfThisRun() {
    static const Loaded loaded = [] {
        Loaded l;
        std::string faults;
        for (const std::string& folder : RussianDictionary::Folders()) {
            try {
                l.dictionary = std::make_unique<RussianDictionary>(folder);
                // The first folder that loads ends the search, and the faults of those before it
                // are dropped.
                return l;
            } catch (const std::exception& e) {
                faults += (faults.empty() ? "" : "; ") + std::string(e.what());
            }
        }
        l.fault = faults;
        return l;
    }();
    return loaded;
}

} // namespace

// Null when no folder gave a dictionary. The static keeps ownership, so callers must not delete
// it.
RussianDictionary* RussianDictionary::OfThisRun() {
    return LoadedOfThisRun().dictionary.get();
}

std::string RussianDictionary::FaultOfThisRun() {
    return LoadedOfThisRun().fault;
}

std::vector<std::string> RussianDictionary::Stems(std::string_view folded) {
    std::vector<std::string> out;
    if (folded.empty())
        return out;
    const std::vector<std::string> stems = m_hunspell->stem(Cp1251ToUtf8(folded));
    for (const std::string& s : stems) {
        // A stem with a letter outside Windows-1251 could not be compared with the folded words.
        if (!HasCp1251Form(s))
            continue;
        std::string lemma;
        WordForms::Fold(Utf8ToCp1251(s), lemma);
        // Different stems may fold to the same word; the first keeps its place.
        if (std::find(out.begin(), out.end(), lemma) == out.end())
            out.push_back(std::move(lemma));
    }
    return out;
}

// Correct spelling alone is not enough, as inflected forms pass it too: the word must also be
// among its own stems.
bool RussianDictionary::IsLemma(std::string_view folded) {
    if (folded.empty() || !m_hunspell->spell(Cp1251ToUtf8(folded)))
        return false;
    const std::vector<std::string> stems = Stems(folded);
    return std::find(stems.begin(), stems.end(), folded) != stems.end();
}

std::vector<std::string> RussianDictionary::Lemmas(std::string_view folded) {
    std::vector<std::string> lemmas = Stems(folded);
    const Letters& l = L();
    // A form the dictionary keeps as an entry of its own: a plural without ending whose last
    // syllable has a fleeting vowel, or «и» standing for «й».
    if (lemmas.size() != 1 || lemmas.front() != folded || folded.size() < 3 ||
        !l.IsConsonant(folded.back()))
        return lemmas;
    // The word's own entry stays first in the result; what is found below is added after it.
    const std::string word(folded);
    const char v = word[word.size() - 2], last = word.back();
    const std::string before = word.substr(0, word.size() - 2);
    std::vector<std::string> bases;
    // The vowel is dropped or replaced by «ь» or «й»: «окон» gives «окн», «писем» gives «письм»,
    // «копеек» gives «копейк». The endings below then make «окно», «письмо» and «копейка», and
    // IsLemma discards the combinations that are no words.
    if (v == l.o || v == l.e)
        bases = {before + last, before + l.soft + last, before + l.shortI + last};
    else if (v == l.i)
        bases = {before + l.shortI + last};
    static const std::vector<std::string> endings = {Cp("о"), Cp("а"), Cp("е"), Cp("я")};
    for (const std::string& base : bases)
        for (const std::string& ending : endings)
            if (const std::string lemma = base + ending; IsLemma(lemma))
                lemmas.push_back(lemma);
    return lemmas;
}

// Goes one step back only: the source found is not itself taken apart. Empty when no rule leads to
// a word the dictionary has.
std::vector<std::string> RussianDictionary::Sources(std::string_view lemma) {
    for (const Derivation& rule : Derivations()) {
        // The suffixes of one rule are equally long, so at most one can match. The two letters
        // required before it keep base.back() valid below.
        const auto suffix = std::find_if(rule.suffixes.begin(), rule.suffixes.end(),
                                         [&](const std::string& s) { return EndsWith(lemma, s); });
        if (suffix == rule.suffixes.end() || lemma.size() < suffix->size() + 2)
            continue;
        const std::string base(lemma.substr(0, lemma.size() - suffix->size()));
        std::vector<std::string> bases;
        switch (rule.base) {
        case Derivation::Base::AsIs:
            bases = {base};
            break;
        case Derivation::Base::SoftSignFirst:
            // «сельский» leaves «сель», so «сел» is tried first and with «о» gives «село».
            if (base.back() == L().soft)
                bases.push_back(base.substr(0, base.size() - 1));
            bases.push_back(base);
            break;
        case Derivation::Base::Alternating:
            bases = AlternatingBases(base);
            break;
        }
        // All endings are tried on one stem before the next stem. For «молочный» that is «молоч»,
        // then «молок», which with «о» gives «молоко».
        for (const std::string& b : bases)
            for (const std::string& ending : rule.sources)
                if (const std::string source = b + ending; source != lemma && IsLemma(source))
                    return Lemmas(source);
    }
    return {};
}

} // namespace okonh
