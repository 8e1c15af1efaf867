// Copying a tree of 10,000 small files and one 200 MB file into another
// folder with the copy command's body, against `cp -a` of the same tree;
// and deleting such a copy with DeleteTree, against `rm -rf`. Prints the two
// ratios.

#include "filelist/ZQNTFS_Files.h"
#include "operations/ZQDeleteTree.h"
#include "operations/ZQOperationBodies.h"
#include "platform/VolumeApi.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 100;
constexpr std::size_t kBigFile = std::size_t{200} << 20;

std::string g_root;

void Fail(const std::string& what)
{
    std::perror(what.c_str());
    std::exit(1);
}

void WriteFile(const std::string& path, std::size_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        Fail(path);
    std::vector<char> block(std::size_t{1} << 20, 'z');
    for (std::size_t done = 0; done < size;) {
        const std::size_t step = std::min(block.size(), size - done);
        if (::write(fd, block.data(), step) != static_cast<ssize_t>(step))
            Fail(path);
        done += step;
    }
    ::close(fd);
}

// root/src/tree: 100 folders of 100 files of 1 to 4 KB, and big.bin.
void MakeSource()
{
    char pattern[] = "/tmp/zqy-bench-copy-XXXXXX";
    if (::mkdtemp(pattern) == nullptr)
        Fail("mkdtemp");
    g_root = pattern;
    const std::string tree = g_root + "/src/tree";
    std::filesystem::create_directories(tree);
    std::filesystem::create_directories(g_root + "/dst");
    for (int folder = 0; folder < kFolders; ++folder) {
        const std::string dir = tree + "/folder-" + std::to_string(folder);
        std::filesystem::create_directory(dir);
        for (int file = 0; file < kFilesPerFolder; ++file)
            WriteFile(dir + "/file-" + std::to_string(file) + ".txt", 1024 + static_cast<std::size_t>(file % 4) * 1024);
    }
    WriteFile(tree + "/big.bin", kBigFile);
    ::sync();
    ::setenv("ZQY_DRIVES", ("B=" + g_root).c_str(), 1);
    plat::ReloadDriveTable();
}

void Shell(const std::string& command, benchmark::State& state)
{
    if (std::system(command.c_str()) != 0)
        state.SkipWithError(("failed: " + command).c_str());
}

void RemoveCopy(benchmark::State& state)
{
    Shell("rm -rf '" + g_root + "/dst/tree'", state);
}

// Untimed: the copy to delete. It is not written back first: on a disk that
// other work shares, the write-back would swamp both deletions alike.
void PrepareCopy(benchmark::State& state)
{
    Shell("cp -a '" + g_root + "/src/tree' '" + g_root + "/dst/tree'", state);
}

// Untimed: the last copy gone and written back before the next one starts.
void ClearDestination(benchmark::State& state)
{
    RemoveCopy(state);
    ::sync();
}

void BM_CpA(benchmark::State& state)
{
    for (auto _ : state) {
        Shell("cp -a '" + g_root + "/src/tree' '" + g_root + "/dst/tree'", state);
        state.PauseTiming();
        ClearDestination(state);
        state.ResumeTiming();
    }
}

void BM_CopyMarked(benchmark::State& state)
{
    ZQOperationBodies bodies;
    for (auto _ : state) {
        ZQNTFS_Files source;
        source.Read("B:\\src");
        source.MarkItem(*source.FindItem("tree"));
        if (bodies.CopyMarked(source, "B:\\dst") != 4)
            state.SkipWithError("the copy failed");
        state.PauseTiming();
        ClearDestination(state);
        state.ResumeTiming();
    }
}

void BM_RmRf(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        PrepareCopy(state);
        state.ResumeTiming();
        RemoveCopy(state);
    }
}

void BM_DeleteTree(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        PrepareCopy(state);
        state.ResumeTiming();
        if (DeleteTree("B:\\dst\\tree", nullptr) != 4)
            state.SkipWithError("the deletion failed");
    }
}

// Each run copies 200 MB and 10,000 files: a few repetitions, compared by
// their medians, which a single disturbed run on a shared machine cannot move.
BENCHMARK(BM_CpA)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);
BENCHMARK(BM_CopyMarked)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);
BENCHMARK(BM_RmRf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);
BENCHMARK(BM_DeleteTree)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

// Keeps the median time of each benchmark for the closing ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred)
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }

    void PrintRatio(const char* what, const char* ours, const char* baseline) const
    {
        const auto mine = m_times.find(ours);
        const auto base = m_times.find(baseline);
        if (mine == m_times.end() || base == m_times.end() || base->second <= 0) {
            std::printf("%s: not measured\n", what);
            return;
        }
        std::printf("%s: ratio %.2f (aim: at most 1.20)\n", what, mine->second / base->second);
    }

private:
    std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv)
{
    MakeSource();
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("copy of 10,000 files and 200 MB vs cp -a", "BM_CopyMarked", "BM_CpA");
    reporter.PrintRatio("deletion of that tree vs rm -rf", "BM_DeleteTree", "BM_RmRf");
    benchmark::Shutdown();
    std::error_code error;
    std::filesystem::remove_all(g_root, error);
    return 0;
}
