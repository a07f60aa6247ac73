// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

typedef struct zip zip_t;
typedef struct zip_file zip_file_t;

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
    // The member unpacked a block at a time, under the same bounds as Member: `Read` gives up to
    // `size` more bytes (0 at its end) and throws ReadError as Member does.
    class Stream {
    public:
        Stream(Stream&&) noexcept;
        ~Stream();
        std::size_t Read(char* buffer, std::size_t size);

    private:
        friend class ZipArchive;
        Stream() = default;
        zip_file_t* m_file = nullptr;
        std::string m_name;
        std::uint64_t m_most = 0; // this member's bound
        std::uint64_t m_read = 0;
        std::uint64_t* m_inflated = nullptr; // the archive's count
    };
    Stream Open(const std::string& name);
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
