// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// The program's messages to its user, in English or, through the catalogue built from
// po/ru.po, in Russian. A message is marked where it is written, Msg("code %1$s begins with 0",
// code), so that xgettext finds it (scripts/update-po.sh); its English text is the key. Messages
// are UTF-8, for they carry file names, which need not have a Windows-1251 form.
namespace okonh {

enum class Language { English, Russian };

// The language of a locale's environment: LC_ALL, else LC_MESSAGES, else LANG names the locale;
// unless it is C or POSIX (or unset), the first of LANGUAGE's list that the program speaks ("en"
// or "ru") wins, and then the locale's own language. Null or empty: unset.
Language LanguageOfEnvironment(const char* lcAll, const char* lcMessages, const char* lang,
                               const char* language);

// The language set, else that of the process's environment, read at the first message.
Language MessageLanguage();
// The windows speak Russian whatever the locale.
void SetMessageLanguage(Language language);

// `id` in `language` (the id itself when the catalogue lacks it or in English).
std::string_view Translate(std::string_view id, Language language);
// The form of `singular`/`plural` for the count `n`: English has two, Russian three
// (1, 21: one; 2-4, 22-24: few; 0, 5-20, 25...: many).
std::string_view TranslatePlural(std::string_view singular, std::string_view plural,
                                 std::uint64_t n, Language language);

// `%1$s`..`%9$s` take the arguments by their place, `%s` the next one in turn, `%%` is one
// percent sign; a directive with no argument is written as it stands.
std::string FormatMessage(std::string_view pattern, std::initializer_list<std::string_view> args);

namespace detail {
inline std::string_view MessageArg(std::string_view text) {
    return text;
}
inline std::string_view MessageArg(const std::string& text) {
    return text;
}
inline std::string_view MessageArg(const char* text) {
    return text;
}
template <std::integral T>
requires(!std::same_as<T, char> && !std::same_as<T, bool>) std::string MessageArg(T n) {
    return std::to_string(n);
}
} // namespace detail

template <class... Args>
std::string MsgIn(Language language, std::string_view id, const Args&... args) {
    const auto text = [&](const auto&... held) {
        return FormatMessage(Translate(id, language), {std::string_view(held)...});
    };
    return text(detail::MessageArg(args)...);
}

template <class... Args>
std::string NMsgIn(Language language, std::string_view singular, std::string_view plural,
                   std::uint64_t n, const Args&... args) {
    const auto text = [&](const auto&... held) {
        return FormatMessage(TranslatePlural(singular, plural, n, language),
                             {std::string_view(held)...});
    };
    return text(detail::MessageArg(args)...);
}

// In the message language.
template <class... Args> std::string Msg(std::string_view id, const Args&... args) {
    return MsgIn(MessageLanguage(), id, args...);
}
template <class... Args>
std::string NMsg(std::string_view singular, std::string_view plural, std::uint64_t n,
                 const Args&... args) {
    return NMsgIn(MessageLanguage(), singular, plural, n, args...);
}

// strerror's text for the common errors, in the message language; others as the C library says.
std::string SystemError(int error);

// Marks a text for the catalogue where it is kept (a table), to be translated where it is
// written: Msg(entry.text).
#define OKONH_N_(text) text

} // namespace okonh
