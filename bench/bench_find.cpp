// Listing a folder of 100,000 files through FindFirstFile/FindNextFile
// (name, attributes, size, three times), against the loop of readdir and
// statx that keeps the same facts of every entry (ZQListingLoop), both
// keeping them in the same record and both on four threads. The first
// listing in a new process (each side in a fresh process of its own,
// timing only its listing), of a folder an earlier process listed and of
// one never listed, and the same listing again in a running process, as a
// refresh is.

#include "bench/ZQBenchFolder.h"
#include "bench/ZQListingLoop.h"
#include "bench/ZQRatioReporter.h"
#include "platform/FindApi.h"
#include "platform/TimeApi.h"
#include "platform/VolumeApi.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kFiles = 100'000;
constexpr int kFreshRuns = 7;
constexpr const char* kFreshListing = "--fresh-listing";
constexpr const char* kFreshLoop = "--fresh-loop";
constexpr const char* kFolderVariable = "ZQY_BENCH_FIND_FOLDER";

void UseFolder(const std::string& folder)
{
    ::setenv(kFolderVariable, folder.c_str(), 1);
    ::setenv("ZQY_DRIVES", ("B=" + folder).c_str(), 1);
    plat::ReloadDriveTable();
}

std::int64_t TimeOf(const plat::FILETIME& time)
{
    return static_cast<std::int64_t>(plat::FileTimeToU64(time));
}

// Keeps the name and facts of every entry found, as the loop keeps them.
std::size_t FindFirstNext()
{
    std::vector<ZQListedEntry> entries;
    plat::WIN32_FIND_DATA data;
    const plat::HANDLE find = plat::FindFirstFile("B:\\*", &data);
    if (find == plat::INVALID_HANDLE_VALUE)
        return 0;
    do {
        entries.push_back(ZQListedEntry{std::move(data.cFileName), data.dwFileAttributes,
                                        (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow,
                                        {TimeOf(data.ftCreationTime), TimeOf(data.ftLastAccessTime),
                                         TimeOf(data.ftLastWriteTime)}});
    } while (plat::FindNextFile(find, &data));
    plat::FindClose(find);
    return entries.size();
}

double SecondsOf(std::size_t (*listing)())
{
    const auto start = std::chrono::steady_clock::now();
    const std::size_t count = listing();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return count >= kFiles ? seconds : 0;
}

std::size_t TheLoop()
{
    return ReaddirStatx(std::getenv(kFolderVariable));
}

void BM_ReaddirStatx(benchmark::State& state)
{
    for (auto _ : state) {
        if (TheLoop() < kFiles)
            state.SkipWithError("the baseline missed entries");
    }
}

void BM_FindFirstNext(benchmark::State& state)
{
    for (auto _ : state) {
        if (FindFirstNext() < kFiles)
            state.SkipWithError("FindFirstFile missed entries");
    }
}

// Repetitions, compared by their medians, keep the ratio steady on a
// machine that is busy with other work.
BENCHMARK(BM_ReaddirStatx)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(7);
BENCHMARK(BM_FindFirstNext)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(7);

}  // namespace

int main(int argc, char** argv)
{
    if (IsFreshProcess(argc, argv, kFreshListing) || IsFreshProcess(argc, argv, kFreshLoop)) {
        std::printf("%.6f\n", SecondsOf(argv[1] == std::string(kFreshListing) ? FindFirstNext : TheLoop));
        return 0;
    }
    InitializeInterleaved(argc, argv);
    ZQListingCache cache;
    const ZQBenchFolder folder("/tmp", "find");
    MakeFiles(folder.Path(), kFiles);
    UseFolder(folder.Path());
    cache.ListedBefore(kFreshListing);
    ZQRatioReporter reporter;
    for (int run = 0; run < kFreshRuns; ++run) {
        reporter.Add("fresh FindFirstNext", RunFreshProcess(kFreshListing));
        reporter.Add("fresh ReaddirStatx", RunFreshProcess(kFreshLoop));
        cache.NothingKept();
        reporter.Add("fresh FindFirstNext, nothing kept", RunFreshProcess(kFreshListing));
        cache.Kept();
    }
    RunInterleaved(reporter);
    const std::string files = std::to_string(kFiles) + " files";
    reporter.PrintRatio("first listing of " + files + " in a new process (listed before) vs readdir+statx",
                        "fresh FindFirstNext", "fresh ReaddirStatx", "at most 1.00");
    reporter.PrintRatio("first listing of them in a new process, nothing kept (never listed) vs readdir+statx",
                        "fresh FindFirstNext, nothing kept", "fresh ReaddirStatx", "at most 1.00");
    reporter.PrintRatio("listing them again (a refresh) vs readdir+statx", "BM_FindFirstNext", "BM_ReaddirStatx",
                        "at most 1.00");
    benchmark::Shutdown();
    return 0;
}
