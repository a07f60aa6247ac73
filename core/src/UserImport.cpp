// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/UserImport.h"

#include "PublishedText.h"
#include "okonh/Encoding.h"
#include "okonh/Record.h"

#include <map>

namespace okonh {
namespace {

constexpr std::size_t kMaxInputBytes = 64u << 20;

std::vector<std::string> TextLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

} // namespace

ImportRun ImportFiles(const ClassifierData& current, const std::vector<std::string>& files,
                      const std::optional<std::string>& introductionFile,
                      const ImportOptions& options, const std::string& date) {
    ImportRun run;
    std::map<std::string, std::string> known;
    for (std::size_t i = 0; i < current.names.Count(); ++i)
        known.emplace(std::string(RecordCode(current.names.At(i))),
                      Cp1251ToUtf8(RecordText(current.names.At(i))));
    std::vector<ImportedRecord> records;
    std::vector<ImportNote> notes;
    for (const auto& path : files) {
        ImportedFile file{path, "published", "", 0, ""};
        std::string bytes;
        if (!ReadRegularFile(path, kMaxInputBytes, bytes, file.error)) {
            run.refused = true;
            run.files.push_back(file);
            continue;
        }
        const auto text = tools::ParsePublishedText(bytes, known, options.endsWhole);
        file.encoding = text.encoding == tools::InputEncoding::Utf8 ? "UTF-8" : "Windows-1251";
        if (!text.usable) {
            file.error = text.problems.empty() ? "no classifier records found"
                                               : text.problems.front().message;
            run.refused = true;
        }
        for (const auto& p : text.problems)
            notes.push_back({path, p.line, p.message});
        for (const auto& r : text.records)
            records.push_back({r.code, r.name, r.enterprises, path, r.line});
        file.records = text.records.size();
        run.files.push_back(file);
    }
    std::optional<ImportedIntroduction> introduction;
    if (introductionFile) {
        ImportedFile file{*introductionFile, "text", "", 0, ""};
        std::string bytes;
        if (!ReadRegularFile(*introductionFile, kMaxInputBytes, bytes, file.error)) {
            run.refused = true;
        } else {
            const bool utf8 = IsWellFormedUtf8(bytes);
            file.encoding = utf8 ? "UTF-8" : "Windows-1251";
            introduction = ImportedIntroduction{*introductionFile,
                                                TextLines(utf8 ? bytes : Cp1251ToUtf8(bytes))};
            file.records = introduction->lines.size();
        }
        run.files.push_back(file);
    }
    if (run.refused)
        return run;
    run.outcome = MergeImport(current, records, introduction, date);
    run.outcome.leftOut.insert(run.outcome.leftOut.begin(), notes.begin(), notes.end());
    return run;
}

} // namespace okonh
