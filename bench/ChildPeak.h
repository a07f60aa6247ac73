// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace okonh::bench {

// The peak resident memory (KiB) of a child process doing `work`: forked from this one, it
// starts with this process's pages, so a child doing nothing gives the baseline.
inline long ChildPeak(const std::function<void()>& work) {
    const pid_t pid = fork();
    if (pid == 0) {
        work();
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
        return 0;
    return usage.ru_maxrss;
}

} // namespace okonh::bench
