// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "storage/SettingsLock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace okonh::platform {
namespace {

// Long enough for any other copy's save; short enough that a copy stopped while holding the
// lock cannot hold this one's closing up.
constexpr int kWaitMs = 3000;
constexpr int kStepMs = 10;

int OpenLockFile(const QString& file, SettingsLock::Kind kind) {
    const QByteArray lock = QFile::encodeName(SettingsLock::LockFileOf(file));
    // Only a writer makes the lock file; a reader before any save needs no guard.
    const int create = kind == SettingsLock::Kind::Exclusive ? O_CREAT : 0;
    int fd = ::open(lock.constData(), O_RDWR | create | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0 && kind == SettingsLock::Kind::Shared)
        fd = ::open(lock.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd >= 0)
        return fd;
    // Regular files only: opening a FIFO would block.
    const QByteArray native = QFile::encodeName(file);
    fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    return fd;
}

} // namespace

SettingsLock::SettingsLock(const QString& file, Kind kind) {
    const int fd = OpenLockFile(file, kind);
    if (fd < 0)
        return;
    const int operation = (kind == Kind::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    for (int waited = 0;; waited += kStepMs) {
        if (::flock(fd, operation) == 0) {
            m_fd = fd;
            return;
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= kWaitMs)
            break;
        const timespec step{0, kStepMs * 1000000L};
        ::nanosleep(&step, nullptr);
    }
    ::close(fd);
}

SettingsLock::~SettingsLock() {
    if (m_fd >= 0)
        ::close(m_fd); // closing drops the lock
}

} // namespace okonh::platform
