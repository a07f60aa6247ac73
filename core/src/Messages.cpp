// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/Messages.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

// The Russian catalogue, as msgfmt compiled po/ru.po (a GNU .mo file), built into the program.
extern "C" const unsigned char okonh_russian_catalogue[];
// Bounds every read that Catalogue makes in the array above.
extern "C" const unsigned long okonh_russian_catalogue_size;

namespace okonh {
namespace {

constexpr std::uint32_t kMoMagic = 0x950412de;

// Copies the bytes because `p` need not be aligned for a 32-bit read. They are taken in the
// machine's own byte order, so a catalogue of the other order fails the magic test.
std::uint32_t Word(const unsigned char* p) {
    std::uint32_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The .mo file's strings are looked up where they lie: its originals are sorted by their
// bytes, so a lookup is a binary search and nothing is loaded before the first one.
class Catalogue {
public:
    // A catalogue refused here leaves m_count at 0: Find then gives nothing and messages stay in
    // English.
    Catalogue(const unsigned char* data, std::size_t size) {
        if (size < 28 || Word(data) != kMoMagic)
            return;
        const std::uint32_t count = Word(data + 8), originals = Word(data + 12),
                            translations = Word(data + 16);
        // Each table entry takes 8 bytes. The offsets are tested first so that the subtractions
        // cannot wrap, and dividing avoids an overflowing product: with size 100 and a table at
        // 28, at most 9 entries fit.
        if (originals > size || translations > size || count > (size - originals) / 8 ||
            count > (size - translations) / 8)
            return;
        m_data = data;
        m_size = size;
        m_count = count;
        m_originals = originals;
        m_translations = translations;
    }

    // The translation of `id` (for a plural entry, all its forms, each ended by NUL), or empty.
    std::string_view Find(std::string_view id) const {
        // The range searched is [low, high), empty at once when there are no entries.
        std::size_t low = 0, high = m_count;
        while (low < high) {
            const std::size_t mid = low + (high - low) / 2;
            const std::string_view original = At(m_originals, mid);
            // A plural entry's original is the singular, NUL, the plural: it sorts by the first.
            const int order =
                std::string_view(original.data(), std::strlen(original.data())).compare(id);
            if (order == 0)
                return At(m_translations, mid);
            if (order < 0)
                low = mid + 1;
            else
                high = mid;
        }
        return {};
    }

private:
    std::string_view At(std::uint32_t table, std::size_t i) const {
        // An entry is a length, then an offset. Testing the offset first keeps m_size - offset
        // from wrapping, and the strict test on length leaves room for the NUL: with size 100 and
        // offset 90, length may be 9 at most.
        const std::uint32_t length = Word(m_data + table + 8 * i),
                            offset = Word(m_data + table + 8 * i + 4);
        // msgfmt ends every string with a NUL beyond its length.
        if (offset >= m_size || length >= m_size - offset || m_data[offset + length] != 0)
            return {};
        return {reinterpret_cast<const char*>(m_data) + offset, length};
    }

    // Not owned. Views returned by Find point into it, so it must outlive them.
    const unsigned char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_count = 0;
    std::uint32_t m_originals = 0, m_translations = 0;
};

const Catalogue& Russian() {
    static const Catalogue catalogue(okonh_russian_catalogue, okonh_russian_catalogue_size);
    return catalogue;
}

// The plural forms of po/ru.po's header, which the build checks it declares.
std::size_t RussianPluralForm(std::uint64_t n) {
    // 1, 21 and 101 take the first form; 11 and 111 do not.
    if (n % 10 == 1 && n % 100 != 11)
        return 0;
    // 2 to 4 and 22 to 24 take the second form. 12 to 14 are kept out by n % 100 and go on to the
    // third, with 0, 5 and 11.
    if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 10 || n % 100 >= 20))
        return 1;
    return 2;
}

bool IsCLocale(std::string_view locale) {
    return locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.");
}

// A variable set to an empty string counts as unset, so the next one is asked.
bool Set(const char* value) {
    return value != nullptr && *value != '\0';
}

// A language name of a locale or of LANGUAGE's list: "ru", "ru_RU", "ru_RU.UTF-8", "ru@...".
bool NamesLanguage(std::string_view name, std::string_view language) {
    // The name must end or meet a separator after the language, so "rus" is not "ru". The length
    // is compared before the next character is read.
    return name.starts_with(language) &&
           (name.size() == language.size() || name[language.size()] == '_' ||
            name[language.size()] == '.' || name[language.size()] == '@');
}

// Must differ from every Language value, since g_language holds either in one atomic.
constexpr int kUnset = -1;
std::atomic<int> g_language{kUnset};

} // namespace

// Null arguments count as unset. A C locale gives English whatever `language` says; otherwise the
// list outranks the locale, so "en_US.UTF-8" with the list "ru" gives Russian.
Language LanguageOfEnvironment(const char* lcAll, const char* lcMessages, const char* lang,
                               const char* language) {
    const char* chosen = Set(lcAll) ? lcAll : Set(lcMessages) ? lcMessages : Set(lang) ? lang : "";
    const std::string_view locale = chosen;
    if (IsCLocale(locale))
        return Language::English;
    if (Set(language)) {
        std::string_view list = language;
        while (!list.empty()) {
            const std::size_t colon = list.find(':');
            // Names the program has no messages for are passed over: "de:ru:en" gives Russian and
            // "en:ru" English. If none fits, the locale decides below.
            const std::string_view name = list.substr(0, colon);
            if (NamesLanguage(name, "ru"))
                return Language::Russian;
            if (NamesLanguage(name, "en") || name == "C")
                return Language::English;
            list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
        }
    }
    return NamesLanguage(locale, "ru") ? Language::Russian : Language::English;
}

// Reads the environment on the first call and keeps the answer, so later changes to the variables
// have no effect. A language stored by SetMessageLanguage is returned without asking the
// environment.
Language MessageLanguage() {
    int language = g_language.load(std::memory_order_relaxed);
    if (language == kUnset) {
        language = static_cast<int>(
            LanguageOfEnvironment(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                  std::getenv("LANG"), std::getenv("LANGUAGE")));
        // A failed exchange writes the value it found here, and that value becomes the answer.
        int unset = kUnset;
        // A language set meanwhile stays.
        if (!g_language.compare_exchange_strong(unset, language))
            language = unset;
    }
    return static_cast<Language>(language);
}

void SetMessageLanguage(Language language) {
    g_language.store(static_cast<int>(language));
}

// The result points into the catalogue or is `id` itself, so an untranslated text lives only as
// long as the caller's.
std::string_view Translate(std::string_view id, Language language) {
    // The empty id is the catalogue's header.
    if (language == Language::English || id.empty())
        return id;
    const std::string_view found = Russian().Find(id);
    // For a plural entry the cut at the first NUL leaves its first form.
    return found.empty() ? id : found.substr(0, found.find('\0'));
}

std::string_view TranslatePlural(std::string_view singular, std::string_view plural,
                                 std::uint64_t n, Language language) {
    if (language == Language::English || singular.empty())
        return n == 1 ? singular : plural;
    // The singular alone is the key, as Find compares an entry only up to its first NUL.
    std::string_view forms = Russian().Find(singular);
    if (forms.empty())
        return n == 1 ? singular : plural;
    // Each pass drops one form from the front: for n = 5 the form is 2, so two go and the third is
    // returned.
    for (std::size_t form = RussianPluralForm(n); form > 0; --form) {
        const std::size_t end = forms.find('\0');
        // A catalogue short of forms gives its last.
        if (end == std::string_view::npos)
            return forms;
        forms.remove_prefix(end + 1);
    }
    return forms.substr(0, forms.find('\0'));
}

std::string SystemError(int error) {
    // The C library's own texts, which it gives in English without a locale set.
    static constexpr struct {
        int error;
        const char* text;
    } kKnown[] = {
        {EPERM, OKONH_N_("Operation not permitted")},
        {ENOENT, OKONH_N_("No such file or directory")},
        {EIO, OKONH_N_("Input/output error")},
        {EAGAIN, OKONH_N_("Resource temporarily unavailable")},
        {ENOMEM, OKONH_N_("Cannot allocate memory")},
        {EACCES, OKONH_N_("Permission denied")},
        {EBUSY, OKONH_N_("Device or resource busy")},
        {EEXIST, OKONH_N_("File exists")},
        {ENOTDIR, OKONH_N_("Not a directory")},
        {EISDIR, OKONH_N_("Is a directory")},
        {EMFILE, OKONH_N_("Too many open files")},
        {EFBIG, OKONH_N_("File too large")},
        {ENOSPC, OKONH_N_("No space left on device")},
        {EROFS, OKONH_N_("Read-only file system")},
        {ENAMETOOLONG, OKONH_N_("File name too long")},
        {ELOOP, OKONH_N_("Too many levels of symbolic links")},
        {EDQUOT, OKONH_N_("Disk quota exceeded")},
        {ENXIO, OKONH_N_("No such device or address")},
        {ETXTBSY, OKONH_N_("Text file busy")},
    };
    // The table holds the English ids; they are translated at each call, so a changed message
    // language takes effect.
    for (const auto& known : kKnown)
        if (known.error == error)
            return std::string(Translate(known.text, MessageLanguage()));
    // Copied into a string at once, because a later strerror call may overwrite its text.
    return std::strerror(error);
}

// Fills "%s" with the next argument and "%1$s" to "%9$s" by position, which lets a translation
// reorder them. Inserted arguments are not scanned for placeholders.
std::string FormatMessage(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size() + 32);
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c != '%' || i + 1 == pattern.size()) {
            out += c;
            continue;
        }
        const std::string_view rest = pattern.substr(i + 1);
        // Stands for "no argument". A placeholder that is unknown or has no argument stays in the
        // text as written.
        std::size_t which = args.size();
        std::size_t length = 0;
        if (rest[0] == '%') {
            out += '%';
            ++i;
            continue;
        }
        if (rest[0] == 's') {
            // Only "%s" advances `next`, so "%2$s %s" gives the second argument, then the first.
            which = next++;
            length = 1;
        } else if (rest.size() >= 3 && rest[0] >= '1' && rest[0] <= '9' && rest[1] == '$' &&
                   rest[2] == 's') {
            which = static_cast<std::size_t>(rest[0] - '1');
            length = 3;
        }
        if (which >= args.size()) {
            out += c;
            continue;
        }
        out += args.begin()[which];
        // Stops on the placeholder's last character; the loop's own step goes past it.
        i += length;
    }
    return out;
}

} // namespace okonh
