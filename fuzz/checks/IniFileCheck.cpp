// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "IniChecks.h"
#include "ini/TIniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace okonh::fuzz {
namespace {

using platform::TIniFile;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

bool BeginsWithMark(std::string_view bytes) {
    return bytes.starts_with(kUtf8Mark) || bytes.starts_with(kUtf16LeMark) ||
           bytes.starts_with(kUtf16BeMark);
}

// Lines of text given as its characters' codes: LF, CRLF and a lone CR each end one, and a
// Ctrl-Z ends the text.
std::size_t LineCount(const std::vector<unsigned>& text) {
    std::size_t lines = 0, i = 0;
    for (; i < text.size() && text[i] != 0x1A; ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++lines;
    }
    if (i > 0 && text[i - 1] != '\n' && text[i - 1] != '\r')
        ++lines;
    return lines;
}

struct FoundText {
    bool marked = false;       // began with a byte-order mark
    bool firstIsBreak = false; // the text after the marks begins with a line break
    std::size_t lines = 0;     // as the reader counts them
};

// A file as found, after any run of one kind of mark: in UTF-16 code units or in bytes. A line
// break is never part of a longer UTF-8 sequence.
FoundText Found(std::string_view bytes) {
    FoundText found;
    std::vector<unsigned> text;
    if (bytes.starts_with(kUtf16LeMark) || bytes.starts_with(kUtf16BeMark)) {
        const bool little = bytes.starts_with(kUtf16LeMark);
        const std::string_view mark = bytes.substr(0, 2);
        while (bytes.starts_with(mark))
            bytes.remove_prefix(2);
        found.marked = true;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const auto a = static_cast<unsigned char>(bytes[i]);
            const auto b = static_cast<unsigned char>(bytes[i + 1]);
            text.push_back(little ? a | b << 8 : a << 8 | b);
        }
        if (bytes.size() % 2 != 0)
            text.push_back('?');
    } else {
        while (bytes.starts_with(kUtf8Mark)) {
            bytes.remove_prefix(kUtf8Mark.size());
            found.marked = true;
        }
        text.assign(bytes.begin(), bytes.end());
        for (unsigned& c : text)
            c &= 0xFF;
    }
    found.firstIsBreak = !text.empty() && (text[0] == '\n' || text[0] == '\r');
    found.lines = LineCount(text);
    return found;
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
    if (BeginsWithMark(saved))
        return "the saved file begins with a byte-order mark";
    if (saved.find('\x1A') != std::string::npos)
        return "the saved file holds a Ctrl-Z";
    // A blank line goes before text that would read as a mark, which only a file read by its
    // mark can hold at its start.
    const FoundText foundText = Found(found);
    const bool shielded = foundText.marked && !foundText.firstIsBreak && saved.starts_with('\n') &&
                          BeginsWithMark(std::string_view(saved).substr(1));
    const std::size_t foundLines = foundText.lines,
                      savedLines = Found(saved).lines - (shielded ? 1 : 0);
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
