// A pane's change to a folder of 100,000 entries, from the request until
// its first page is painted, against `find DIR -maxdepth 1 -printf
// '%s %T@ %p\n'` over the same folder in the same run. Measured twice:
// changes in a running program (its medians), and from the start of a
// fresh process until its first page of the folder is painted, against
// find from its own start (each in a child process of its own, against a
// find run right after it).

#include "bench/ZQBenchFolder.h"
#include "bench/ZQBenchPane.h"
#include "bench/ZQRatioReporter.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFolderFactory.h"
#include "options/ZQOptions.h"
#include "platform/VolumeApi.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kLarge = 100'000;
constexpr int kColdRuns = 5;
constexpr const char* kColdFlag = "--cold-child";

std::unique_ptr<ZQBenchFolder> g_folder;
std::string g_home;

/// A private home with drive B: for the settings, the folder to change to
/// (B:\big) and a small one to change away to (B:\small).
void MakeHome()
{
    g_folder = std::make_unique<ZQBenchFolder>("/tmp", "firstpage");
    g_home = g_folder->Path();
    for (const char* folder : {"/.config", "/run", "/Documents", "/big", "/small"})
        std::filesystem::create_directories(g_home + folder);
    std::filesystem::permissions(g_home + "/run", std::filesystem::perms::owner_all);
    for (int i = 0; i < kLarge; ++i) {
        const std::string path = g_home + "/big/" + (i % 3 == 0 ? "Report " : "img_") + std::to_string(i) + ".dat";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, path.data(), static_cast<std::size_t>(i % 64)) < 0)
            BenchFail(path);
        ::close(fd);
    }
    for (int i = 0; i < 10; ++i)
        std::filesystem::create_directory(g_home + "/small/d" + std::to_string(i));
    ::sync();
}

void UseHome()
{
    ::setenv("HOME", g_home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (g_home + "/.config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (g_home + "/run").c_str(), 1);
    ::setenv("ZQY_DRIVES", ("B=" + g_home).c_str(), 1);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    plat::ReloadDriveTable();
}

ZQBenchPane* g_pane = nullptr;

bool RunFind()
{
    const std::string command = "find '" + g_home + "/big' -maxdepth 1 -printf '%s %T@ %p\\n' > /dev/null";
    return std::system(command.c_str()) == 0;
}

void BM_Find(benchmark::State& state)
{
    for (auto _ : state) {
        if (!RunFind())
            state.SkipWithError("find failed");
    }
}

void BM_FirstPage(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const bool away = g_pane->ChangeTo("B:\\small");
        state.ResumeTiming();
        if (!away || !g_pane->ChangeTo("B:\\big"))
            state.SkipWithError("the pane did not change");
    }
}

BENCHMARK(BM_Find)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9);
BENCHMARK(BM_FirstPage)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9);

// The program's start in this fresh process: its window with the pane on
// the large folder, the first page painted; says so on its output then.
int ColdChild(int argc, char** argv)
{
    QApplication application(argc, argv);
    ZQOptions::ConfigDir.Set(ZQPath("B:\\"));
    ZQBenchPane pane;
    if (!pane.ChangeTo("B:\\big"))
        return 1;
    std::puts("painted");
    std::fflush(stdout);
    ZQFolderFactory::Shutdown();
    return 0;
}

// From the child's start until its first page is painted, as find is timed
// from its own start; 0 when the child failed.
double RunColdChild()
{
    const std::string command = "'/proc/" + std::to_string(::getpid()) + "/exe' " + kColdFlag;
    const auto start = std::chrono::steady_clock::now();
    FILE* child = ::popen(command.c_str(), "r");
    char line[16] = {};
    const bool painted = child != nullptr && std::fgets(line, sizeof line, child) != nullptr &&
                         std::string(line) == "painted\n";
    const double seconds = painted ? SecondsSince(start) : 0;
    if (child != nullptr)
        ::pclose(child);
    return seconds;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void MeasureColdListings()
{
    std::vector<double> cold;
    std::vector<double> find;
    for (int run = 0; run < kColdRuns; ++run) {
        cold.push_back(RunColdChild());
        const auto start = std::chrono::steady_clock::now();
        RunFind();
        find.push_back(SecondsSince(start));
    }
    const double ours = Median(cold);
    const double base = Median(find);
    if (ours <= 0 || base <= 0) {
        std::printf("first page from the program's start vs find from its start: not measured\n");
        return;
    }
    std::printf("first page of %d entries from the program's start vs find from its start: ratio %.2f (%.1f ms vs "
                "%.1f ms, medians of %d; aim: at most 1.00)\n",
                kLarge,
                ours / base, ours * 1e3, base * 1e3, kColdRuns);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == kColdFlag) {
        const char* home = std::getenv("HOME");
        g_home = home ? home : "";
        return ColdChild(argc, argv);
    }
    MakeHome();
    UseHome();
    MeasureColdListings();
    {
        QApplication application(argc, argv);
        ZQOptions::ConfigDir.Set(ZQPath("B:\\"));
        ZQBenchPane pane;
        g_pane = &pane;
        ZQRatioReporter reporter;
        InitializeInterleaved(argc, argv);
    RunInterleaved(reporter);
        reporter.PrintRatio("change to " + std::to_string(kLarge) + " entries until the first page is painted, vs find",
                            "BM_FirstPage", "BM_Find", "at most 1.00");
        benchmark::Shutdown();
        g_pane = nullptr;
    }
    ZQFolderFactory::Shutdown();
    g_folder.reset();
    return 0;
}
