// Reading a folder of 100,000 files into a file list, and sorting that list
// by name, against the bare FindFirstFile/FindNextFile enumeration of the
// same folder in the same run; prints both ratios.

#include "filelist/ZQFileList.h"
#include "filelist/ZQSortOption.h"
#include "platform/FindApi.h"
#include "platform/VolumeApi.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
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

// Repetitions, interleaved, and the fastest of each keep the ratios steady
// on a machine that is busy with other work.
BENCHMARK(BM_FindFirstNext)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_ReadList)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);

// Keeps the fastest time per iteration of each benchmark for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations <= 0)
                continue;
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            const auto [slot, added] = m_seconds.emplace(run.run_name.function_name, seconds);
            if (!added && seconds < slot->second)
                slot->second = seconds;
        }
    }

    void PrintRatios() const
    {
        const double find = Seconds("BM_FindFirstNext");
        const double read = Seconds("BM_ReadList");
        const double sort = Seconds("BM_SortByName");
        if (find <= 0 || read <= 0 || sort <= 0) {
            std::printf("ratios: not measured\n");
            return;
        }
        std::printf("reading %d files into a list vs FindFirstFile/FindNextFile: ratio %.2f (aim: at most 1.50)\n",
                    kFiles, read / find);
        std::printf("sorting them by name vs reading them: ratio %.2f (aim: below 1.00)\n", sort / read);
    }

private:
    double Seconds(const std::string& name) const
    {
        const auto found = m_seconds.find(name);
        return found == m_seconds.end() ? 0 : found->second;
    }

    std::map<std::string, double> m_seconds;
};

}  // namespace

int main(int argc, char** argv)
{
    MakeFolder();
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    std::error_code error;
    std::filesystem::remove_all(g_folder, error);
    return 0;
}
