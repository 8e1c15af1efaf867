// Reading a folder of 100,000 files into a file list, and sorting that list
// by name, against the bare FindFirstFile/FindNextFile enumeration of the
// same folder in the same run; prints both ratios.

#include "bench/ZQRatioReporter.h"
#include "filelist/ZQFileList.h"
#include "filelist/ZQSortOption.h"
#include "platform/FindApi.h"
#include "platform/VolumeApi.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFiles = 100'000;
constexpr const char* kFolder = "B:\\";

std::string g_folder;

// The list as a folder kind would be: the base class's reading, cloneable.
class BenchList : public ZQFileList {
public:
    std::unique_ptr<ZQFileList> Clone() const override
    {
        auto clone = std::make_unique<BenchList>();
        clone->CopyFrom(*this);
        return clone;
    }
};

void MakeFolder()
{
    char pattern[] = "/tmp/zqy-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    g_folder = pattern;
    // Names of mixed lengths and cases, some past the short-string size, a
    // few archives for the grouping to move.
    const char* const extensions[] = {".dat", ".TXT", ".lzh", ".c", ".jpeg", ".zip", "", ".tar.gz"};
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = (i % 3 == 0 ? "Report " : i % 3 == 1 ? "img_" : "a-longer-file-name-") +
                                 std::to_string((i * 7919) % kFiles) + extensions[i % 8];
        const std::string path = g_folder + "/" + name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, path.data(), static_cast<std::size_t>(i % 64)) < 0) {
            std::perror(path.c_str());
            std::exit(1);
        }
        ::close(fd);
    }
    ::sync();
    ::setenv("ZQY_DRIVES", ("B=" + g_folder).c_str(), 1);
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

void BM_FindFirstNext(benchmark::State& state)
{
    for (auto _ : state) {
        plat::WIN32_FIND_DATA data;
        const plat::HANDLE find = plat::FindFirstFile(std::string(kFolder) + "*.*", &data);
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

void BM_ReadList(benchmark::State& state)
{
    for (auto _ : state) {
        BenchList list;
        if (!list.Read(kFolder) || list.GetCount() < kFiles)
            state.SkipWithError("the list missed entries");
        benchmark::DoNotOptimize(list.GetCount());
        // Deleting the items is part of the cost of a listing.
    }
}

void BM_SortByName(benchmark::State& state)
{
    BenchList read;
    if (!read.Read(kFolder)) {
        state.SkipWithError("the folder cannot be read");
        return;
    }
    const ZQSortOption option = ByName();
    BenchList list;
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
BENCHMARK(BM_FindFirstNext)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_ReadList)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);

}  // namespace

int main(int argc, char** argv)
{
    MakeFolder();
    ZQRatioReporter reporter;
    RunInterleaved(argc, argv, reporter);
    reporter.PrintRatio("reading " + std::to_string(kFiles) + " files into a list vs FindFirstFile/FindNextFile",
                        "BM_ReadList", "BM_FindFirstNext", "at most 1.50");
    reporter.PrintRatio("sorting them by name vs reading them", "BM_SortByName", "BM_ReadList", "below 1.00");
    benchmark::Shutdown();
    std::error_code error;
    std::filesystem::remove_all(g_folder, error);
    return 0;
}
