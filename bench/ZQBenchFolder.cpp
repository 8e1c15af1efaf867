/*
 * Makes unique folders with mkdtemp and records each path in a process-wide list under a lock. The
 * destructor removes its folder and drops it from that list. An atexit handler, registered on the
 * first construction, removes whatever is still listed when exit runs, as it does after BenchFail.
 */
#include "bench/ZQBenchFolder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

namespace {

std::mutex g_lock;
std::vector<std::string> g_folders;

void RemoveAll(const std::string& folder)
{
    // Errors are ignored, so a folder that is already gone or only partly removable does not stop
    // the run.
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

void RemoveLeftOvers()
{
    const std::lock_guard lock(g_lock);
    for (const std::string& folder : g_folders)
        RemoveAll(folder);
    g_folders.clear();
}

}  // namespace

ZQBenchFolder::ZQBenchFolder(const std::string& parent, const std::string& what)
{
    std::string pattern = parent + "/zqy-bench-" + what + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        BenchFail("mkdtemp in " + parent);
    m_path = pattern;
    const std::lock_guard lock(g_lock);
    // As a function-local static, the handler is registered once per process, while the lock is
    // held.
    static const bool registered = std::atexit(RemoveLeftOvers) == 0;
    (void)registered;
    g_folders.push_back(m_path);
}

ZQBenchFolder::~ZQBenchFolder()
{
    RemoveAll(m_path);
    const std::lock_guard lock(g_lock);
    g_folders.erase(std::remove(g_folders.begin(), g_folders.end(), m_path), g_folders.end());
}

void BenchFail(const std::string& what)
{
    std::perror(what.c_str());
    std::exit(1);
}
