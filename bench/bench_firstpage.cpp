// A pane's change to a folder of 100,000 entries, from the request until
// its first page is painted, against `find DIR -maxdepth 1 -printf
// '%s %T@ %p\n'` over the same folder in the same run. Measured twice:
// changes in a running program (its medians), and from the start of a
// fresh process until its first page of the folder is painted, against
// find from its own start (each in a child process of its own, against a
// find run right after it).

#include "bench/ZQBenchFolder.h"
#include "bench/ZQRatioReporter.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFolderFactory.h"
#include "options/ZQOptions.h"
#include "platform/VolumeApi.h"
#include "ui/views/CFilerView.h"
#include "ui/framework/ZQQtUiService.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>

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

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The pane as the program has it: the folder factory's first pane shown by
// a file view, with the user-interface service that carries the folder
// reader's result to it.
class Pane {
public:
    Pane() : m_view(0)
    {
        UiServiceHook().Install(&m_ui);
        m_ui.SetMainWindow(&m_window);
        m_view.resize(1280, 800);
        m_view.OnInitialUpdate();
        m_image = QImage(m_view.size(), QImage::Format_RGB32);
    }
    ~Pane()
    {
        m_ui.SetMainWindow(nullptr);
        UiServiceHook().Install(nullptr);
    }
    Pane(const Pane&) = delete;
    Pane& operator=(const Pane&) = delete;

    /// Shows what the pane starts with, painted once: a program's window
    /// is up (its fonts loaded) before the user changes a folder.
    void Settle()
    {
        ZQFolderFactory* factory = ZQFolderFactory::GetInstance();
        while (factory && factory->IsChangingFolder())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        m_view.render(&m_image);
    }

    /// Changes to `folder` and returns once its first page is painted.
    bool ChangeTo(const std::string& folder)
    {
        ZQFolderFactory* factory = ZQFolderFactory::GetInstance();
        if (!factory || !factory->ChangeFolderOfCurrentTab(0, ZQPath(folder), {}, false))
            return false;
        const auto start = std::chrono::steady_clock::now();
        while (factory->IsChangingFolder() || factory->GetCurrentList(0)->GetRealPath().GetText() != folder) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            if (Seconds(start) > 120)
                return false;
        }
        m_view.render(&m_image);
        return true;
    }

private:
    ZQQtUiService m_ui;
    QMainWindow m_window;
    CFilerView m_view;
    QImage m_image;
};

Pane* g_pane = nullptr;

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
    Pane pane;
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
    const double seconds = painted ? Seconds(start) : 0;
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
        find.push_back(Seconds(start));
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
        Pane pane;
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
