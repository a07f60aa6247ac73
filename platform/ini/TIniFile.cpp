// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "ini/TIniFile.h"

#include "okonh/Encoding.h"
#include "okonh/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace okonh::platform {
namespace {

// The byte-order marks an editor may put at the start: the file is then UTF-8 or UTF-16.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// DOS's end-of-file mark.
constexpr char kEndOfFile = '\x1A';

bool BeginsWithMark(std::string_view bytes) {
    return bytes.starts_with(kUtf8Mark) || bytes.starts_with(kUtf16LeMark) ||
           bytes.starts_with(kUtf16BeMark);
}

// The file as the program's Windows-1251 text, whatever mark it begins with. A mark repeated
// (an editor adding one to text that held one already) is a mark all the same.
std::string FileText(std::string file) {
    std::string_view bytes(file);
    std::string text;
    if (bytes.starts_with(kUtf8Mark)) {
        while (bytes.starts_with(kUtf8Mark))
            bytes.remove_prefix(kUtf8Mark.size());
        text = okonh::Utf8ToCp1251(bytes);
    } else if (bytes.starts_with(kUtf16LeMark) || bytes.starts_with(kUtf16BeMark)) {
        const std::string_view mark = bytes.substr(0, 2);
        while (bytes.starts_with(mark))
            bytes.remove_prefix(mark.size());
        text = okonh::Utf16ToCp1251(bytes, mark == kUtf16LeMark ? okonh::ByteOrder::LittleEndian
                                                                : okonh::ByteOrder::BigEndian);
    } else {
        text = std::move(file);
    }
    // Whatever follows a Ctrl-Z is not read, as other programs that read these files ignore it.
    if (const std::size_t end = text.find(kEndOfFile); end != text.npos)
        text.resize(end);
    return text;
}

constexpr char kEscape = '\x98';

// Blanks around names and values, not line breaks.
std::string_view Trim(std::string_view s) {
    return okonh::Trim(s, okonh::IsLineSpace);
}

// Names compare with Latin and Russian letters folded; other bytes as they are.
std::string Fold(std::string_view s) {
    return okonh::ToLower(s);
}

// Fold(raw) == folded, without making the folded copy.
bool FoldsTo(std::string_view raw, std::string_view folded) {
    if (raw.size() != folded.size())
        return false;
    for (std::size_t i = 0; i < raw.size(); ++i)
        if (okonh::ToLower(raw[i]) != folded[i])
            return false;
    return true;
}

// The first CR or LF at or after `pos`; find_first_of would call memchr once a byte.
std::size_t LineEnd(const std::string& bytes, std::size_t pos) {
    for (; pos < bytes.size(); ++pos)
        if (bytes[pos] == '\r' || bytes[pos] == '\n')
            return pos;
    return bytes.npos;
}

// A Ctrl-Z breaks a file as surely as a line break: nothing after it is read.
bool HasLineBreak(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0\x1A", 4)) != s.npos;
}

std::string Escape(std::string_view value) {
    if (value.find_first_of(std::string_view("\r\n\0\x1A\x98", 5)) == value.npos)
        return std::string(value);
    std::string out;
    out.reserve(value.size() + 8);
    for (const char c : value) {
        switch (c) {
        case '\r':
            out += kEscape, out += 'r';
            break;
        case '\n':
            out += kEscape, out += 'n';
            break;
        case '\0':
            out += kEscape, out += '0';
            break;
        case kEndOfFile:
            out += kEscape, out += 'z';
            break;
        case kEscape:
            out += kEscape, out += kEscape;
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string Unescape(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == kEscape && i + 1 < value.size()) {
            const char next = value[i + 1];
            const char plain = next == 'r'       ? '\r'
                               : next == 'n'     ? '\n'
                               : next == '0'     ? '\0'
                               : next == 'z'     ? kEndOfFile
                               : next == kEscape ? kEscape
                                                 : 0;
            if (plain != 0 || next == '0') {
                out += plain;
                ++i;
                continue;
            }
        }
        out += value[i];
    }
    return out;
}

// Byte offset of the '=' of a key line, npos for any other line.
std::size_t KeyEnd(std::string_view line) {
    const std::string_view t = Trim(line);
    if (t.empty() || t.front() == '[' || t.front() == ';' || t.front() == '#')
        return std::string_view::npos;
    const std::size_t eq = line.find('=');
    if (eq == line.npos || Trim(line.substr(0, eq)).empty())
        return std::string_view::npos;
    return eq;
}

} // namespace

QString ProfilePath(const QString& name) {
    if (name.contains(QLatin1Char('/')))
        return name;
    QString dir = qEnvironmentVariable("XDG_CONFIG_HOME");
    // Relative values are invalid there and are ignored.
    if (dir.isEmpty() || QDir::isRelativePath(dir)) {
        const QString home = qEnvironmentVariable("HOME");
        // Qt would take the root for a missing home; the settings then have no place at all
        // rather than a folder made at the top of the disk.
        if (home.isEmpty() || QDir::isRelativePath(home))
            return {};
        dir = home + QStringLiteral("/.config");
    }
    return dir + QLatin1Char('/') + name;
}

bool MakeSettingsFolder(const QString& folder) {
    const QString absolute = QDir::cleanPath(QDir(folder).absolutePath());
    // Settings are the user's own: every folder made for them is private (0700).
    QString made;
    for (const QString& part : absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        made += QLatin1Char('/') + part;
        const QByteArray native = QFile::encodeName(made);
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st {};
    return ::stat(QFile::encodeName(absolute).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

TIniFile::TIniFile(QString path) : m_path(std::move(path)) {
    m_sections.emplace_back();
    const QByteArray native = QFile::encodeName(m_path);
    // Not blocking: a FIFO in the file's place must not hold the window up before it appears.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // A folder on the way that is a file: no such file either, though it cannot be written.
        if (errno == ENOENT || errno == ENOTDIR)
            return;
        m_state = LoadState::Failed;
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    struct stat st {};
    std::string bytes;
    if (::fstat(fd, &st) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
    } else if (S_ISDIR(st.st_mode)) {
        m_error = QStringLiteral("is a folder");
    } else if (!S_ISREG(st.st_mode)) {
        // A device could feed gigabytes, or never end.
        m_error = QStringLiteral("is not a regular file");
    } else {
        bytes.reserve(static_cast<std::size_t>(st.st_size));
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got > 0) {
                bytes.append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0) {
                m_state = LoadState::Loaded;
                break;
            } else if (errno != EINTR) {
                m_error = QString::fromLocal8Bit(std::strerror(errno));
                break;
            }
        }
    }
    ::close(fd);
    if (m_state != LoadState::Loaded) {
        m_state = LoadState::Failed;
        return;
    }
    Parse(FileText(std::move(bytes)));
}

void TIniFile::Parse(const std::string& bytes) {
    // A long section (the search history) gets room for every line still to come at once,
    // instead of growing its lines and key index step by step.
    constexpr std::size_t kLongSection = 64;
    std::size_t linesLeft =
        1 + static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n') +
                                     std::count(bytes.begin(), bytes.end(), '\r'));
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        --linesLeft;
        std::size_t end = LineEnd(bytes, pos);
        if (end == bytes.npos)
            end = bytes.size();
        std::string text = bytes.substr(pos, end - pos);
        // LF, CRLF and a lone CR each end one line.
        pos = end + 1;
        if (end < bytes.size() && bytes[end] == '\r' && pos < bytes.size() && bytes[pos] == '\n')
            ++pos;

        const std::string_view t = Trim(text);
        if (!t.empty() && t.front() == '[') {
            const std::size_t close = t.rfind(']');
            if (close != t.npos) {
                Section section;
                section.name = Fold(Trim(t.substr(1, close - 1)));
                section.header = std::move(text);
                m_sections.push_back(std::move(section));
                continue;
            }
        }
        Section& current = m_sections.back();
        if (current.lines.size() == kLongSection) {
            current.lines.reserve(kLongSection + linesLeft + 1);
            current.keys.reserve(kLongSection + linesLeft + 1);
        }
        Line line{std::move(text), {}};
        const std::size_t eq = KeyEnd(line.text);
        if (eq != std::string::npos) {
            line.key = Fold(Trim(std::string_view(line.text).substr(0, eq)));
            current.keys.emplace(line.key, current.lines.size());
        }
        current.lines.push_back(std::move(line));
    }
}

TIniFile::Section* TIniFile::FindSection(std::string_view section) {
    // Asked once for every stored entry: no folded copy of the name each time.
    const std::string_view name = Trim(section);
    for (std::size_t i = 1; i < m_sections.size(); ++i)
        if (FoldsTo(name, m_sections[i].name))
            return &m_sections[i];
    return nullptr;
}

const TIniFile::Section* TIniFile::FindSection(std::string_view section) const {
    return const_cast<TIniFile*>(this)->FindSection(section);
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view def) const {
    const Section* s = FindSection(section);
    if (s == nullptr)
        return std::string(def);
    const auto found = s->keys.find(Fold(Trim(key)));
    if (found == s->keys.end())
        return std::string(def);
    std::string_view value(s->lines[found->second].text);
    value.remove_prefix(value.find('=') + 1);
    // The file is read as C text: a stray NUL ends the value.
    value = value.substr(0, value.find('\0'));
    value = Trim(value);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    std::string out = Unescape(value);
    if (out.size() > kMaxValueLength)
        out.resize(kMaxValueLength);
    return out;
}

bool TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    if (section.empty() || key.empty() || HasLineBreak(section) || HasLineBreak(key) ||
        section.find(']') != section.npos || key.find('=') != key.npos || key.front() == '[' ||
        key.front() == ';' || key.front() == '#')
        return false;

    Section* s = FindSection(section);
    if (s == nullptr) {
        Section added;
        added.name = Fold(section);
        added.header.reserve(section.size() + 2);
        added.header.append(1, '[').append(section).append(1, ']');
        m_sections.push_back(std::move(added));
        s = &m_sections.back();
    }
    const std::string folded = Fold(key);
    const std::string escaped = Escape(value);
    if (const auto found = s->keys.find(folded); found != s->keys.end()) {
        std::string& text = s->lines[found->second].text;
        const std::string spelled(Trim(std::string_view(text).substr(0, text.find('='))));
        text = spelled;
        text.append(1, '=').append(escaped);
        return true;
    }
    // New keys go after the section's last non-blank line, as an editor would put them.
    std::size_t at = s->lines.size();
    while (at > 0 && Trim(s->lines[at - 1].text).empty())
        --at;
    s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(at),
                    Line{std::string(key).append(1, '=').append(escaped), folded});
    if (at + 1 == s->lines.size()) {
        s->keys.emplace(folded, at);
    } else {
        s->keys.clear();
        for (std::size_t i = 0; i < s->lines.size(); ++i)
            if (!s->lines[i].key.empty())
                s->keys.emplace(s->lines[i].key, i);
    }
    return true;
}

std::size_t TIniFile::KeyCount(std::string_view section) const {
    const Section* s = FindSection(section);
    return s == nullptr ? 0 : s->keys.size();
}

bool TIniFile::HasKey(std::string_view section, std::string_view key) const {
    const Section* s = FindSection(section);
    return s != nullptr && s->keys.contains(Fold(Trim(key)));
}

void TIniFile::EraseSection(std::string_view section) {
    // A later section of the same name would otherwise show its stale keys.
    const std::string name = Fold(Trim(section));
    std::erase_if(m_sections,
                  [&](const Section& s) { return !s.header.empty() && s.name == name; });
}

bool TIniFile::UpdateFile() {
    std::string bytes;
    for (const Section& s : m_sections) {
        if (!s.header.empty())
            bytes += s.header + "\n";
        for (const Line& line : s.lines)
            bytes += line.text + "\n";
    }
    // The file is written as Windows-1251 with no mark. Text that itself begins with a mark's
    // bytes (a stray line before the first section) would be taken for one at the next read;
    // a blank line first keeps it text.
    if (BeginsWithMark(bytes))
        bytes.insert(0, 1, '\n');
    const QFileInfo info(m_path);
    if (!MakeSettingsFolder(info.absolutePath())) {
        m_error = QStringLiteral("cannot create the folder %1").arg(info.absolutePath());
        return false;
    }
    QSaveFile file(m_path);
    // A folder the user may not write into, holding a file the user may: the file is rewritten
    // in place, synced, so the history still lands.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()) ||
        !file.flush() || ::fsync(file.handle()) != 0 || !file.commit()) {
        m_error = file.errorString();
        file.cancelWriting();
        return false;
    }
    m_error.clear();
    return true;
}

} // namespace okonh::platform
