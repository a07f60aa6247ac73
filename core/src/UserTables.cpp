// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "okonh/UserTables.h"

#include "StoreLines.h"
#include "okonh/Messages.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

// The seal's hash is xxHash's XXH3, compiled in from its header: nothing more for the loader.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace okonh {
namespace {

// `what` says what failed, marked for the catalogue where it is given; errno says why.
std::string PathError(const char* what, const std::string& path) {
    const std::string why = SystemError(errno);
    return Msg("%1$s %2$s: %3$s", Msg(what), path, why);
}

// Every part of the folder's path that is missing is made private to the user, as the XDG
// rules ask.
int MakeFolders(const std::string& folder, StoreFileSystem& fs) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : (errno = ENOTDIR, -1);
    const auto slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && MakeFolders(folder.substr(0, slash), fs) != 0)
        return -1;
    if (fs.MakeFolder(folder) != 0 && errno != EEXIST)
        return -1;
    return 0;
}

} // namespace

std::string UserTables::LastDate() const {
    std::string last;
    for (const auto& c : citations)
        if (c.date > last)
            last = c.date;
    return last;
}

namespace {

constexpr std::string_view kSeal = "# checked by ";

// The seal of the stores written first: eight bytes a step, mixed by multiplication. One
// serial chain, so slow to verify; still taken from the stores it sealed.
class FirstSealHasher {
public:
    void Add(std::string_view piece) {
        m_size += piece.size();
        if (m_pending > 0) {
            const std::size_t n = std::min(8 - m_pending, piece.size());
            std::memcpy(m_bytes + m_pending, piece.data(), n);
            m_pending += n;
            piece.remove_prefix(n);
            if (m_pending < 8)
                return;
            Mix(Word(m_bytes));
            m_pending = 0;
        }
        for (; piece.size() >= 8; piece.remove_prefix(8))
            Mix(Word(piece.data()));
        std::memcpy(m_bytes, piece.data(), piece.size());
        m_pending = piece.size();
    }
    // Ends one part: its last bytes and its length go in together.
    void EndPart() {
        std::uint64_t last = 0;
        std::memcpy(&last, m_bytes, m_pending);
        Mix(last ^ (static_cast<std::uint64_t>(m_size) << 56));
        m_size = 0;
        m_pending = 0;
    }
    std::uint64_t Value() const { return m_h; }

private:
    static std::uint64_t Word(const char* at) {
        std::uint64_t word;
        std::memcpy(&word, at, 8);
        return word;
    }
    void Mix(std::uint64_t word) {
        m_h = (m_h ^ word) * 0x9E3779B97F4A7C15ull;
        m_h ^= m_h >> 29;
    }
    std::uint64_t m_h = 14695981039346656037ull;
    std::size_t m_size = 0;
    char m_bytes[8] = {};
    std::size_t m_pending = 0;
};

std::uint64_t FirstSealHash(std::string_view checkedBy, std::string_view fromMagic) {
    FirstSealHasher hash;
    hash.Add(checkedBy);
    hash.EndPart();
    hash.Add(fromMagic);
    hash.EndPart();
    return hash.Value();
}

// The seal the program writes: XXH3 of the text from the magic line on, seeded by the checker's
// name. It guards against damage and edits, not against an adversary, who could write any store
// the user can. Fed piece by piece, so that the store's text is hashed as it is made, never held
// whole; many lanes at once, so that a load verifies it at memory speed.
class SealHasher {
public:
    explicit SealHasher(std::string_view checkedBy) {
        XXH3_64bits_reset_withSeed(&m_state, Seed(checkedBy));
    }
    void Add(std::string_view piece) { XXH3_64bits_update(&m_state, piece.data(), piece.size()); }
    std::uint64_t Value() const { return XXH3_64bits_digest(&m_state); }
    static std::uint64_t Seed(std::string_view checkedBy) {
        return XXH3_64bits(checkedBy.data(), checkedBy.size());
    }

private:
    XXH3_state_t m_state{}; // reset reads the seed it held before
};

std::uint64_t SealHash(std::string_view checkedBy, std::string_view fromMagic) {
    return XXH3_64bits_withSeed(fromMagic.data(), fromMagic.size(), SealHasher::Seed(checkedBy));
}

// What stands before the hash on a seal line of the program's seal; the first seal has none.
constexpr std::string_view kSealHashName = "xxh3:";

std::string Hex(std::uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4)
        out[static_cast<std::size_t>(i)] = kDigits[value & 15];
    return out;
}

std::string SealLineOf(std::string_view checkedBy, std::string_view hashName, std::uint64_t hash) {
    return std::string(kSeal) + std::string(checkedBy) + " " + std::string(hashName) + Hex(hash) +
           "\n";
}

bool Seals(std::string_view checkedBy) {
    return !checkedBy.empty() && checkedBy.find_first_of(" \n") == std::string_view::npos;
}

constexpr std::string_view kHeader =
    "# The classifier tables imported by okonh --import, replaced whole by each import.\n"
    "# okonh --forget-import removes this file; do not edit it.\n";

// The store's text from its magic line on, a piece at a time.
template <typename Put> void PutSealed(const UserTables& tables, Put&& put) {
    put(kUserTablesMagic);
    put("\n");
    std::size_t lines = 0;
    for (std::size_t i = 0; i < tables.citations.size(); ++i, ++lines) {
        put("source\t");
        put(std::to_string(i));
        put("\t");
        put(tables.citations[i].date);
        put("\t");
        put(tables.citations[i].file);
        put("\n");
    }
    for (const auto* table : {&tables.names, &tables.enterprises})
        for (const auto& r : *table) {
            put(table == &tables.names ? "name\t" : "list\t");
            put(r.code);
            put("\t");
            put(std::to_string(r.citation));
            put("\t");
            put(r.text);
            put("\n");
            ++lines;
        }
    const std::string citation = std::to_string(tables.introductionCitation);
    for (const auto& line : tables.introduction) {
        put("intro\t");
        put(citation);
        put("\t");
        put(line);
        put("\n");
        ++lines;
    }
    put("end\t");
    put(std::to_string(lines));
    put("\n");
}

// The store's size and seal line (empty: not sealed), counted without making its text.
struct Measured {
    std::size_t size = 0;
    std::string seal;
};

Measured Measure(const UserTables& tables, std::string_view checkedBy) {
    Measured out;
    std::size_t sealed = 0;
    SealHasher hash(checkedBy);
    const bool seals = Seals(checkedBy);
    PutSealed(tables, [&](std::string_view piece) {
        sealed += piece.size();
        if (seals)
            hash.Add(piece);
    });
    if (seals)
        out.seal = SealLineOf(checkedBy, kSealHashName, hash.Value());
    out.size = kHeader.size() + out.seal.size() + sealed;
    return out;
}

// The store's text as pieces: header, seal, the rest.
void PutUserTables(const UserTables& tables, const Measured& measured, const TextSink& put) {
    put(kHeader);
    if (!measured.seal.empty())
        put(measured.seal);
    PutSealed(tables, put);
}

} // namespace

std::string SealLine(std::string_view checkedBy, std::string_view fromMagic) {
    return SealLineOf(checkedBy, kSealHashName, SealHash(checkedBy, fromMagic));
}

std::string FirstSealLine(std::string_view checkedBy, std::string_view fromMagic) {
    return SealLineOf(checkedBy, {}, FirstSealHash(checkedBy, fromMagic));
}

std::string FormatUserTables(const UserTables& tables, std::string_view checkedBy) {
    const Measured measured = Measure(tables, checkedBy);
    std::string out;
    out.reserve(measured.size);
    PutUserTables(tables, measured, [&out](std::string_view piece) { out += piece; });
    return out;
}

std::size_t FormattedSize(const UserTables& tables) {
    return Measure(tables, {}).size;
}

struct SealCheck::Hashes {
    explicit Hashes(std::string_view checkedBy) : second(checkedBy) {
        first.Add(checkedBy);
        first.EndPart();
    }
    SealHasher second;
    FirstSealHasher first;
};

SealCheck::SealCheck(std::string_view checkedBy) : m_checkedBy(checkedBy) {}
SealCheck::~SealCheck() = default;

std::size_t SealCheck::Begin(std::string_view first) {
    const std::string want = std::string(kSeal) + m_checkedBy + " ";
    const std::size_t at = first.find("\n" + want);
    if (m_checkedBy.empty() || at == std::string_view::npos)
        return std::string_view::npos;
    const std::size_t lineEnd = first.find('\n', at + 1);
    if (lineEnd == std::string_view::npos)
        return std::string_view::npos;
    // Only the comment lines the program writes stand before the seal, and the magic line
    // follows it at once.
    if (first.substr(lineEnd + 1, kUserTablesMagic.size()) != kUserTablesMagic)
        return std::string_view::npos;
    m_line = first.substr(at + 1, lineEnd - at);
    m_second = m_line.compare(want.size(), kSealHashName.size(), kSealHashName) == 0;
    m_hashes = std::make_unique<Hashes>(m_checkedBy);
    Add(first.substr(lineEnd + 1));
    return lineEnd + 1;
}

void SealCheck::Add(std::string_view piece) {
    if (!m_hashes)
        return;
    if (m_second)
        m_hashes->second.Add(piece);
    else
        m_hashes->first.Add(piece);
}

bool SealCheck::Holds() {
    if (!m_hashes)
        return false;
    if (m_second)
        return m_line == SealLineOf(m_checkedBy, kSealHashName, m_hashes->second.Value());
    m_hashes->first.EndPart();
    const bool holds = m_line == SealLineOf(m_checkedBy, {}, m_hashes->first.Value());
    m_hashes.reset();
    return holds;
}

std::optional<std::string_view> SealedPart(std::string_view content, std::string_view checkedBy) {
    SealCheck check(checkedBy);
    const std::size_t at = check.Begin(content);
    if (at == std::string_view::npos || !check.Holds())
        return std::nullopt;
    return content.substr(at);
}

bool IsSealedBy(std::string_view content, std::string_view checkedBy) {
    return SealedPart(content, checkedBy).has_value();
}

bool ParseUserTables(std::string_view content, UserTables& tables, std::string& error) {
    tables = UserTables();
    tables.names.reserve(1024);
    tables.enterprises.reserve(1024);
    const bool parsed = detail::ReadStoreLines(
        content, kUserTablesMagic, Msg("not a table store of this program"),
        [&tables](std::string_view kind, std::string_view line) -> std::string {
            std::size_t index = 0;
            if (kind == "source") {
                std::array<std::string_view, 4> f;
                if (!detail::SplitFields(line, f) || !detail::ParseIndex(f[1], index) ||
                    index != tables.citations.size())
                    return Msg("malformed source line");
                tables.citations.push_back({std::string(f[3]), std::string(f[2])});
            } else if (kind == "name" || kind == "list") {
                auto& table = kind == "name" ? tables.names : tables.enterprises;
                std::array<std::string_view, 4> f;
                if (!detail::SplitFields(line, f) || !detail::ParseIndex(f[2], index) ||
                    index >= tables.citations.size())
                    return Msg("malformed record line");
                if (!table.empty() && table.back().code >= f[1])
                    return Msg("record %1$s out of order", f[1]);
                table.push_back({std::string(f[1]), std::string(f[3]), index});
            } else if (kind == "intro") {
                std::array<std::string_view, 3> f;
                if (!detail::SplitFields(line, f) || !detail::ParseIndex(f[1], index) ||
                    index >= tables.citations.size())
                    return Msg("malformed introduction line");
                tables.introductionCitation = index;
                tables.introduction.emplace_back(f[2]);
            } else {
                return Msg("unknown line \"%1$s\"", kind);
            }
            return {};
        },
        error);
    if (!parsed)
        tables = UserTables();
    return parsed;
}

std::string UserDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return std::string(xdg) + "/okonh";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::string(home) + "/.local/share/okonh";
    return {};
}

std::string UserTablesPath(const std::string& folder) {
    return folder + "/" + kUserTablesName;
}

bool HasUserTables(const std::string& folder) {
    struct stat st {};
    if (folder.empty())
        return false;
    // A store that cannot even be looked at (a folder without access) is there, unusable.
    return ::lstat(UserTablesPath(folder).c_str(), &st) == 0 ||
           (errno != ENOENT && errno != ENOTDIR);
}

int StoreFileSystem::MakeFolder(const std::string& path) {
    return ::mkdir(path.c_str(), 0700);
}

namespace {

constexpr char kSuffixChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kSuffixLength = 12;
constexpr std::string_view kTemporaryEnd = ".tmp";

// "tables.tsv.XXXXXXXXXXXX.tmp", as UniqueSuffix makes them for the store file `store`.
bool IsStoreTemporaryName(std::string_view name, std::string_view store) {
    const std::string start = std::string(store) + ".";
    const std::string_view kStart = start;
    if (name.size() != kStart.size() + kSuffixLength + kTemporaryEnd.size() ||
        name.substr(0, kStart.size()) != kStart ||
        name.substr(name.size() - kTemporaryEnd.size()) != kTemporaryEnd)
        return false;
    const std::string_view random = name.substr(kStart.size(), kSuffixLength);
    return random.find_first_not_of(kSuffixChars) == std::string_view::npos;
}

} // namespace

std::string StoreFileSystem::UniqueSuffix() {
    static std::mt19937_64 random{std::random_device{}()};
    std::string suffix = ".";
    for (std::size_t i = 0; i < kSuffixLength; ++i)
        suffix += kSuffixChars[random() % (sizeof kSuffixChars - 1)];
    return suffix + std::string(kTemporaryEnd);
}

int StoreFileSystem::CreateUnique(const std::string& base, std::string& path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = base + UniqueSuffix();
        // O_EXCL: an existing name, a symlink included, is never opened.
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

long StoreFileSystem::Write(int fd, const char* data, std::size_t size) {
    return static_cast<long>(::write(fd, data, size));
}

int StoreFileSystem::Sync(int fd) {
    return ::fsync(fd);
}

int StoreFileSystem::Close(int fd) {
    return ::close(fd);
}

int StoreFileSystem::Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}

int StoreFileSystem::Remove(const std::string& path) {
    return ::unlink(path.c_str());
}

int StoreFileSystem::SyncFolder(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const int status = ::fsync(fd);
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return status;
}

namespace {

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

namespace {

TextSource Whole(std::string_view content) {
    return [content](const TextSink& put) { put(content); };
}

} // namespace

std::string WriteBeside(const std::string& target, const TextSource& content, StoreFileSystem& fs,
                        std::string& error) {
    std::string temporary;
    const int fd = fs.CreateUnique(target, temporary);
    if (fd < 0) {
        error = PathError(OKONH_N_("cannot create a file in"), FolderOf(target));
        return {};
    }
    error.clear();
    const auto write = [&](std::string_view bytes) {
        for (std::size_t done = 0; done < bytes.size() && error.empty();) {
            const long n = fs.Write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                if (n == 0)
                    errno = ENOSPC;
                error = PathError(OKONH_N_("cannot write"), temporary);
            } else {
                done += static_cast<std::size_t>(n);
            }
        }
    };
    // The text comes in small pieces: gathered into blocks, so that it is never held whole and
    // a small file is still one write.
    constexpr std::size_t kBlock = 256 * 1024;
    std::string block;
    block.reserve(kBlock);
    content([&](std::string_view piece) {
        if (!error.empty())
            return;
        if (block.size() + piece.size() > kBlock) {
            write(block);
            block.clear();
        }
        if (piece.size() >= kBlock)
            write(piece);
        else
            block += piece;
    });
    if (error.empty())
        write(block);
    // Synced before any rename: after a crash the new name never points at unwritten blocks.
    if (error.empty() && fs.Sync(fd) != 0)
        error = PathError(OKONH_N_("cannot write"), temporary);
    if (fs.Close(fd) != 0 && error.empty())
        error = PathError(OKONH_N_("cannot write"), temporary);
    if (!error.empty()) {
        fs.Remove(temporary);
        return {};
    }
    return temporary;
}

std::string WriteBeside(const std::string& target, std::string_view content, StoreFileSystem& fs,
                        std::string& error) {
    return WriteBeside(target, Whole(content), fs, error);
}

std::string MoveOver(const std::string& temporary, const std::string& target, StoreFileSystem& fs) {
    if (fs.Rename(temporary, target) != 0) {
        const std::string error = PathError(OKONH_N_("cannot replace"), target);
        fs.Remove(temporary);
        return error;
    }
    // The rename itself lasts only once the folder is synced.
    if (fs.SyncFolder(FolderOf(target)) != 0)
        return PathError(OKONH_N_("cannot sync the folder"), FolderOf(target));
    return {};
}

std::string ReplaceFile(const std::string& target, const TextSource& content, StoreFileSystem& fs) {
    std::string error;
    const std::string temporary = WriteBeside(target, content, fs, error);
    return temporary.empty() ? error : MoveOver(temporary, target, fs);
}

std::string ReplaceFile(const std::string& target, std::string_view content, StoreFileSystem& fs) {
    return ReplaceFile(target, Whole(content), fs);
}

std::size_t RemoveStaleTemporaries(const std::string& folder, uid_t owner, std::time_t now,
                                   std::string_view storeName) {
    // A store writes its temporary file and renames it within moments; one a minute old was
    // left by a store that was killed.
    constexpr std::time_t kStaleSeconds = 60;
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return 0;
    DIR* dir = ::fdopendir(dirFd);
    if (dir == nullptr) {
        ::close(dirFd);
        return 0;
    }
    std::size_t removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsStoreTemporaryName(entry->d_name, storeName))
            continue;
        // Looked at and removed through the folder's descriptor, never through a link: a
        // symlink is seen as one and is no regular file.
        struct stat st {};
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_uid != owner || now - st.st_mtime <= kStaleSeconds)
            continue;
        if (::unlinkat(dirFd, entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

std::string ReplaceStoreFile(const std::string& folder, const std::string& name, std::size_t size,
                             const TextSource& content, const char* what, StoreFileSystem& fs) {
    if (folder.empty())
        return Msg("no data folder: neither XDG_DATA_HOME nor HOME names an absolute folder");
    // A store larger than a load reads back would be refused at the next start, after the
    // import had said it was stored.
    if (size > kMaxUserTablesBytes)
        return Msg("%1$s would take %2$s bytes, more than the %3$s MiB a store may hold; "
                   "nothing stored",
                   Msg(what), size, kMaxUserTablesBytes >> 20);
    if (MakeFolders(folder, fs) != 0)
        return PathError(OKONH_N_("cannot create the folder"), folder);
    RemoveStaleTemporaries(folder, ::geteuid(), std::time(nullptr), name);
    return ReplaceFile(folder + "/" + name, content, fs);
}

std::string ReplaceStoreFile(const std::string& folder, const std::string& name,
                             std::string_view content, const char* what, StoreFileSystem& fs) {
    return ReplaceStoreFile(folder, name, content.size(), Whole(content), what, fs);
}

std::string WriteUserTables(const std::string& folder, const UserTables& tables,
                            StoreFileSystem& fs, std::string_view checkedBy) {
    // Written as it is made: the tables are not held a second time as one text.
    const Measured measured = Measure(tables, checkedBy);
    return ReplaceStoreFile(
        folder, kUserTablesName, measured.size,
        [&](const TextSink& put) { PutUserTables(tables, measured, put); },
        OKONH_N_("the imported tables"), fs);
}

std::string WriteUserTables(const std::string& folder, const UserTables& tables) {
    StoreFileSystem fs;
    return WriteUserTables(folder, tables, fs);
}

StoreLock::StoreLock(StoreLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

StoreLock& StoreLock::operator=(StoreLock&& other) noexcept {
    if (this != &other) {
        Release();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

StoreLock::~StoreLock() {
    Release();
}

void StoreLock::Release() {
    // Closing drops the lock; the file stays, so a waiting import locks the same file.
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
}

std::string UserTablesLockPath(const std::string& folder) {
    return folder + "/tables.lock";
}

std::string LockUserTables(const std::string& folder, StoreLock& lock,
                           std::chrono::milliseconds wait) {
    lock.Release();
    if (folder.empty())
        return Msg("no data folder: neither XDG_DATA_HOME nor HOME names an absolute folder");
    StoreFileSystem fs;
    if (MakeFolders(folder, fs) != 0)
        return PathError(OKONH_N_("cannot create the folder"), folder);
    const std::string path = UserTablesLockPath(folder);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return PathError(OKONH_N_("cannot open the lock file"), path);
    // Polled rather than blocking, so that an import left hanging elsewhere is reported, not
    // waited for without end.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK) {
            const std::string error = PathError(OKONH_N_("cannot lock"), path);
            ::close(fd);
            return error;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            return Msg("another import into %1$s is still running after %2$s (%3$s is locked); "
                       "try again when it has finished",
                       folder,
                       wait.count() % 1000 == 0 ? Msg("%1$s s", wait.count() / 1000)
                                                : Msg("%1$s ms", wait.count()),
                       path);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    lock.m_fd = fd;
    return {};
}

std::string RemoveStoreFile(const std::string& folder, const std::string& name,
                            StoreFileSystem& fs) {
    if (folder.empty())
        return {};
    const std::string target = folder + "/" + name;
    if (fs.Remove(target) != 0) {
        // A file standing where the folder would be leaves no store to remove either.
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        return PathError(OKONH_N_("cannot remove"), target);
    }
    if (fs.SyncFolder(folder) != 0)
        return PathError(OKONH_N_("cannot sync the folder"), folder);
    return {};
}

std::string ForgetUserTables(const std::string& folder, StoreFileSystem& fs) {
    return RemoveStoreFile(folder, kUserTablesName, fs);
}

std::string ForgetUserTables(const std::string& folder) {
    StoreFileSystem fs;
    return ForgetUserTables(folder, fs);
}

std::string TodayDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[16];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &local);
    return buffer;
}

} // namespace okonh
