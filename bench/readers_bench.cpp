// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// Reading a full-size classifier table (756 names, 582 lists) in each format, the workbooks
// and documents beside the text forms.
#include "ChildPeak.h"
#include "DocumentFixtures.h"
#include "Fixtures.h"
#include "okonh/readers/Readers.h"

#include <benchmark/benchmark.h>

namespace {

using namespace okonh::readers;
using okonh::bench::ChildPeak;

// Built on the first call and kept, so each benchmark encodes the same records and Read can use
// their count as the expected result. Nothing is built until a benchmark that needs it runs.
const std::vector<fixtures::Record>& FullSize() {
    static const auto records = fixtures::Synthetic(756, 582);
    return records;
}

// The loop shared by the format benchmarks: the caller makes the bytes beforehand, so only
// ReadClassifier and the check of its result are timed.
void Read(benchmark::State& state, const std::string& bytes, Format expected) {
    ReadOptions options;
    options.endsWhole = true;
    for (auto _ : state) {
        const ReadResult result = ReadClassifier(bytes, options);
        // A partial read would look like a fast one, so each pass must give the expected format,
        // the full record count and no problems; one record short, or a single problem, ends the
        // run as an error. The text of the records is not compared.
        if (result.format != expected || result.records.size() != FullSize().size() ||
            !result.problems.empty()) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError("the table was not read whole");
            break;
        }
        benchmark::DoNotOptimize(result.records.data());
    }
    // Passes times input size, from which the library reports bytes per second; this lets formats
    // of different file sizes be compared.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void read_published_text_windows1251(benchmark::State& state) {
    // The library may call this function several times while it settles on an iteration count; the
    // static makes the file once, before the timed loop.
    static const auto bytes = fixtures::MakePublished(FullSize(), TextEncoding::Windows1251);
    Read(state, bytes, Format::PublishedText);
}
BENCHMARK(read_published_text_windows1251)->Unit(benchmark::kMillisecond);

void read_csv_koi8r(benchmark::State& state) {
    static const auto bytes = fixtures::MakeDelimited(FullSize(), TextEncoding::Koi8r);
    Read(state, bytes, Format::Delimited);
}
BENCHMARK(read_csv_koi8r)->Unit(benchmark::kMillisecond);

void read_tsv_utf8(benchmark::State& state) {
    // Tab-separated text is expected to come back as Format::Delimited, the same as the CSV above.
    static const auto bytes =
        fixtures::MakeDelimited(FullSize(), TextEncoding::Utf8, {'\t', true, true, true});
    Read(state, bytes, Format::Delimited);
}
BENCHMARK(read_tsv_utf8)->Unit(benchmark::kMillisecond);

void read_dbf_cp866(benchmark::State& state) {
    static const auto bytes = fixtures::MakeDbf(FullSize(), TextEncoding::Cp866, 0x26);
    Read(state, bytes, Format::Dbf);
}
BENCHMARK(read_dbf_cp866)->Unit(benchmark::kMillisecond);

void read_dbf_code_page_detected(benchmark::State& state) {
    // Differs from the run above in the encoding as well as in the last argument, 0x00 for 0x26,
    // so the gap between the two times is not the cost of detection alone.
    static const auto bytes = fixtures::MakeDbf(FullSize(), TextEncoding::Windows1251, 0x00);
    Read(state, bytes, Format::Dbf);
}
BENCHMARK(read_dbf_code_page_detected)->Unit(benchmark::kMillisecond);

void read_html_windows1251(benchmark::State& state) {
    static const auto bytes = fixtures::MakeHtml(FullSize(), TextEncoding::Windows1251, true);
    Read(state, bytes, Format::Html);
}
BENCHMARK(read_html_windows1251)->Unit(benchmark::kMillisecond);

void read_xlsx(benchmark::State& state) {
    // From here on the makers take the records alone, with no encoding to choose.
    static const auto bytes = fixtures::MakeXlsx(FullSize());
    Read(state, bytes, Format::Xlsx);
}
BENCHMARK(read_xlsx)->Unit(benchmark::kMillisecond);

void read_ods(benchmark::State& state) {
    static const auto bytes = fixtures::MakeOds(FullSize());
    Read(state, bytes, Format::Ods);
}
BENCHMARK(read_ods)->Unit(benchmark::kMillisecond);

void read_xls(benchmark::State& state) {
    static const auto bytes = fixtures::MakeXls(FullSize());
    Read(state, bytes, Format::Xls);
}
BENCHMARK(read_xls)->Unit(benchmark::kMillisecond);

void read_docx(benchmark::State& state) {
    static const auto bytes = fixtures::MakeDocx(FullSize());
    Read(state, bytes, Format::Docx);
}
BENCHMARK(read_docx)->Unit(benchmark::kMillisecond);

void read_doc(benchmark::State& state) {
    static const auto bytes = fixtures::MakeDoc(FullSize());
    Read(state, bytes, Format::Doc);
}
BENCHMARK(read_doc)->Unit(benchmark::kMillisecond);

void read_rtf(benchmark::State& state) {
    static const auto bytes = fixtures::MakeRtf(FullSize());
    Read(state, bytes, Format::Rtf);
}
BENCHMARK(read_rtf)->Unit(benchmark::kMillisecond);

void read_pdf(benchmark::State& state) {
    static const auto bytes = fixtures::MakePdf(FullSize());
    Read(state, bytes, Format::Pdf);
}
BENCHMARK(read_pdf)->Unit(benchmark::kMillisecond);

// A workbook whose one member unpacks to 256 MiB of one letter (about 250 KiB packed) while the
// archive declares 100 bytes: the bound is met by counting what is unpacked.
void refuse_zip_bomb(benchmark::State& state) {
    // Static, so the 256 MiB source string is freed once the archive is made and only the packed
    // bytes stay for the loop and the memory measurement.
    static const std::string bomb = [] {
        std::string zip = fixtures::MakeZip({{"xl/workbook.xml", std::string(256u << 20, 'a')}});
        // Overwrites four bytes in place with 100 as a little-endian number (0x64, then three
        // zeros). The length 4 is given because the literal would otherwise end at its first zero;
        // the archive keeps its size and offsets.
        const auto declare = [&](std::size_t at) {
            zip.replace(at, 4, std::string("\x64\0\0\0", 4));
        };
        // ZIP keeps the unpacked size twice: at offset 22 of the local header, which starts the
        // archive, and at offset 24 of the central directory entry, found by its signature. Both
        // are changed so that they agree.
        declare(22);
        declare(zip.find("PK\x01\x02") + 24);
        return zip;
    }();
    // Only a ReadError counts as a refusal: a normal return gives false, and any other exception
    // passes through.
    const auto refuse = [] {
        try {
            ReadClassifier(bomb, {});
        } catch (const ReadError&) {
            return true;
        }
        return false;
    };
    for (auto _ : state)
        if (!refuse()) {
            state.SkipWithError("the bomb was not refused");
            break;
        }
    // Measured after the timed loop, so it adds nothing to the times. The empty run gives the
    // baseline to subtract; a difference of 2048 KiB is reported as 2 MiB.
    const long base = ChildPeak([] {});
    const long peak = ChildPeak([&] { benchmark::DoNotOptimize(refuse()); });
    state.counters["peak_added_MiB"] = static_cast<double>(peak - base) / 1024;
    state.counters["packed_KiB"] = static_cast<double>(bomb.size()) / 1024;
}
BENCHMARK(refuse_zip_bomb)->Unit(benchmark::kMillisecond);

} // namespace
