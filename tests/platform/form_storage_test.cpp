// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/Encoding.h"
#include "storage/SettingsLock.h"
#include "storage/TFormStorage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace okonh::platform {
namespace {

using Items = std::vector<std::string>;

const std::string kHead = "[frmMain]\nFormVersion=0\n[frmMain.txtKod_Items]\n";

std::string ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().toStdString();
}

void WriteFile(const QString& path, const std::string& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::string ItemLines(const Items& items) {
    std::string out = "Count=" + std::to_string(items.size()) + "\n";
    for (std::size_t i = 0; i < items.size(); ++i)
        out += "Item" + std::to_string(i) + "=" + items[i] + "\n";
    return out;
}

// Root passes every permission check; a folder made read-only stops it only once it has given
// up the right to override them. Capabilities are per thread, and the test runs on one.
class WithoutPermissionOverride {
public:
    WithoutPermissionOverride() {
        if (::geteuid() != 0)
            return;
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &=
            ~((1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH) | (1U << CAP_FOWNER));
        m_dropped = ::syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~WithoutPermissionOverride() {
        if (m_dropped)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_dropped = false;
};

class FormStorageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString PathOf(const char* name) const { return m_dir.filePath(QLatin1String(name)); }
    QString File() const { return PathOf("zvOKONH"); }

    TFormStorage Storage(const QString& path) const {
        return TFormStorage(path, "frmMain", "txtKod.Items");
    }

    QTemporaryDir m_dir;
};

struct CountCase {
    const char* name;
    std::string items; // the item section after its header
    std::size_t restored;
    std::size_t blankAtEnd; // how many of the restored entries at the end are empty
};

void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

std::string Numbered(std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        out += "Item" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    return out;
}

class FormStorageCount : public FormStorageTest, public ::testing::WithParamInterface<CountCase> {};

// A small count stands as written even where entries are missing; a larger one is held to the
// keys present, so the save after it writes back no trail of blank entries.
TEST_P(FormStorageCount, restores_what_the_keys_hold_and_saves_it_back) {
    const CountCase& c = GetParam();
    WriteFile(File(), kHead + c.items);
    TFormStorage storage = Storage(File());
    const auto result = storage.Restore();
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    ASSERT_TRUE(result.replace);
    ASSERT_EQ(result.items.size(), c.restored);
    for (std::size_t i = 0; i < c.restored; ++i)
        EXPECT_EQ(result.items[i].empty(), i >= c.restored - c.blankAtEnd) << i;

    ASSERT_TRUE(storage.Save(result.items).isEmpty());
    const std::string saved = ReadFile(File());
    EXPECT_NE(saved.find("\nCount=" + std::to_string(c.restored) + "\n"), std::string::npos);
    EXPECT_EQ(saved.find("Item" + std::to_string(c.restored) + "="), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    form_storage, FormStorageCount,
    ::testing::Values(
        CountCase{"small_count_over_one_entry", "Count=3\nItem0=a\n", 3, 2},
        CountCase{"largest_count_kept_as_written", "Count=1024\nItem0=a\n", 1024, 1023},
        CountCase{"count_past_that_held_to_the_keys", "Count=1025\nItem0=a\n", 1, 0},
        CountCase{"absurd_count_with_two_entries", "Count=2000000000\nItem0=21241\nItem1=1\n", 2,
                  0},
        CountCase{"absurd_count_with_many_entries", "Count=2000000000\n" + Numbered(200000), 200000,
                  0},
        CountCase{"count_below_the_entries_present", "Count=2\n" + Numbered(5000), 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormStorageTest, byte_order_mark_does_not_make_a_second_section) {
    WriteFile(File(), "\xEF\xBB\xBF" + kHead + ItemLines({"1"}));
    TFormStorage storage = Storage(File());
    EXPECT_EQ(storage.Restore().items, Items{"1"});
    ASSERT_TRUE(storage.Save({"2", "1"}).isEmpty());
    EXPECT_EQ(ReadFile(File()), kHead + ItemLines({"2", "1"}));
}

// The file as an editor saves it: `utf8` text in UTF-16 of the given byte order, after its mark.
std::string Utf16(const std::string& utf8, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : QString::fromStdString(utf8).toStdU16String()) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    }
    return out;
}

std::string Crlf(std::string text) {
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
        text.insert(at, 1, '\r');
    return text;
}

const std::string kUtf8Mark = "\xEF\xBB\xBF";
// The history of the rows below, in UTF-8.
const Items kTyped = {"Сельское хозяйство", "21241", "1, 2", "ёлка «№ 3»"};
const std::string kTypedLayout = kHead + ItemLines(kTyped);

struct ForeignCase {
    const char* name;
    std::string file;
    Items entries; // UTF-8; stored and restored in Windows-1251
};

void PrintTo(const ForeignCase& c, std::ostream* os) {
    *os << c.name;
}

class FormStorageForeign : public FormStorageTest,
                           public ::testing::WithParamInterface<ForeignCase> {};

// A file another program left in its own encoding restores the same entries as the program's own
// file, and its save is that file, byte for byte: Windows-1251, no mark, nothing of the old text.
TEST_P(FormStorageForeign, restores_the_entries_and_saves_the_windows_1251_layout) {
    const ForeignCase& c = GetParam();
    Items entries;
    for (const std::string& entry : c.entries)
        entries.push_back(Utf8ToCp1251(entry));
    WriteFile(File(), c.file);
    TFormStorage storage = Storage(File());
    const auto result = storage.Restore();
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    ASSERT_TRUE(result.replace);
    EXPECT_EQ(result.items, entries);

    ASSERT_TRUE(storage.Save(result.items).isEmpty());
    EXPECT_EQ(ReadFile(File()), kHead + ItemLines(entries));
    TFormStorage again = Storage(File());
    EXPECT_EQ(again.Restore().items, entries);
}

INSTANTIATE_TEST_SUITE_P(
    form_storage, FormStorageForeign,
    ::testing::Values(
        ForeignCase{"utf8_with_a_mark", kUtf8Mark + kTypedLayout, kTyped},
        ForeignCase{"utf8_with_a_mark_and_crlf", kUtf8Mark + Crlf(kTypedLayout), kTyped},
        ForeignCase{"utf16_little_endian", Utf16(Crlf(kTypedLayout), false), kTyped},
        ForeignCase{"utf16_big_endian", Utf16(Crlf(kTypedLayout), true), kTyped},
        ForeignCase{"two_utf8_marks", kUtf8Mark + kUtf8Mark + kTypedLayout, kTyped},
        ForeignCase{"two_utf16_marks", Utf16("\uFEFF" + Crlf(kTypedLayout), false), kTyped},
        ForeignCase{"without_a_windows_1251_form",
                    kUtf8Mark + kHead + ItemLines({"1中2", "x😀"}),
                    {"1?2", "x?"}},
        ForeignCase{
            "utf16_pair_is_one_character", Utf16(kHead + ItemLines({"x😀y"}), true), {"x?y"}},
        ForeignCase{
            "ctrl_z_after_the_last_value", kHead + "Count=2\nItem0=1\nItem1=2\x1A", {"1", "2"}},
        ForeignCase{"nothing_after_a_ctrl_z",
                    kHead + "Count=2\nItem0=1\nItem1=2\n\x1A\n[other]\nk=v\nItem2=3\n",
                    {"1", "2"}},
        ForeignCase{"ctrl_z_in_utf16",
                    Utf16(kHead + "Count=1\r\nItem0=\u0451\x1A\r\nItem1=x\r\n", false),
                    {"ё"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Opening a FIFO for reading would wait for a writer forever, and a device can feed without end:
// both are reported as unreadable at once and left as they are.
TEST_F(FormStorageTest, only_a_regular_file_is_read) {
    const QString fifo = PathOf("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {fifo, QStringLiteral("/dev/zero"), QStringLiteral("/dev/null")}) {
        SCOPED_TRACE(path.toStdString());
        const auto start = std::chrono::steady_clock::now();
        TFormStorage storage = Storage(path);
        const auto result = storage.Restore();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_EQ(result.error,
                  QStringLiteral("Unable to read %1: is not a regular file").arg(path));
        EXPECT_FALSE(result.replace);
        EXPECT_FALSE(storage.Restored());
        EXPECT_TRUE(storage.Save({"1"}).isEmpty()); // nothing restored, nothing written
    }
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_FALSE(QFileInfo::exists(SettingsLock::LockFileOf(fifo)));
}

TEST_F(FormStorageTest, folders_made_for_the_file_are_private) {
    const QString path = m_dir.filePath(QStringLiteral("config/okonh-test/zvOKONH"));
    TFormStorage storage = Storage(path);
    storage.Restore();
    ASSERT_TRUE(storage.Save({"1"}).isEmpty());
    for (const char* folder : {"config", "config/okonh-test"}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(PathOf(folder)).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700U) << folder;
    }
    struct stat top {};
    ASSERT_EQ(::stat(QFile::encodeName(m_dir.path()).constData(), &top), 0);
    EXPECT_EQ(top.st_mode & 07777, 0700U); // QTemporaryDir's own; the existing folder is untouched
}

TEST_F(FormStorageTest, read_only_folder_gets_the_file_rewritten_in_place) {
    const QString folder = PathOf("locked");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/zvOKONH");
    WriteFile(path, "[kept]\nk=v\n" + kHead + ItemLines({"1"}));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
    {
        const WithoutPermissionOverride plainUser;
        QFile probe(folder + QStringLiteral("/probe"));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            ::chmod(QFile::encodeName(folder).constData(), 0700);
            GTEST_SKIP() << "this user writes into read-only folders all the same";
        }
        TFormStorage storage = Storage(path);
        EXPECT_EQ(storage.Restore().items, Items{"1"});
        EXPECT_TRUE(storage.Save({"2", "1"}).isEmpty());
    }
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    EXPECT_EQ(ReadFile(path), "[kept]\nk=v\n" + kHead + ItemLines({"2", "1"}));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("zvOKONH")});
}

// With no home (HOME unset, as for a service started with an empty environment) the history
// starts empty and the save fails as any failed write does; nothing is made anywhere, not at the
// root and not in the current folder.
TEST_F(FormStorageTest, without_a_home_the_history_has_no_place) {
    const QByteArray home = qgetenv("HOME"), xdg = qgetenv("XDG_CONFIG_HOME");
    const bool hadHome = qEnvironmentVariableIsSet("HOME");
    const bool hadXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QString cwd = QDir::currentPath();
    const bool rootHadConfig = QFileInfo::exists(QStringLiteral("/.config"));
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    for (const char* relative : {static_cast<const char*>(nullptr), "config"}) {
        SCOPED_TRACE(relative ? relative : "(unset)");
        qunsetenv("HOME");
        if (relative == nullptr)
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", relative);
        TFormStorage storage(QStringLiteral("zvOKONH"), "frmMain", "txtKod.Items");
        const auto result = storage.Restore();
        EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
        EXPECT_FALSE(result.replace);
        EXPECT_TRUE(storage.Restored());
        EXPECT_EQ(storage.Save({"21241"}), QStringLiteral("Unable to write to zvOKONH"));
        EXPECT_TRUE(storage.Save({"21241"}).isEmpty()); // reported once
    }
    QDir::setCurrent(cwd);
    hadHome ? qputenv("HOME", home) : qunsetenv("HOME");
    hadXdg ? qputenv("XDG_CONFIG_HOME", xdg) : qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
    if (!rootHadConfig) {
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/.config")));
    }
}

struct MergeCase {
    const char* name;
    Items stored; // in the file when both copies started
    Items first;  // the list of the copy that closes first
    Items second; // the list of the one that closes last
    Items expected;
};

void PrintTo(const MergeCase& c, std::ostream* os) {
    *os << c.name;
}

class FormStorageMerge : public FormStorageTest, public ::testing::WithParamInterface<MergeCase> {};

// The last to close writes its own list in its order, then the other copy's entries it does not
// hold, repeats counted, in their stored order.
TEST_P(FormStorageMerge, both_copies_keep_their_entries) {
    const MergeCase& c = GetParam();
    if (!c.stored.empty())
        WriteFile(File(), kHead + ItemLines(c.stored));
    TFormStorage first = Storage(File());
    TFormStorage second = Storage(File());
    EXPECT_EQ(first.Restore().items, c.stored);
    EXPECT_EQ(second.Restore().items, c.stored);
    ASSERT_TRUE(first.Save(c.first).isEmpty());
    ASSERT_TRUE(second.Save(c.second).isEmpty());
    TFormStorage after = Storage(File());
    EXPECT_EQ(after.Restore().items, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    form_storage, FormStorageMerge,
    ::testing::Values(
        MergeCase{"first_run_of_both", {}, {"a"}, {"b"}, {"b", "a"}},
        MergeCase{"both_over_one_history",
                  {"x", "y"},
                  {"a", "x", "y"},
                  {"b", "x", "y"},
                  {"b", "x", "y", "a"}},
        MergeCase{"same_search_in_both_is_kept_once", {"x"}, {"a", "x"}, {"a", "x"}, {"a", "x"}},
        MergeCase{"repeats_of_one_copy_survive", {}, {"a", "a", "a"}, {"a"}, {"a", "a", "a"}},
        MergeCase{"one_copy_searched_nothing", {"x"}, {"x"}, {"b", "x"}, {"b", "x"}},
        MergeCase{"last_closes_with_nothing", {}, {"a"}, {}, {"a"}},
        MergeCase{"blank_entries_restored_by_both",
                  {"x", "", ""},
                  {"x", "", ""},
                  {"x", "", ""},
                  {"x", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

// Copies closing at the same moment: each reads, merges and writes under the lock, so none
// writes over an entry another has just saved.
TEST_F(FormStorageTest, copies_closing_at_once_lose_nothing) {
    constexpr int kCopies = 8;
    constexpr int kEach = 3;
    WriteFile(File(), kHead + ItemLines({"base"}));
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    for (int k = 0; k < kCopies; ++k) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(go[1]);
            TFormStorage storage = Storage(File());
            Items items = storage.Restore().items;
            for (int i = 0; i < kEach; ++i)
                items.insert(items.begin(), "copy" + std::to_string(k) + "-" + std::to_string(i));
            char byte = 0;
            const bool started = ::read(go[0], &byte, 1) == 0; // all start when the pipe closes
            ::_exit(started && storage.Save(items).isEmpty() ? 0 : 1);
        }
        children.push_back(pid);
    }
    ::close(go[0]);
    ::usleep(100 * 1000); // let every copy restore first
    ::close(go[1]);
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    TFormStorage after = Storage(File());
    const Items items = after.Restore().items;
    EXPECT_EQ(items.size(), std::size_t{kCopies * kEach + 1});
    for (int k = 0; k < kCopies; ++k)
        for (int i = 0; i < kEach; ++i) {
            const std::string entry = "copy" + std::to_string(k) + "-" + std::to_string(i);
            EXPECT_EQ(std::count(items.begin(), items.end(), entry), 1) << entry;
        }
    EXPECT_EQ(std::count(items.begin(), items.end(), "base"), 1);
}

} // namespace
} // namespace okonh::platform
