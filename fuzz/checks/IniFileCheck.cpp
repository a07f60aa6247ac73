// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "IniChecks.h"
#include "ini/TIniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>

namespace okonh::fuzz {
namespace {

using platform::TIniFile;

// Lines as the reader counts them: LF, CRLF and a lone CR each end one; a leading byte-order
// mark is no text of its own.
std::size_t LineCount(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    std::size_t lines = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
            ++lines;
    }
    if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r')
        ++lines;
    return lines;
}

bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// A value the reader gives back as written: not trimmed, not unquoted, not cut.
bool ReadsBackUnchanged(std::string_view value) {
    if (value.empty())
        return true;
    if (Blank(value.front()) || Blank(value.back()) || value.size() > TIniFile::kMaxValueLength)
        return false;
    return !(value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
             value.back() == value.front());
}

std::string ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

bool WriteFile(const QString& path, std::string_view bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
               static_cast<qint64>(bytes.size());
}

} // namespace

std::string CheckIniFile(std::string_view input) {
    if (input.size() < 4)
        return {};
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(input[i]); };
    std::size_t sectionLength = byte(0), keyLength = byte(1),
                valueLength = byte(2) * 256u + byte(3);
    input.remove_prefix(4);
    sectionLength = std::min(sectionLength, input.size());
    const std::string_view section = input.substr(0, sectionLength);
    input.remove_prefix(sectionLength);
    keyLength = std::min(keyLength, input.size());
    const std::string_view key = input.substr(0, keyLength);
    input.remove_prefix(keyLength);
    valueLength = std::min(valueLength, input.size());
    const std::string_view value = input.substr(0, valueLength);
    const std::string_view found = input.substr(valueLength);

    // Saving syncs to disk; memory-backed storage keeps that from setting the pace.
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/okonh-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/okonh-fuzz-XXXXXX"));
    if (!dir.isValid())
        return "no temporary folder";
    const QString path = dir.filePath(QStringLiteral("zvOKONH"));
    if (!WriteFile(path, found))
        return "cannot write the file to read";

    static const std::string kDefault = "\x01 absent";
    TIniFile ini(path);
    if (ini.State() != TIniFile::LoadState::Loaded)
        return "a written file did not load";
    const std::string before = ini.ReadString(section, key, kDefault);
    if (before.size() > TIniFile::kMaxValueLength && before != kDefault)
        return "a value longer than the reader's limit";

    const bool written = ini.WriteString(section, key, value);
    const std::string after = ini.ReadString(section, key, kDefault);
    if (!written && after != before)
        return "a refused write changed what is read";
    if (written && ReadsBackUnchanged(value) && after != std::string(value))
        return "a written value reads back as \"" + after + "\"";

    if (!ini.UpdateFile())
        return "saving failed: " + ini.ErrorText().toStdString();
    const std::string saved = ReadFile(path);
    const std::size_t foundLines = LineCount(found), savedLines = LineCount(saved);
    // Every line found is kept; a write adds at most a section header and a key line.
    if (savedLines < foundLines || savedLines > foundLines + (written ? 2 : 0))
        return "saving turned " + std::to_string(foundLines) + " lines into " +
               std::to_string(savedLines);

    TIniFile again(path);
    if (again.ReadString(section, key, kDefault) != after)
        return "the saved file reads \"" + again.ReadString(section, key, kDefault) + "\", not \"" +
               after + "\"";
    if (!again.UpdateFile())
        return "saving again failed: " + again.ErrorText().toStdString();
    if (ReadFile(path) != saved)
        return "reading and saving a saved file changed it";
    return {};
}

} // namespace okonh::fuzz
