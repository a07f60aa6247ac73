// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/UserImport.h"

#include "okonh/Encoding.h"
#include "okonh/Record.h"

namespace okonh {
namespace {

// The introduction is plain text: only its encoding needs telling.
std::vector<std::string> ReadIntroduction(const std::string& path, readers::TextEncoding encoding,
                                          ImportedFile& file) {
    const readers::DecodedText text = readers::ReadTextFile(path, encoding);
    file.encoding = readers::EncodingName(text.encoding);
    std::vector<std::string> lines;
    for (const auto& line : text.lines) {
        if (line.lossy)
            throw readers::ReadError("line " + std::to_string(line.number) +
                                     " holds a character with no Windows-1251 form");
        lines.push_back(Cp1251ToUtf8(line.text));
    }
    // The text's final line break ends a line, it does not open an empty one.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

} // namespace

ImportRun ImportFiles(const ClassifierData& current, const std::vector<std::string>& files,
                      const std::optional<std::string>& introductionFile,
                      const readers::ReadOptions& options, const std::string& date) {
    ImportRun run;
    readers::ReadOptions read = options;
    read.knownNames.clear();
    for (std::size_t i = 0; i < current.names.Count(); ++i)
        read.knownNames.emplace(std::string(RecordCode(current.names.At(i))),
                                std::string(RecordText(current.names.At(i))));
    std::vector<ImportedRecord> records;
    std::vector<ImportNote> notes;
    for (const auto& path : files) {
        ImportedFile file{path, "", "", 0, ""};
        try {
            const readers::ReadResult result = readers::ReadClassifierFile(path, read);
            file.format = readers::FormatName(result.format);
            file.encoding = readers::EncodingName(result.encoding);
            file.records = result.records.size();
            for (const auto& p : result.problems)
                notes.push_back({path, static_cast<int>(p.line), p.message});
            for (const auto& r : result.records)
                records.push_back({r.code, Cp1251ToUtf8(r.name), Cp1251ToUtf8(r.enterprises), path,
                                   static_cast<int>(r.line)});
        } catch (const readers::ReadError& e) {
            file.error = path + ": " + e.what();
            run.refused = true;
        }
        run.files.push_back(file);
    }
    std::optional<ImportedIntroduction> introduction;
    if (introductionFile) {
        ImportedFile file{*introductionFile, "text", "", 0, ""};
        try {
            introduction = ImportedIntroduction{
                *introductionFile, ReadIntroduction(*introductionFile, options.encoding, file)};
            file.records = introduction->lines.size();
        } catch (const readers::ReadError& e) {
            file.error = *introductionFile + ": " + e.what();
            run.refused = true;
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
