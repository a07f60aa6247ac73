// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "Collation.h"

#include "okonh/Encoding.h"
#include "okonh/Messages.h"

#include <memory>
#include <stdexcept>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace okonh::detail {
namespace {

// Turns Windows-1251 text into ICU sort keys for Russian, so that callers can order texts by
// comparing bytes. The text goes through UTF-8 into an ICU string, and one of two collators,
// chosen by the case rule, makes the key. Both collators are built at the first request and shared
// from then on; if ICU cannot supply one, the request throws.
std::unique_ptr<icu::Collator> MakeCollator(icu::Collator::ECollationStrength strength) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(icu::Locale("ru", "RU"), status));
    if (U_FAILURE(status) || !collator)
        throw std::runtime_error(Msg("the Russian collation is not available"));
    collator->setStrength(strength);
    return collator;
}

const icu::Collator& CollatorFor(CaseRule rule) {
    // Secondary strength ignores letter case; tertiary tells "А" from "а".
    static const auto ignore = MakeCollator(icu::Collator::SECONDARY);
    static const auto respect = MakeCollator(icu::Collator::TERTIARY);
    return rule == CaseRule::Ignore ? *ignore : *respect;
}

} // namespace

std::string CollationKey(std::string_view cp1251, CaseRule rule) {
    const std::string utf8 = Cp1251ToUtf8(cp1251);
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    const icu::Collator& collator = CollatorFor(rule);
    std::string key(64, '\0');
    for (;;) {
        // ICU returns the length the key needs, final NUL included, even when the buffer is too
        // small. A key of 100 bytes thus fails the first pass with 64, and the second pass has
        // exactly 100.
        const int32_t need = collator.getSortKey(text, reinterpret_cast<uint8_t*>(key.data()),
                                                 static_cast<int32_t>(key.size()));
        if (need <= static_cast<int32_t>(key.size())) {
            key.resize(need > 0 ? static_cast<std::size_t>(need - 1) : 0); // drop the final NUL
            return key;
        }
        key.resize(static_cast<std::size_t>(need));
    }
}

} // namespace okonh::detail
