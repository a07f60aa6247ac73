// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace okonh::platform {

// A bare settings name (no folder) lives in $XDG_CONFIG_HOME, else in $HOME/.config; empty when
// neither names an absolute folder. A name with a folder is taken as it stands.
QString ProfilePath(const QString& name);

// Creates `folder` and any missing parents, each private to the user (0700); true when it is
// there as a folder.
bool MakeSettingsFolder(const QString& folder);

// An INI settings file in the manner of the Windows private-profile functions, held in memory
// between opening and UpdateFile. Text is Windows-1251 bytes; section and key names compare
// case-insensitively; values are trimmed and lose one enclosing pair of quotes on read. Lines
// the reader does not understand are written back as they were, with LF line ends.
//
// A file that begins with a UTF-8 or UTF-16 byte-order mark (as editors save it) is read in that
// encoding and converted; a Ctrl-Z ends the file. The file is always written whole as
// Windows-1251, without a mark.
//
// A value cannot hold a line break in a line-based file, so CR, LF, NUL and Ctrl-Z are written
// as the byte 0x98 followed by 'r', 'n', '0' or 'z', and 0x98 itself as two of them. 0x98 is the
// one byte Windows-1251 leaves unassigned, so no typed text holds it and every other value is
// written unchanged.
class TIniFile {
public:
    enum class LoadState { Missing, Loaded, Failed };

    static constexpr std::size_t kMaxValueLength = 2047;

    // Reads the whole file; a missing file reads as empty, and anything but a regular file (a
    // folder, a FIFO, a device) fails to load.
    explicit TIniFile(QString path);

    const QString& Path() const { return m_path; }
    LoadState State() const { return m_state; }
    // Why loading or the last UpdateFile failed.
    const QString& ErrorText() const { return m_error; }

    // The value of `key` in the first section named `section`, at most kMaxValueLength
    // characters; `def` when there is no such key.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view def) const;
    // How many different keys the first section named `section` holds.
    std::size_t KeyCount(std::string_view section) const;
    bool HasKey(std::string_view section, std::string_view key) const;
    // False when a name cannot be stored (a line break or Ctrl-Z, '=' in a key, ']' in a
    // section).
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    // Removes every section of that name with all its lines.
    void EraseSection(std::string_view section);

    // Replaces the file at once through a temporary file in the same folder, creating the folder
    // when needed; the old file stays whole when writing fails. Where the folder refuses new
    // files the file is rewritten in place and synced.
    bool UpdateFile();

private:
    struct Line {
        std::string text;
        std::string key; // folded; empty for a line that holds no key
    };
    struct Section {
        std::string name;   // folded; empty for the lines before the first section
        std::string header; // the header line as read, empty for a new or nameless section
        std::vector<Line> lines;
        std::unordered_map<std::string, std::size_t> keys; // first line of each key
    };

    void Parse(const std::string& bytes);
    Section* FindSection(std::string_view section);
    const Section* FindSection(std::string_view section) const;

    QString m_path;
    LoadState m_state = LoadState::Missing;
    QString m_error;
    std::vector<Section> m_sections; // m_sections[0] holds the lines before any section
};

} // namespace okonh::platform
