// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// Full-size tables made for measuring: 756 names with the published spread of code lengths and
// 582 enterprise lists of a few dozen to several hundred characters. The words are real Russian
// word forms so that stemming costs what it would; the records are not the classifier's.
#pragma once

#include "okonh/ClassifierTable.h"
#include "okonh/Encoding.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace okonh::bench {

// Must equal the number of codes SyntheticCodes makes: 8 top keys plus 34, 123, 271 and 320 below
// them are 756. ScaledCodes multiplies this constant rather than counting the codes, so change it
// together with the level counts.
inline constexpr std::size_t kSyntheticNames = 756;
// The exact number of lists SyntheticLists stops at, out of the 748 codes below the top level. It
// cannot exceed that number, and ScaledTables spreads a multiple of it over its own codes.
inline constexpr std::size_t kSyntheticLists = 582;

namespace detail {

// A linear congruential generator with a fixed seed, so a new object repeats the same sequence and
// the tables are the same on every run and machine. An extra or dropped draw changes all the text
// made after it, and measurements are then no longer comparable with earlier ones.
class Random {
public:
    // Gives a number from 0 to below - 1; below must not be 0, since it is a divisor. Only 16 bits
    // of the state are used, so results never pass 65535.
    std::uint32_t Next(std::uint32_t below) {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on; a signed type
        // would overflow with undefined behaviour.
        m_state = m_state * 1103515245u + 12345u;
        // The upper half is taken because the low bits of such a generator repeat after short
        // periods. The first draw has 54236 there, so Next(4) starts with 0.
        return (m_state >> 16) % below;
    }

private:
    std::uint32_t m_state = 12345;
};

// UTF-8 word beginnings, built once on first use and shared by reference. Words picks by position
// modulo the size, so adding, removing or reordering entries changes the generated texts.
inline const std::vector<const char*>& Stems() {
    static const std::vector<const char*> stems = {"производств",
                                                   "промышленност",
                                                   "машиностроени",
                                                   "химическ",
                                                   "лесн",
                                                   "пищев",
                                                   "легк",
                                                   "строительств",
                                                   "материал",
                                                   "издели",
                                                   "ремонт",
                                                   "оборудовани",
                                                   "транспорт",
                                                   "связ",
                                                   "торговл",
                                                   "хозяйств",
                                                   "сельск",
                                                   "коммунальн",
                                                   "снабжени",
                                                   "добыч",
                                                   "предприяти",
                                                   "завод",
                                                   "фабрик",
                                                   "комбинат",
                                                   "мастерск",
                                                   "станци",
                                                   "баз",
                                                   "склад",
                                                   "организаци",
                                                   "объединени",
                                                   "управлени",
                                                   "цех",
                                                   "участк",
                                                   "хранилищ",
                                                   "птицефабрик",
                                                   "ферм",
                                                   "питомник",
                                                   "лаборатори",
                                                   "ателье",
                                                   "контор",
                                                   "трест",
                                                   "артел",
                                                   "обув",
                                                   "одежд",
                                                   "мебел",
                                                   "бумаг",
                                                   "стекл",
                                                   "металл",
                                                   "угл",
                                                   "нефт",
                                                   "газ",
                                                   "электростанци",
                                                   "котельн",
                                                   "тепличн",
                                                   "молочн",
                                                   "мясн",
                                                   "рыбн",
                                                   "хлебн",
                                                   "кондитерск",
                                                   "консервн",
                                                   "текстильн",
                                                   "швейн",
                                                   "кожевенн",
                                                   "ткацк",
                                                   "прядильн",
                                                   "красильн",
                                                   "лесопильн",
                                                   "деревообрабатывающ",
                                                   "полиграфическ",
                                                   "судоремонтн",
                                                   "авиационн",
                                                   "железнодорожн",
                                                   "автомобильн",
                                                   "речн",
                                                   "морск",
                                                   "трубопроводн",
                                                   "почтов",
                                                   "телеграфн",
                                                   "строительн",
                                                   "монтажн",
                                                   "проектн",
                                                   "изыскательск",
                                                   "научн",
                                                   "опытн",
                                                   "экспериментальн",
                                                   "ремонтн",
                                                   "эксплуатационн",
                                                   "сбыт",
                                                   "заготовк",
                                                   "переработк",
                                                   "выращивани",
                                                   "разведени",
                                                   "обработк",
                                                   "изготовлени",
                                                   "выпуск"};
    return stems;
}

// Endings put after a stem; the empty one leaves the stem bare, and "ого", listed twice among the
// 24, comes up twice as often as the others.
inline const std::vector<const char*>& Endings() {
    static const std::vector<const char*> endings = {
        "",   "а",  "ы",  "ов", "ам", "ами", "ах", "ой",  "ые",  "ых",  "ым", "ого",
        "ая", "ое", "ие", "ий", "ия", "ии",  "ей", "ями", "ого", "ому", "у",  "ю"};
    return endings;
}

// Joins count words with spaces, or with " и " about one time in eight. Each word takes a draw for
// its stem, then one for its ending, and each word but the first draws its separator before them.
// A count of 0 gives an empty string and draws nothing.
inline std::string Words(Random& random, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out += random.Next(8) == 0 ? " и " : " ";
        out += Stems()[random.Next(static_cast<std::uint32_t>(Stems().size()))];
        out += Endings()[random.Next(static_cast<std::uint32_t>(Endings().size()))];
    }
    return out;
}

} // namespace detail

// Branch keys with 1 to 5 significant digits in the published counts, each under a key one digit
// shorter, in code order.
inline std::vector<std::string> SyntheticCodes() {
    const std::vector<int> tops = {1, 2, 3, 5, 6, 7, 8, 9};
    // Sizes of the levels with 2 to 5 digits. A count may be at most nine times the level above,
    // or the added digit would pass 9 and carry into the parent's key; the largest digit reached
    // here is 5, from 34 children under 8 tops.
    const int perLevel[] = {34, 123, 271, 320};
    std::vector<std::vector<int>> levels = {tops};
    for (const int count : perLevel) {
        // This reference points into levels and may dangle once push_back reallocates, so the
        // children are gathered in a separate vector and added after the last use of parents.
        const std::vector<int>& parents = levels.back();
        std::vector<int> level;
        for (int i = 0; i < count; ++i) {
            // Children are dealt to the parents in rounds, and the round number gives the new
            // digit, starting at 1. With 8 tops, i = 9 falls to parent 1 (key 2) in round 1,
            // giving 2 * 10 + 1 + 1 = 22.
            const int parentCount = static_cast<int>(parents.size());
            level.push_back(parents[static_cast<std::size_t>(i % parentCount)] * 10 + 1 +
                            i / parentCount);
        }
        levels.push_back(level);
    }
    std::vector<std::string> codes;
    // Codes come out level by level, so the 8 top ones are first and 11000 follows 90000.
    // SyntheticLists relies on this to skip the tops, while ScaledCodes sorts the result before
    // use.
    for (const auto& level : levels)
        for (const int key : level) {
            std::string code = std::to_string(key);
            // Pads on the right, so key 22 becomes 22000. As no added digit is 0, keys of
            // different lengths cannot pad to the same code.
            code.resize(5, '0');
            codes.push_back(code);
        }
    return codes;
}

// One record for each code: the code, a tab, 2 to 5 words converted to Windows-1251, and a closing
// tab. The generator is local, so each call gives the same names, whatever SyntheticLists draws.
inline ClassifierTable SyntheticNames() {
    detail::Random random;
    ClassifierTable table;
    for (const std::string& code : SyntheticCodes())
        table.Add(code + "\t" +
                  Utf8ToCp1251(detail::Words(random, 2 + static_cast<int>(random.Next(4)))) + "\t");
    return table;
}

// Lists for every branch but the top-level ones, as many as the published table holds; each of
// 2 to 24 items of 1 to 4 words, about 300 characters on average.
inline ClassifierTable SyntheticLists() {
    detail::Random random;
    ClassifierTable table;
    const std::vector<std::string> codes = SyntheticCodes();
    std::size_t made = 0;
    // Starts at 8 to pass over the top-level codes.
    for (std::size_t i = 8; i < codes.size() && made < kSyntheticLists; ++i) {
        // A code is dropped one time in four, but only while more codes remain than lists are
        // still needed, so exactly 582 are made. At the start 748 codes face 582 lists, leaving
        // 166 to drop; the first draw is 0, so 11000 gets no list. Once the numbers are equal, the
        // draw is not even made and every remaining code gets a list.
        if (codes.size() - i > kSyntheticLists - made && random.Next(4) == 0)
            continue;
        std::string list;
        // Next(23) gives 0 to 22, hence 2 to 24 items.
        const int items = 2 + static_cast<int>(random.Next(23));
        for (int k = 0; k < items; ++k) {
            if (k > 0)
                list += ", ";
            list += detail::Words(random, 1 + static_cast<int>(random.Next(4)));
        }
        table.Add(codes[i] + "\t" + Utf8ToCp1251(list) + "\t");
        ++made;
    }
    return table;
}

} // namespace okonh::bench
