// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "ini/TIniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>

namespace okonh::platform {
namespace {

// Bytes of a literal, embedded NULs included.
template <std::size_t N> std::string Bytes(const char (&s)[N]) {
    // N counts the NUL that ends the literal, so N - 1 drops that one and keeps those inside.
    // Built from the pointer alone, the string would stop at the first NUL: "\xFF\xFE[\0s\0" would
    // come out as three bytes.
    return std::string(s, N - 1);
}

// googletest makes a new fixture object for each test, so every test starts in an empty folder of
// its own and file names such as "settings" can be reused without clashes.
class IniFileTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes googletest skip the test body, so nothing runs against a
    // folder that could not be made.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString PathOf(const char* name) const { return m_dir.filePath(QLatin1String(name)); }

    // Replaces what the file held. It is opened without the Text flag, so line ends and NULs reach
    // the disk as given, and the QFile destructor flushes and closes it before the caller uses the
    // returned path.
    QString WriteFile(const std::string& bytes, const char* name = "settings") const {
        const QString path = PathOf(name);
        QFile file(path);
        // An ASSERT macro returns from its function without a value, which a function returning
        // QString does not allow; hence EXPECT here.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }

    // A file that cannot be opened gives the text "<missing>", so a comparison can tell it from a
    // file that exists but is empty.
    static std::string ReadFile(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return "<missing>";
        return file.readAll().toStdString();
    }

    // Its destructor deletes the folder with everything the test left in it.
    QTemporaryDir m_dir;
};

// The file and the expected value are std::string because rows may hold NUL bytes. The name also
// becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
struct ReadCase {
    const char* name;
    std::string file;
    const char* section;
    const char* key;
    std::string expected;
};

// googletest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of ReadCase. It makes a failure show the row's name in place of a dump of the object.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class IniFileRead : public IniFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(IniFileRead, reads_the_value) {
    const ReadCase& c = GetParam();
    const TIniFile ini(WriteFile(c.file));
    // Even the row made mostly of bytes that are no text must count as loaded: odd content is not
    // a load failure.
    EXPECT_EQ(ini.State(), TIniFile::LoadState::Loaded);
    // The default is a text no row has as a real value, so "key not found" and "key found with an
    // empty value" give different results.
    EXPECT_EQ(ini.ReadString(c.section, c.key, "<default>"), c.expected);
}

// "\xC0\xE1" and "\xE0\xE1" are the Windows-1251 letters "Аб" and "аб".
INSTANTIATE_TEST_SUITE_P(
    ini_file, IniFileRead,
    ::testing::Values(
        ReadCase{"names_ignore_letter_case", "[FRMMAIN]\ncount=5\n", "frmMain", "Count", "5"},
        ReadCase{"cyrillic_names_ignore_letter_case", "[\xC0\xE1]\n\xC0\xE1=1\n", "\xE0\xE1",
                 "\xE0\xE1", "1"},
        ReadCase{"blanks_around_names_and_value", "  [ s ]  \n  k \t=  7 \t \n", "s", "k", "7"},
        ReadCase{"double_quotes_lose_one_pair", "[s]\nk=\"\"a b\"\"\n", "s", "k", "\"a b\""},
        ReadCase{"single_quotes_lose_their_pair", "[s]\nk='x'\n", "s", "k", "x"},
        ReadCase{"unlike_quotes_stay", "[s]\nk=\"x'\n", "s", "k", "\"x'"},
        ReadCase{"lone_quote_stays", "[s]\nk=\"\n", "s", "k", "\""},
        ReadCase{"inner_equals_sign_is_part_of_value", "[s]\nk=a=b\n", "s", "k", "a=b"},
        ReadCase{"crlf_lines", "[a]\r\nk=1\r\n[s]\r\nk=2\r\n", "s", "k", "2"},
        ReadCase{"cr_only_lines", "[a]\rk=1\r[s]\rk=2\r", "s", "k", "2"},
        ReadCase{"no_line_end_at_the_end", "[s]\nk=2", "s", "k", "2"},
        ReadCase{"utf8_byte_order_mark_before_the_first_section", "\xEF\xBB\xBF[s]\nk=2\n", "s",
                 "k", "2"},
        ReadCase{"utf8_after_its_mark", "\xEF\xBB\xBF[\xD0\x90]\nk=\xD1\x91 \xE2\x84\x96\n", "\xC0",
                 "k", "\xB8 \xB9"}, // [А] k=ё №
        ReadCase{"utf8_without_a_windows_1251_form", "\xEF\xBB\xBF[s]\nk=a\xE4\xB8\x80\xC3z\n", "s",
                 "k", "a??z"},
        ReadCase{"utf8_after_a_doubled_mark", "\xEF\xBB\xBF\xEF\xBB\xBF[s]\nk=\xD0\x90\n", "s", "k",
                 "\xC0"},
        ReadCase{"utf16_little_endian_after_its_mark",
                 Bytes("\xFF\xFE[\0s\0]\0\r\0\n\0k\0=\0\x10\x04\r\0\n\0"), "s", "k", "\xC0"},
        ReadCase{"utf16_big_endian_after_its_mark",
                 Bytes("\xFE\xFF\0[\0s\0]\0\n\0k\0=\x04\x10\x04\x51"), "s", "k", "\xC0\xB8"},
        ReadCase{"utf16_after_a_doubled_mark", Bytes("\xFF\xFE\xFF\xFE[\0s\0]\0\n\0k\0=\0x\0"), "s",
                 "k", "x"},
        ReadCase{"utf16_odd_byte_at_the_end", Bytes("\xFF\xFE[\0s\0]\0\n\0k\0=\0x\0y"), "s", "k",
                 "x?"},
        ReadCase{"ctrl_z_ends_the_last_value", "[s]\nk=21241\x1A", "s", "k", "21241"},
        ReadCase{"nothing_after_a_ctrl_z_is_read", "[s]\nk=1\x1A\nj=2\n", "s", "j", "<default>"},
        ReadCase{"ctrl_z_in_utf16", Bytes("\xFF\xFE[\0s\0]\0\n\0k\0=\0x\0\x1A\0y\0"), "s", "k",
                 "x"},
        ReadCase{"no_mark_is_windows_1251", "[s]\nk=\xD0\x90\n", "s", "k", "\xD0\x90"},
        ReadCase{"first_of_a_repeated_key", "[s]\nk=1\nK=2\n", "s", "k", "1"},
        ReadCase{"first_of_a_repeated_section", "[s]\nk=1\n[s]\nk=2\n", "s", "k", "1"},
        ReadCase{"missing_key_gives_default", "[s]\nother=1\n", "s", "k", "<default>"},
        ReadCase{"key_of_another_section", "[a]\nk=1\n[s]\n", "s", "k", "<default>"},
        ReadCase{"key_before_any_section", "k=1\n[s]\n", "s", "k", "<default>"},
        ReadCase{"comment_is_no_key", "[s]\n;k=1\n", "s", "k", "<default>"},
        ReadCase{"empty_value_is_not_default", "[s]\nk=\n", "s", "k", ""},
        ReadCase{"value_cut_to_2047", "[s]\nk=" + std::string(3000, 'x') + "\n", "s", "k",
                 std::string(2047, 'x')},
        ReadCase{"stray_nul_ends_the_value", Bytes("[s]\nk=ab\0cd\n"), "s", "k", "ab"},
        ReadCase{"not_text_around_a_good_line",
                 Bytes("\x01\xFF\0\x80[[=\n[s\n=x\n[s]\n\x7F\x02\nk=v\n\xFE\xFE"), "s", "k", "v"}),
    [](const auto& info) { return std::string(info.param.name); });

// Absence has a state of its own, apart from Failed, and the object stays usable: each lookup
// simply gives the caller's default.
TEST_F(IniFileTest, missing_file_reads_as_empty) {
    const TIniFile ini(PathOf("absent"));
    EXPECT_EQ(ini.State(), TIniFile::LoadState::Missing);
    EXPECT_EQ(ini.ReadString("s", "k", "d"), "d");
}

// The path exists but cannot be read as a file. That must not pass for a missing file, and it must
// leave a text to show the user.
TEST_F(IniFileTest, folder_in_place_of_file_fails_to_load) {
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("settings")));
    const TIniFile ini(PathOf("settings"));
    EXPECT_EQ(ini.State(), TIniFile::LoadState::Failed);
    EXPECT_FALSE(ini.ErrorText().isEmpty());
}

TEST_F(IniFileTest, writing_keeps_every_other_line_and_writes_lf) {
    const QString path = WriteFile("; made by hand\r\n"
                                   "stray line\r\n"
                                   "[Other]\r\n"
                                   "Keep = \"me\"  \r\n"
                                   "\r\n"
                                   "[FRMMAIN]\r\n"
                                   "formversion=5\r\n"
                                   "\r\n"
                                   "[frmMain.txtKod_Items]\r\n"
                                   "Count=9\r\n"
                                   "[frmMain.txtKod_Items]\r\n"
                                   "Item0=stale\r\n"
                                   "[Last]\r\n"
                                   "junk without equals\r\n");
    TIniFile ini(path);
    // Finds [FRMMAIN] and formversion in spite of the letter case. Only the value changes: the
    // file's own spelling stays, which gives "formversion=0".
    ASSERT_TRUE(ini.WriteString("frmMain", "FormVersion", "0"));
    // A new key goes right after the last key of its section, ahead of the blank line that parts
    // it from the next section.
    ASSERT_TRUE(ini.WriteString("frmMain", "Added", "1"));
    // Both sections of this name must go, not just the first, or the old "Item0=stale" would
    // survive beside the new Count.
    ini.EraseSection("frmMain.txtKod_Items");
    // The section no longer exists after the erase, so it is made anew at the end of the file,
    // behind [Last].
    ASSERT_TRUE(ini.WriteString("frmMain.txtKod_Items", "Count", "1"));
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ReadFile(path), "; made by hand\n"
                              "stray line\n"
                              "[Other]\n"
                              "Keep = \"me\"  \n"
                              "\n"
                              "[FRMMAIN]\n"
                              "formversion=0\n"
                              "Added=1\n"
                              "\n"
                              "[Last]\n"
                              "junk without equals\n"
                              "[frmMain.txtKod_Items]\n"
                              "Count=1\n");
}

// Neither "a" nor "a/b" exists yet, so saving has to create both. The expected bytes also fix the
// layout of a new file: sections in the order of writing, no blank lines between them, and the
// value's bytes unchanged.
TEST_F(IniFileTest, new_file_in_a_new_folder) {
    const QString path = m_dir.filePath(QStringLiteral("a/b/zvOKONH"));
    TIniFile ini(path);
    ASSERT_TRUE(ini.WriteString("frmMain", "FormVersion", "0"));
    ASSERT_TRUE(ini.WriteString("x", "Item0", "\xEF\xF2\xE8\xF6\xE0")); // "птица"
    ASSERT_TRUE(ini.UpdateFile()) << ini.ErrorText().toStdString();
    EXPECT_EQ(ReadFile(path), "[frmMain]\nFormVersion=0\n[x]\nItem0=\xEF\xF2\xE8\xF6\xE0\n");
}

TEST_F(IniFileTest, line_breaks_in_a_value_cannot_break_the_file) {
    // Holds a lone LF, a lone CR, a CRLF pair, a NUL and the byte 0x98, which has no character in
    // Windows-1251. Its middle would read as a section with a key if it were written raw.
    const std::string tricky = Bytes("1\n[frmMain]\nCount=99\r2\r\n3\x98n\x98\0end");
    const QString path = PathOf("settings");
    {
        TIniFile ini(path);
        ASSERT_TRUE(ini.WriteString("s", "Item0", tricky));
        ASSERT_TRUE(ini.WriteString("s", "Item1", "plain"));
        ASSERT_TRUE(ini.UpdateFile());
    }
    const std::string bytes = ReadFile(path);
    // One line end each for "[s]", Item0 and Item1. A raw line break out of the value would make a
    // fourth.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 3) << bytes;
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
    // A second object reads the file from disk, so the values compared have gone through writing
    // and parsing, not just through memory.
    const TIniFile again(path);
    EXPECT_EQ(again.ReadString("s", "Item0", ""), tricky);
    EXPECT_EQ(again.ReadString("s", "Item1", ""), "plain");
    // Shows that "[frmMain]" and "Count=99" inside the value did not turn into a real section and
    // key.
    EXPECT_EQ(again.ReadString("frmMain", "Count", "none"), "none");
}

struct MarkCase {
    const char* name;
    std::string file;
    std::string value; // of "k" in "s"
    std::string saved;
};

// Whatever mark the file began with, it is saved as Windows-1251 with none, and saving the saved
// file again changes nothing. A first line whose own text begins with a mark's bytes goes behind
// a blank line, or the next read would take it for a mark.
TEST_F(IniFileTest, saved_without_a_mark_and_read_back_the_same) {
    // The line "x=1" stands ahead of the first section, directly behind the mark, so the saved
    // bytes show both that the mark is gone and that the line was kept.
    const MarkCase rows[] = {
        {"utf8_mark", "\xEF\xBB\xBFx=1\n[s]\nk=\xD0\x90\n", "\xC0", "x=1\n[s]\nk=\xC0\n"},
        {"two_utf8_marks", "\xEF\xBB\xBF\xEF\xBB\xBFx=1\n[s]\nk=2\n", "2", "x=1\n[s]\nk=2\n"},
        {"utf16_mark", Bytes("\xFF\xFEx\0=\0\x31\0\r\0\n\0[\0s\0]\0\r\0\n\0k\0=\0\x32\0"), "2",
         "x=1\n[s]\nk=2\n"},
        // "п»ї", "яю" and "юя" are the marks' bytes read as Windows-1251.
        {"text_like_a_utf8_mark", "\xEF\xBB\xBF\xD0\xBF\xC2\xBB\xD1\x97x=1\n[s]\nk=2\n", "2",
         "\n\xEF\xBB\xBFx=1\n[s]\nk=2\n"},
        {"text_like_a_utf16_mark", "\xEF\xBB\xBF\xD1\x8F\xD1\x8Ex=1\n[s]\nk=2\n", "2",
         "\n\xFF\xFEx=1\n[s]\nk=2\n"},
        {"text_like_the_other_utf16_mark", "\xEF\xBB\xBF\xD1\x8E\xD1\x8Fx=1\n[s]\nk=2\n", "2",
         "\n\xFE\xFFx=1\n[s]\nk=2\n"},
    };
    for (const MarkCase& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = WriteFile(row.file);
        // Round 0 reads the file with its mark; rounds 1 and 2 read what the round before saved.
        // Nothing is set in between, so UpdateFile must write the normal form even when no value
        // has changed.
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            TIniFile ini(path);
            EXPECT_EQ(ini.ReadString("s", "k", ""), row.value);
            ASSERT_TRUE(ini.UpdateFile()) << ini.ErrorText().toStdString();
            EXPECT_EQ(ReadFile(path), row.saved);
        }
    }
}

TEST_F(IniFileTest, ctrl_z_in_a_value_cannot_end_the_file) {
    // Two literals, because a hex escape takes every hex digit that follows: "\x1A2" would be one
    // character, not 0x1A and then "2".
    const std::string value = "1\x1A"
                              "2";
    const QString path = PathOf("settings");
    {
        TIniFile ini(path);
        ASSERT_TRUE(ini.WriteString("s", "Item0", value));
        ASSERT_TRUE(ini.WriteString("s", "Item1", "after"));
        // The byte is accepted in a value but refused in a key or section name. The refused calls
        // return false and do not hinder the later save.
        EXPECT_FALSE(ini.WriteString("s", "Item\x1A", "v"));
        EXPECT_FALSE(ini.WriteString("s\x1A", "k", "v"));
        ASSERT_TRUE(ini.UpdateFile());
    }
    // Reading stops at the first raw 0x1A, so one left in Item0 would hide Item1 from the next
    // reader.
    EXPECT_EQ(ReadFile(path).find('\x1A'), std::string::npos);
    const TIniFile again(path);
    EXPECT_EQ(again.ReadString("s", "Item0", ""), value);
    EXPECT_EQ(again.ReadString("s", "Item1", ""), "after");
}

TEST_F(IniFileTest, names_that_would_break_the_file_are_refused) {
    TIniFile ini(PathOf("settings"));
    EXPECT_FALSE(ini.WriteString("a\nb", "k", "v"));
    EXPECT_FALSE(ini.WriteString("a]b", "k", "v"));
    // Written as "k=x=v", this would read back as key "k" with the value "x=v", because a line is
    // split at its first equals sign.
    EXPECT_FALSE(ini.WriteString("s", "k=x", "v"));
    EXPECT_FALSE(ini.WriteString("s", "k\r", "v"));
    EXPECT_FALSE(ini.WriteString("s", "", "v"));
}

// "plain" is a file, so no folder can be made of it. This fails for every user, root included,
// which a test built on access rights would not. WriteString still succeeds, as the disk is first
// needed in UpdateFile.
TEST_F(IniFileTest, path_beneath_a_regular_file_fails_to_write) {
    WriteFile("x", "plain");
    TIniFile ini(m_dir.filePath(QStringLiteral("plain/zvOKONH")));
    ASSERT_TRUE(ini.WriteString("s", "k", "v"));
    EXPECT_FALSE(ini.UpdateFile());
    EXPECT_FALSE(ini.ErrorText().isEmpty());
}

// A disk that fills up halfway through must leave the old file whole.
TEST_F(IniFileTest, failed_write_keeps_the_old_file) {
    const std::string old = "[s]\nk=old\n";
    const QString path = WriteFile(old);
    TIniFile ini(path);
    // 64 KiB against a limit of 4096 bytes, so the new content cannot fit.
    ASSERT_TRUE(ini.WriteString("s", "k", std::string(64 * 1024, 'n')));

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // A soft limit may not exceed the hard one, so with a hard limit under 4096 the setrlimit call
    // below would fail.
    if (saved.rlim_max != RLIM_INFINITY && saved.rlim_max < 4096)
        GTEST_SKIP() << "the file size limit is already below the test's";
    // Growing a file past the limit raises SIGXFSZ, whose default action ends the process. Once it
    // is ignored, the write fails with an error instead, as it does on a full disk.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. A process without privileges cannot raise a lowered hard
    // limit again, and every later test would be stuck with it.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is only stored here and checked after the limit and the signal handler are back,
    // so that the report of a failure is not itself subject to the small limit.
    const bool written = ini.UpdateFile();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadFile(path), old);
    // A half-written file left beside the old one under a visible name would appear as a second
    // entry.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("settings")});
}

// Uses an absolute XDG_CONFIG_HOME first, then HOME with ".config". The environment belongs to the
// whole process, so the old values are put back at the end; EXPECT does not leave the function
// early, so that part is reached even after a mismatch.
TEST(profile_path, bare_name_goes_to_the_configuration_folder) {
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    const QByteArray home = qgetenv("HOME");
    qputenv("XDG_CONFIG_HOME", "/cfg/here");
    EXPECT_EQ(ProfilePath(QStringLiteral("zvOKONH")), QStringLiteral("/cfg/here/zvOKONH"));
    // A relative folder counts as not set, so the result is the same as after qunsetenv below.
    qputenv("XDG_CONFIG_HOME", "relative/ignored");
    qputenv("HOME", "/home/someone");
    EXPECT_EQ(ProfilePath(QStringLiteral("zvOKONH")),
              QStringLiteral("/home/someone/.config/zvOKONH"));
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(ProfilePath(QStringLiteral("zvOKONH")),
              QStringLiteral("/home/someone/.config/zvOKONH"));
    // A path that is already absolute comes back unchanged, whatever the environment says.
    EXPECT_EQ(ProfilePath(QStringLiteral("/etc/x.ini")), QStringLiteral("/etc/x.ini"));
    qputenv("HOME", home);
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
}

// Sets or clears an environment variable for one scope.
class EnvironmentValue {
public:
    // Members are initialised in the order of their declaration, before the body runs, so the old
    // state is read before the variable changes. A null value clears the variable; an empty one
    // sets it to empty.
    EnvironmentValue(const char* name, const char* value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        if (value == nullptr)
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvironmentValue() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    // A copy would put the old value back a second time, possibly after someone else had changed
    // the variable.
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* m_name;
    // Tells a variable that was unset from one set to an empty text, which m_old could blur.
    bool m_had;
    QByteArray m_old;
};

// Without an absolute home the settings have no place: not the root's /.config, not the
// current folder.
TEST(profile_path, no_place_without_a_home) {
    // Null stands for an unset variable and "" for one set to nothing. The last row shows that
    // HOME is not needed once XDG_CONFIG_HOME is absolute.
    const struct {
        const char* xdg;
        const char* home;
        const char* expected;
    } rows[] = {
        {nullptr, nullptr, ""},         {"relative/dir", nullptr, ""},     {"", "", ""},
        {nullptr, "relative/home", ""}, {"/cfg", nullptr, "/cfg/zvOKONH"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.xdg ? row.xdg : "(unset)") + " " +
                     (row.home ? row.home : "(unset)"));
        // Both objects live until the end of the loop's pass, so each row starts again from the
        // process's own environment.
        const EnvironmentValue xdg("XDG_CONFIG_HOME", row.xdg);
        const EnvironmentValue home("HOME", row.home);
        EXPECT_EQ(ProfilePath(QStringLiteral("zvOKONH")), QLatin1String(row.expected));
    }
}

} // namespace
} // namespace okonh::platform
