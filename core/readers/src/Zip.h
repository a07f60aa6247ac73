// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

typedef struct zip zip_t;

namespace okonh::readers::detail {

// A workbook or document packed as ZIP (XLSX, ODS, DOCX), read from memory. Members are inflated
// within bounds on their total size and on their ratio to the packed size, counted as they are
// inflated, not as the archive declares them: a small archive that would unpack to gigabytes is
// refused after a few megabytes of work.
class ZipArchive {
public:
    // Throws ReadError when the bytes are not a ZIP archive.
    explicit ZipArchive(std::string_view bytes);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool Has(const std::string& name) const;
    // The member's bytes; throws ReadError when it is missing, encrypted, damaged or passes a
    // bound.
    std::string Member(const std::string& name);

    // The bounds: all members together, and a member's inflated size to its packed size once it
    // passes kRatioFloor bytes (packed XML runs to 5-50 times).
    static constexpr std::uint64_t kMostInflated = 64u << 20;
    static constexpr std::uint64_t kMostRatio = 200;
    static constexpr std::uint64_t kRatioFloor = 1u << 20;

private:
    zip_t* m_zip = nullptr;
    std::uint64_t m_inflated = 0;
};

} // namespace okonh::readers::detail
