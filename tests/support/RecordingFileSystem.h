// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include "okonh/UserTables.h"

#include <string>
#include <vector>

namespace okonh::test {

// Passes every call through and notes its name, so that the order of a store's steps is seen:
// a missing sync or a rename before the data is on disk leaves no trace a reader would notice.
class RecordingFileSystem : public StoreFileSystem {
public:
    std::vector<std::string> calls;

    int MakeFolder(const std::string& p) override {
        calls.push_back("make folder");
        return StoreFileSystem::MakeFolder(p);
    }
    int CreateUnique(const std::string& b, std::string& p) override {
        calls.push_back("create");
        return StoreFileSystem::CreateUnique(b, p);
    }
    long Write(int fd, const char* d, std::size_t n) override {
        calls.push_back("write");
        return StoreFileSystem::Write(fd, d, n);
    }
    int Sync(int fd) override {
        calls.push_back("sync");
        return StoreFileSystem::Sync(fd);
    }
    int Close(int fd) override {
        calls.push_back("close");
        return StoreFileSystem::Close(fd);
    }
    int Rename(const std::string& a, const std::string& b) override {
        calls.push_back("rename");
        return StoreFileSystem::Rename(a, b);
    }
    int Remove(const std::string& p) override {
        calls.push_back("remove");
        return StoreFileSystem::Remove(p);
    }
    int SyncFolder(const std::string& p) override {
        calls.push_back("sync folder");
        return StoreFileSystem::SyncFolder(p);
    }
};

} // namespace okonh::test
