// Reading a folder of 100,000 files into a file list, as a local folder
// does, against the loop of readdir and statx that keeps the same facts of
// every entry (ZQListingLoop): the first reading in a new process (each
// side in a fresh process of its own, timing only its reading), of a
// folder an earlier process listed and of one never listed, and a reading
// again in a running one (a refresh). Then the memory the list
// holds per entry, and sorting the list by name against reading it.

#include "bench/ZQBenchFolder.h"
#include "bench/ZQListingLoop.h"
#include "bench/ZQRatioReporter.h"
#include "filelist/ZQFileList.h"
#include "filelist/ZQNTFS_Files.h"
#include "filelist/ZQSortOption.h"
#include "platform/VolumeApi.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kFiles = 100'000;
constexpr int kFreshRuns = 7;
constexpr const char* kFolder = "B:\\";
constexpr const char* kFreshRead = "--fresh-read";
constexpr const char* kFreshLoop = "--fresh-loop";
constexpr const char* kFreshMemory = "--fresh-memory";
constexpr const char* kFolderVariable = "ZQY_BENCH_FILELIST_FOLDER";

// Names of mixed lengths and cases, some past the short-string size, a few
// archives for the grouping to move.
void MakeFolder(const std::string& folder)
{
    const char* const extensions[] = {".dat", ".TXT", ".lzh", ".c", ".jpeg", ".zip", "", ".tar.gz"};
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = (i % 3 == 0 ? "Report " : i % 3 == 1 ? "img_" : "a-longer-file-name-") +
                                 std::to_string((i * 7919) % kFiles) + extensions[i % 8];
        const std::string path = folder + "/" + name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, path.data(), static_cast<std::size_t>(i % 64)) < 0)
            BenchFail(path);
        ::close(fd);
    }
    ::sync();
}

void UseFolder(const std::string& folder)
{
    ::setenv(kFolderVariable, folder.c_str(), 1);
    ::setenv("ZQY_DRIVES", ("B=" + folder).c_str(), 1);
    plat::ReloadDriveTable();
}

// The order a user gets by default: by name, read-only items and
// directories first, then the archives.
ZQSortOption ByName()
{
    ZQSortOption option;
    option.SetKey(ZQSortOption::kByName);
    option.SetAttributeGroups(ZQSortOption::kDefaultAttributes);
    option.SetPriorityExtensions(ZQSortOption::kDefaultExtensions);
    return option;
}

std::size_t ReadList()
{
    ZQNTFS_Files list;
    return list.Read(kFolder) ? list.GetCount() : 0;
}

std::size_t TheLoop()
{
    return ReaddirStatx(std::getenv(kFolderVariable));
}

double SecondsOf(std::size_t (*reading)())
{
    const auto start = std::chrono::steady_clock::now();
    const std::size_t count = reading();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return count >= kFiles ? seconds : 0;
}

// The bytes a list of the folder adds to the process, per entry, as a pane
// holds it: read, sorted by name, and its name index built by a lookup.
double BytesPerEntry()
{
    ::malloc_trim(0);
    const std::size_t before = ResidentBytes();
    ZQNTFS_Files list;
    if (!list.Read(kFolder) || list.GetCount() < kFiles)
        return 0;
    list.Sort(ByName());
    if (list.FindItem("no such entry") != nullptr)
        return 0;
    return static_cast<double>(ResidentBytes() - before) / static_cast<double>(list.GetCount());
}

void BM_ReaddirStatx(benchmark::State& state)
{
    for (auto _ : state) {
        if (TheLoop() < kFiles)
            state.SkipWithError("the baseline missed entries");
    }
}

void BM_ReadList(benchmark::State& state)
{
    for (auto _ : state) {
        // Deleting the items is part of the cost of a listing.
        if (ReadList() < kFiles)
            state.SkipWithError("the list missed entries");
    }
}

void BM_SortByName(benchmark::State& state)
{
    ZQNTFS_Files read;
    if (!read.Read(kFolder)) {
        state.SkipWithError("the folder cannot be read");
        return;
    }
    const ZQSortOption option = ByName();
    ZQNTFS_Files list;
    for (auto _ : state) {
        state.PauseTiming();
        list.CopyFrom(read);  // the order the folder was read in
        state.ResumeTiming();
        list.Sort(option);
        benchmark::DoNotOptimize(list.ItemAt(0));
    }
}

// Repetitions, interleaved and compared by their medians, keep the ratios
// steady on a machine that is busy with other work.
BENCHMARK(BM_ReaddirStatx)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(7);
BENCHMARK(BM_ReadList)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(7);
BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(7);

}  // namespace

int main(int argc, char** argv)
{
    if (IsFreshProcess(argc, argv, kFreshRead) || IsFreshProcess(argc, argv, kFreshLoop)) {
        std::printf("%.6f\n", SecondsOf(argv[1] == std::string(kFreshRead) ? ReadList : TheLoop));
        return 0;
    }
    if (IsFreshProcess(argc, argv, kFreshMemory)) {
        std::printf("%.1f\n", BytesPerEntry());
        return 0;
    }
    InitializeInterleaved(argc, argv);
    ZQListingCache cache;
    const ZQBenchFolder folder("/tmp", "filelist");
    MakeFolder(folder.Path());
    UseFolder(folder.Path());
    cache.ListedBefore(kFreshRead);
    ZQRatioReporter reporter;
    for (int run = 0; run < kFreshRuns; ++run) {
        reporter.Add("fresh ReadList", RunFreshProcess(kFreshRead));
        reporter.Add("fresh ReaddirStatx", RunFreshProcess(kFreshLoop));
        cache.NothingKept();
        reporter.Add("fresh ReadList, nothing kept", RunFreshProcess(kFreshRead));
        cache.Kept();
    }
    RunInterleaved(reporter);
    const std::string files = std::to_string(kFiles) + " files";
    reporter.PrintRatio("first reading of " + files + " into a list in a new process (listed before) vs readdir+statx",
                        "fresh ReadList", "fresh ReaddirStatx", "at most 1.00");
    reporter.PrintRatio("first reading of them in a new process, nothing kept (never listed) vs readdir+statx",
                        "fresh ReadList, nothing kept", "fresh ReaddirStatx", "at most 1.00");
    reporter.PrintRatio("reading them again (a refresh) vs readdir+statx", "BM_ReadList", "BM_ReaddirStatx",
                        "at most 1.00");
    reporter.PrintRatio("sorting them by name vs reading them", "BM_SortByName", "BM_ReadList", "below 1.00");
    std::printf("memory per listed entry: %.0f bytes (aim: at most 200)\n", RunFreshProcess(kFreshMemory));
    benchmark::Shutdown();
    return 0;
}
