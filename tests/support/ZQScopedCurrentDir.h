#pragma once
// Keeps the process's current directory for one test and puts it back
// after it. Opening and launching change the current directory to the
// folder they work in, which a test's temporary tree then takes away from
// every test that runs after it in the same process.

#include <filesystem>

class ZQScopedCurrentDir {
public:
    ZQScopedCurrentDir();
    ~ZQScopedCurrentDir();
    ZQScopedCurrentDir(const ZQScopedCurrentDir&) = delete;
    ZQScopedCurrentDir& operator=(const ZQScopedCurrentDir&) = delete;

private:
    std::filesystem::path m_kept;
};
