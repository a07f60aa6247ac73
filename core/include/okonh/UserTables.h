// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstddef>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace okonh {

// The file an imported record was read from and the day it was imported.
struct ImportCitation {
    std::string file; // the file's own name, without its folder, UTF-8
    std::string date; // YYYY-MM-DD
};

// One imported record: it replaces the compiled-in record of the same code. UTF-8.
struct UserRecord {
    std::string code;
    std::string text;
    std::size_t citation = 0; // index into UserTables::citations
};

// The tables a user imported, as stored in the user's data folder. They hold only what was
// imported; the compiled-in records they do not cover stay in use.
struct UserTables {
    std::vector<ImportCitation> citations;
    std::vector<UserRecord> names;         // ascending code
    std::vector<UserRecord> enterprises;   // ascending code
    std::vector<std::string> introduction; // UTF-8 lines; empty: the compiled-in introduction
    std::size_t introductionCitation = 0;

    bool Empty() const { return names.empty() && enterprises.empty() && introduction.empty(); }
    // The most recent import's date, empty when nothing is stored.
    std::string LastDate() const;
};

// The store is one file, so it is replaced as a whole by one rename. With `checkedBy` (what
// CheckedBy gives: the program and the compiled-in tables the records were checked over) the
// file carries a seal, a comment line with that and a hash of the rest of the file, so that a
// load by the same program can take it without checking it again.
std::string FormatUserTables(const UserTables& tables, std::string_view checkedBy = {});
// FormatUserTables(tables).size(), without making the text.
std::size_t FormattedSize(const UserTables& tables);
// True when `content` carries the seal of `checkedBy` and the hash of its other lines matches:
// it is, byte for byte, what that program wrote after the data check passed.
bool IsSealedBy(std::string_view content, std::string_view checkedBy);
// The sealed text, from the magic line on, when IsSealedBy holds; else nothing.
std::optional<std::string_view> SealedPart(std::string_view content, std::string_view checkedBy);
// IsSealedBy for a store's text that comes a piece at a time, so that it need not be held whole.
class SealCheck {
public:
    explicit SealCheck(std::string_view checkedBy);
    ~SealCheck();
    SealCheck(const SealCheck&) = delete;
    SealCheck& operator=(const SealCheck&) = delete;
    // The first piece, holding every line up to the magic line's start: where the sealed text
    // begins in it, or npos when no seal of the checker stands just before the magic line.
    std::size_t Begin(std::string_view first);
    // Each later piece, in order.
    void Add(std::string_view piece);
    // Once the whole text went in: whether the seal holds for it. Asked once.
    bool Holds();

private:
    struct Hashes;
    std::string m_checkedBy;
    std::string m_line;
    bool m_second = false;
    std::unique_ptr<Hashes> m_hashes;
};
// The seal line of `checkedBy` for a store's text from its magic line on, as FormatUserTables
// puts it just before that line.
std::string SealLine(std::string_view checkedBy, std::string_view fromMagic);
// The seal line the stores written before that seal carry, which IsSealedBy still takes.
std::string FirstSealLine(std::string_view checkedBy, std::string_view fromMagic);
// False, with a message naming the line, when `content` is not one whole store: a cut file
// lacks its closing count line.
bool ParseUserTables(std::string_view content, UserTables& tables, std::string& error);
// The first line of a store after its comments.
inline constexpr std::string_view kUserTablesMagic = "okonh-user-tables\t1";

// $XDG_DATA_HOME/okonh when XDG_DATA_HOME is absolute, else $HOME/.local/share/okonh; empty
// when neither can be had.
std::string UserDataFolder();
// The stores in the data folder, each one file: the tables, and the transition key beside them.
inline constexpr const char* kUserTablesName = "tables.tsv";
std::string UserTablesPath(const std::string& folder);
// True when something stands at the store's name, whether it can be read or not, or when the
// folder cannot be looked into.
bool HasUserTables(const std::string& folder);

// Largest store file read back; a full classifier takes well under a megabyte.
inline constexpr std::size_t kMaxUserTablesBytes = 16u << 20;

// The calls that change the store, so a test can fail any one of them. Each returns -1 and
// sets errno on failure, as the system calls do.
class StoreFileSystem {
public:
    virtual ~StoreFileSystem() = default;
    virtual int MakeFolder(const std::string& path);
    // Creates a new file at `base` plus a unique suffix, never opening an existing name (a
    // symlink planted there is not followed); sets `path` and returns the descriptor.
    virtual int CreateUnique(const std::string& base, std::string& path);
    virtual long Write(int fd, const char* data, std::size_t size);
    virtual int Sync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const std::string& from, const std::string& to);
    virtual int Remove(const std::string& path);
    virtual int SyncFolder(const std::string& path);

protected:
    // The suffixes CreateUnique tries; random unless a test sets them.
    virtual std::string UniqueSuffix();
};

// Takes a file's text a piece at a time.
using TextSink = std::function<void(std::string_view)>;
// Puts a file's whole text into the sink it is given, piece by piece, so that a large file is
// written without being held whole.
using TextSource = std::function<void(const TextSink&)>;

// Replaces the file at `target` with `content` as a whole or not at all: a unique temporary
// file beside it, synced, renamed over it, the folder synced. Empty on success, else what
// failed (English); a failed attempt leaves no temporary file.
std::string ReplaceFile(const std::string& target, std::string_view content, StoreFileSystem& fs);
std::string ReplaceFile(const std::string& target, const TextSource& content, StoreFileSystem& fs);
// Its two halves, for a caller that replaces several files: `content` in a new unique file
// beside `target`, synced and closed (its path, or empty with `error`); then that file renamed
// over `target` and the folder synced (empty on success; a failed rename removes the file).
std::string WriteBeside(const std::string& target, std::string_view content, StoreFileSystem& fs,
                        std::string& error);
std::string WriteBeside(const std::string& target, const TextSource& content, StoreFileSystem& fs,
                        std::string& error);
std::string MoveOver(const std::string& temporary, const std::string& target, StoreFileSystem& fs);

// Replaces the stored tables with `tables`, all together or not at all: a unique temporary file
// in the folder, synced, renamed over the store, the folder synced. Creates the folder (0700)
// and first removes the stale temporary files of the user's killed stores.
// Returns an empty string on success, else what failed (English).
// What every store of the data folder is written through, so that all keep the same rules:
// the file `name` in `folder` replaced by `content` as ReplaceFile does, once the folder is made
// (0700), the stale temporary files of that store's killed writes removed and the size checked
// against what a load reads back (`what` names the content in the message).
std::string ReplaceStoreFile(const std::string& folder, const std::string& name,
                             std::string_view content, const char* what, StoreFileSystem& fs);
// The same for a text of `size` bytes that `content` puts piece by piece.
std::string ReplaceStoreFile(const std::string& folder, const std::string& name, std::size_t size,
                             const TextSource& content, const char* what, StoreFileSystem& fs);
// Removes the store file `name` from `folder`, the folder synced; an absent one is no error.
std::string RemoveStoreFile(const std::string& folder, const std::string& name,
                            StoreFileSystem& fs);

std::string WriteUserTables(const std::string& folder, const UserTables& tables,
                            StoreFileSystem& fs, std::string_view checkedBy = {});
std::string WriteUserTables(const std::string& folder, const UserTables& tables);

// Removes what a killed store left in `folder`: regular files named as the store's temporary
// files (tables.tsv.XXXXXXXXXXXX.tmp for `storeName` tables.tsv), owned by `owner` and last
// written more than a minute before `now`. A symlink, a folder or any other name is never
// touched, nor followed. Returns how many were removed; what cannot be removed stays, the store
// does not depend on it.
std::size_t RemoveStaleTemporaries(const std::string& folder, uid_t owner, std::time_t now,
                                   std::string_view storeName = kUserTablesName);

// An import holds this from reading the store to replacing it, so that a second import at the
// same time builds on the first one's result instead of dropping it. Reading the store needs
// none: it is replaced by one rename.
class StoreLock {
public:
    StoreLock() = default;
    StoreLock(StoreLock&& other) noexcept;
    StoreLock& operator=(StoreLock&& other) noexcept;
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    ~StoreLock();
    bool Held() const { return m_fd >= 0; }
    void Release();

private:
    friend std::string LockUserTables(const std::string&, StoreLock&, std::chrono::milliseconds);
    int m_fd = -1;
};

// How long an import waits for another one to finish before it gives up.
inline constexpr std::chrono::milliseconds kStoreLockWait{3000};

std::string UserTablesLockPath(const std::string& folder);
// Takes the exclusive lock on the stores in `folder`, the tables' and the transition key's
// alike (a lock file there, made 0600 and never
// followed through a symlink), creating the folder (0700). Waits at most `wait` for another
// holder. Empty on success, else why not (English); `lock` is then not held.
std::string LockUserTables(const std::string& folder, StoreLock& lock,
                           std::chrono::milliseconds wait = kStoreLockWait);

// Removes the stored tables; an absent store is not an error.
std::string ForgetUserTables(const std::string& folder, StoreFileSystem& fs);
std::string ForgetUserTables(const std::string& folder);

// Today's local date as YYYY-MM-DD.
std::string TodayDate();

} // namespace okonh
