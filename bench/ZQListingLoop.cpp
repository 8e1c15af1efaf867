/*
 * Measures a plain listing of a host folder. Names come from readdir on one thread, then
 * kListingThreads threads share the statx calls through an atomic index, each writing only the
 * entries it claimed. Helpers make test files and read resident memory from /proc. Others steer
 * the listing cache by setting XDG_CACHE_HOME to folders inside a benchmark folder that is removed
 * with the cache object.
 */
#include "bench/ZQListingLoop.h"

#include "bench/ZQBenchFolder.h"
#include "bench/ZQRatioReporter.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

std::size_t ReaddirStatx(const std::string& folder)
{
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr)
        return 0;
    std::vector<ZQListedEntry> entries;
    while (const dirent* found = ::readdir(listing))
        entries.push_back(ZQListedEntry{found->d_name});
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> read{0};
    const int fd = ::dirfd(listing);
    auto work = [&] {
        // next++ hands each index to exactly one thread, and a thread stops once the index passes
        // the end, so entries needs no lock.
        for (std::size_t i = next++; i < entries.size(); i = next++) {
            struct statx st {};
            // statx works relative to the directory's descriptor with the bare name; an entry it
            // fails on keeps its zero fields and is not counted in read.
            if (::statx(fd, entries[i].name.c_str(), AT_SYMLINK_NOFOLLOW,
                        STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_ATIME | STATX_MTIME | STATX_BTIME, &st) != 0)
                continue;
            entries[i].kind = st.stx_mode;
            entries[i].size = st.stx_size;
            entries[i].times[0] = st.stx_btime.tv_sec;
            entries[i].times[1] = st.stx_atime.tv_sec;
            entries[i].times[2] = st.stx_mtime.tv_sec;
            ++read;
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned i = 1; i < kListingThreads; ++i)
        helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers)
        helper.join();
    ::closedir(listing);
    return read;
}

void MakeFiles(const std::string& folder, int count)
{
    for (int i = 0; i < count; ++i) {
        const std::string path = folder + "/file-" + std::to_string(i) + ".dat";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // Each file gets the first i % 64 bytes of its own path as content, so file 70 holds 6
        // bytes.
        if (fd < 0 || ::write(fd, path.data(), static_cast<std::size_t>(i % 64)) < 0)
            BenchFail(path);
        ::close(fd);
    }
    ::sync();
}

std::size_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    // statm's second field is the resident size in pages; if the read fails, both stay 0 and so
    // does the answer.
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

namespace {

// A listing looks again at the stores of entries changed less than five
// seconds before the last listing began.
constexpr auto kSettleTime = std::chrono::seconds(6);

void UseCache(const std::string& folder)
{
    ::setenv("XDG_CACHE_HOME", folder.c_str(), 1);
}

}  // namespace

ZQListingCache::ZQListingCache() : m_folder("/tmp", "cache")
{
    Kept();
}

void ZQListingCache::ListedBefore(const std::string& flag)
{
    // The wait comes first so that the fresh listing sees entries older than the five-second
    // window.
    std::this_thread::sleep_for(kSettleTime);
    RunFreshProcess(flag);
}

void ZQListingCache::NothingKept()
{
    UseCache(m_folder.Path() + "/empty-" + std::to_string(++m_empties));
}

void ZQListingCache::Kept()
{
    UseCache(m_folder.Path() + "/kept");
}
