#pragma once
// A benchmark's data folder: made under a parent folder, and removed with
// everything in it when the object goes or when the process ends by exit
// (a failed benchmark included), so that no run leaves its data behind.

#include <string>

class ZQBenchFolder {
public:
    /// Makes "<parent>/zqy-bench-<what>-XXXXXX"; exits when it cannot.
    ZQBenchFolder(const std::string& parent, const std::string& what);
    ~ZQBenchFolder();
    ZQBenchFolder(const ZQBenchFolder&) = delete;
    ZQBenchFolder& operator=(const ZQBenchFolder&) = delete;

    /// The host path of the folder, without a trailing slash.
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

/// Prints `what` with the system's reason and exits; the data folders go.
[[noreturn]] void BenchFail(const std::string& what);
