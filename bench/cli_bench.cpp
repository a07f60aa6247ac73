// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
// The command line on tables of the published size (756 names, 582 lists), made up for the
// measurement: a column of 10 000 codes decoded in one per-code run, against what one run of
// the default form costs inside the process (tables loaded, one query, two lines written).
// Process start-up is not in these figures; scripts/measure.sh times the real program for it.
#include "PerCodeCommand.h"
#include "PerCodeFormat.h"
#include "SyntheticTables.h"
#include "okonh/ClassifierTable.h"
#include "okonh/CodeAnswer.h"
#include "okonh/Encoding.h"
#include "okonh/utils.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kLines = 10000;

struct Record {
    std::string code;
    std::string text; // Windows-1251
};

// Codes spread over the levels as the published table has them: 8, 34, 123, 271, 320.
std::vector<Record> SyntheticNames() {
    std::vector<Record> records;
    for (const std::string& code : okonh::bench::SyntheticCodes()) {
        records.push_back(
            {code, okonh::Utf8ToCp1251("синтетическая группировка для замера " + code)});
    }
    // In code order, as the compiled-in tables come.
    std::sort(records.begin(), records.end(),
              [](const Record& a, const Record& b) { return a.code < b.code; });
    return records;
}

struct Tables {
    okonh::ClassifierTable names;
    okonh::ClassifierTable enterprises;
    okonh::RecordKinds nameKinds;
    okonh::RecordKinds enterpriseKinds;
    okonh::CodeTables View() const { return {names, enterprises, nameKinds, enterpriseKinds}; }
};

// What a run does first: fill both tables, 756 and 582 records.
void Load(Tables& t, const std::vector<Record>& names, bool kinds) {
    constexpr std::size_t kLists = 582, kBelowTop = 756 - 8;
    std::size_t below = 0;
    for (const auto& r : names) {
        t.names.Add(r.code + "\t" + r.text + "\t");
        if (kinds)
            t.nameKinds.Set(r.code, okonh::SourceKind::Unverified);
        if (r.code.substr(1) == "0000")
            continue;
        // 582 of the 748 groupings below the top level have a list, spread evenly.
        const bool listed = (below + 1) * kLists / kBelowTop > below * kLists / kBelowTop;
        ++below;
        if (listed) {
            t.enterprises.Add(r.code + "\t" + r.text + " (предприятия)\t");
            if (kinds)
                t.enterpriseKinds.Set(r.code, okonh::SourceKind::Unverified);
        }
    }
}

// A column of codes: every name in turn, one line in ten a code the tables lack.
std::string Column(const std::vector<Record>& names) {
    std::string column;
    for (int i = 0; i < kLines; ++i)
        column += (i % 10 == 9 ? std::string("77777")
                               : names[static_cast<std::size_t>(i) % names.size()].code) +
                  "\n";
    return column;
}

// One run of `okonh --per-code -` over the column, tables loaded once.
void per_code_column_one_run(benchmark::State& state) {
    const auto names = SyntheticNames();
    const std::string column = Column(names);
    const auto format =
        state.range(0) ? okonh::cli::PerCodeFormat::Json : okonh::cli::PerCodeFormat::Tsv;
    std::size_t bytes = 0;
    for (auto _ : state) {
        Tables t;
        Load(t, names, true);
        std::istringstream in(column);
        std::ostringstream out;
        okonh::cli::PerCodeWriter writer(out, format, {t.names.Count(), t.enterprises.Count()});
        writer.Begin();
        const auto answered = okonh::cli::AnswerPerCodeLines(in, out, t.View(), writer);
        writer.End();
        benchmark::DoNotOptimize(answered.allFound);
        bytes = out.str().size();
        if (t.names.Count() != 756 || t.enterprises.Count() != 582)
            state.SkipWithError("the synthetic tables are not of the published size");
    }
    state.counters["lines"] = kLines;
    state.counters["output_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(per_code_column_one_run)->ArgName("json")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One run of `okonh CODE` inside the process: tables loaded, both answers, two lines written.
// Ten thousand of these are the other way to decode the column (process start-up aside).
void default_form_one_run(benchmark::State& state) {
    const auto names = SyntheticNames();
    std::size_t i = 0;
    for (auto _ : state) {
        Tables t; // the default form needs no kinds of source
        Load(t, names, false);
        const std::string query(okonh::CutQuery(names[i++ % names.size()].code));
        std::ostringstream out;
        out << okonh::Cp1251ToUtf8(okonh::FindByCodes(query, t.names)) << "\n"
            << okonh::Cp1251ToUtf8(okonh::FindByCodes(query, t.enterprises)) << "\n";
        benchmark::DoNotOptimize(out.str().size());
    }
}
BENCHMARK(default_form_one_run)->Unit(benchmark::kMicrosecond);

} // namespace
