// Enumerating a folder of 100,000 files through FindFirstFile/FindNextFile
// (name, attributes, size, three times) against a plain readdir + statx
// loop over the same folder, and the ratio of the two.

#include "bench/ZQRatioReporter.h"
#include "platform/FindApi.h"
#include "platform/VolumeApi.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFiles = 100'000;

std::string g_folder;

void MakeFolder()
{
    char pattern[] = "/tmp/zqy-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    g_folder = pattern;
    for (int i = 0; i < kFiles; ++i) {
        const std::string path = g_folder + "/file-" + std::to_string(i) + ".dat";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, path.data(), static_cast<std::size_t>(i % 64)) < 0) {
            std::perror(path.c_str());
            std::exit(1);
        }
        ::close(fd);
    }
    // The new entries are written back now rather than during the first measurements.
    ::sync();
    ::setenv("ZQY_DRIVES", ("B=" + g_folder).c_str(), 1);
    plat::ReloadDriveTable();
}

struct Entry {
    std::string name;
    std::uint64_t size = 0;
    std::int64_t times[3] = {};
};

void BM_ReaddirStatx(benchmark::State& state)
{
    for (auto _ : state) {
        DIR* folder = ::opendir(g_folder.c_str());
        std::size_t count = 0;
        Entry entry;
        while (const dirent* found = ::readdir(folder)) {
            struct statx st {};
            if (::statx(::dirfd(folder), found->d_name, AT_SYMLINK_NOFOLLOW,
                        STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_ATIME | STATX_MTIME | STATX_BTIME, &st) != 0)
                continue;
            entry.name = found->d_name;
            entry.size = st.stx_size;
            entry.times[0] = st.stx_btime.tv_sec;
            entry.times[1] = st.stx_atime.tv_sec;
            entry.times[2] = st.stx_mtime.tv_sec;
            benchmark::DoNotOptimize(entry);
            ++count;
        }
        ::closedir(folder);
        if (count < kFiles)
            state.SkipWithError("the baseline missed entries");
    }
}

void BM_FindFirstNext(benchmark::State& state)
{
    for (auto _ : state) {
        plat::WIN32_FIND_DATA data;
        const plat::HANDLE find = plat::FindFirstFile("B:\\*", &data);
        std::size_t count = 0;
        if (find != plat::INVALID_HANDLE_VALUE) {
            do {
                benchmark::DoNotOptimize(data);
                ++count;
            } while (plat::FindNextFile(find, &data));
            plat::FindClose(find);
        }
        if (count < kFiles)
            state.SkipWithError("FindFirstFile missed entries");
    }
}

// Repetitions, compared by their medians, keep the ratio steady on a
// machine that is busy with other work.
BENCHMARK(BM_ReaddirStatx)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_FindFirstNext)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);

}  // namespace

int main(int argc, char** argv)
{
    MakeFolder();
    ZQRatioReporter reporter;
    RunInterleaved(argc, argv, reporter);
    reporter.PrintRatio("FindFirstFile/FindNextFile vs readdir+statx over " + std::to_string(kFiles) + " files",
                        "BM_FindFirstNext", "BM_ReaddirStatx", "at most 1.30");
    benchmark::Shutdown();
    std::error_code error;
    std::filesystem::remove_all(g_folder, error);
    return 0;
}
