// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <fstream>
#include <functional>
#include <malloc.h>
#include <string>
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

// A line of /proc/self/status in KiB ("VmRSS", "VmHWM").
inline long StatusKib(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0)
            return std::stol(line.substr(key.size() + 1));
    return -1;
}

// How far `run` raises the process's resident memory above what it holds before: freed memory
// is given back first, then the kernel's high-water mark is reset to the present; -1 when it
// cannot be reset.
template <typename Run> long PeakAboveKib(Run run) {
    ::malloc_trim(0);
    if (!(std::ofstream("/proc/self/clear_refs") << "5"))
        return -1;
    const long before = StatusKib("VmRSS");
    run();
    return StatusKib("VmHWM") - before;
}

} // namespace okonh::bench
