// Painting a file view after one page down, with the pane showing a folder
// of 1,000 and of 100,000 entries: a page down lays out and paints one page,
// so its cost must not grow with the folder. Prints the ratio.

#include "bench/ZQBenchFolder.h"
#include "bench/ZQRatioReporter.h"
#include "options/FileInfoColumns.h"
#include "options/ZQOptions.h"
#include "filelist/ZQFolderFactory.h"
#include "filelist/ZQNTFS_Files.h"
#include "platform/VolumeApi.h"
#include "ui/views/CFilerView.h"
#include "ui/views/ZQViewGrid.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSmall = 1'000;
constexpr int kLarge = 100'000;

std::unique_ptr<ZQBenchFolder> g_folder;
std::string g_home;

/// A private home and drive B: for the settings the view and the folder
/// factory read and write, so that the user's own stay untouched.
void MakeHome()
{
    g_folder = std::make_unique<ZQBenchFolder>("/tmp", "paint");
    g_home = g_folder->Path();
    for (const char* folder : {"/.config", "/run", "/Documents"})
        std::filesystem::create_directories(g_home + folder);
    std::filesystem::permissions(g_home + "/run", std::filesystem::perms::owner_all);
    ::setenv("HOME", g_home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (g_home + "/.config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (g_home + "/run").c_str(), 1);
    ::setenv("ZQY_DRIVES", ("B=" + g_home).c_str(), 1);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    plat::ReloadDriveTable();
}

/// A listing of `count` entries, as a folder read from disk would give:
/// directories first, then files with ASCII, kana and kanji names.
std::unique_ptr<ZQNTFS_Files> MakeList(int count)
{
    auto list = std::make_unique<ZQNTFS_Files>();
    list->SetPath(ZQPath("B:\\"));
    list->SetRealPath(ZQPath("B:\\"));
    const char* const stems[] = {"report ", "写真_", "ﾃﾞｰﾀ", "議事録-", "img_"};
    const char* const extensions[] = {".txt", ".jpeg", ".csv", ".docx", ".png"};
    for (int i = 0; i < count; ++i) {
        auto item = list->NewItem();
        const std::string number = std::to_string(i);
        if (i % 10 == 0) {
            item->SetAttributes(plat::FILE_ATTRIBUTE_DIRECTORY);
            item->SetName("フォルダ" + number);
        } else {
            item->SetName(stems[i % 5] + number + extensions[i % 5]);
            item->SetSize(static_cast<std::uint64_t>(i) * 7919 % 10'000'000);
        }
        list->AddItem(std::move(item));
    }
    list->SetRead(true);
    return list;
}

void BM_PageDown(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    ZQFolderFactory* factory = ZQFolderFactory::GetInstance();
    if (!factory || !factory->InstallList(0, 0, MakeList(count))) {
        state.SkipWithError("no folder factory");
        return;
    }
    CFilerView view(0);
    view.resize(1280, 800);
    view.OnInitialUpdate();
    QImage image(view.size(), QImage::Format_RGB32);
    ZQFileOperator& list = *factory->GetCurrentList(0);
    for (auto _ : state) {
        const int cursor = list.GetCursor();
        const int next = cursor + view.GetGrid().ItemsPerPage();
        view.MoveCursor(cursor, next < count ? next : 0);
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["items per page"] = view.GetGrid().ItemsPerPage();
}

// Repetitions, interleaved and compared by their medians, keep the ratio
// steady on a machine that is busy with other work.
BENCHMARK(BM_PageDown)
    ->Arg(kSmall)
    ->Arg(kLarge)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(5);

}  // namespace

int main(int argc, char** argv)
{
    MakeHome();
    QApplication application(argc, argv);
    ZQOptions::ConfigDir.Set(ZQPath("B:\\"));
    // The same columns for both sizes: widths not cut to the longest names.
    FileInfoColumns{0x4 | 0x8 | 0x80 | 0x2000, 1, 20, 5}.Save("Options\\Screen\\View0");
    ZQRatioReporter reporter;
    InitializeInterleaved(argc, argv);
    RunInterleaved(reporter);
    reporter.PrintRatio("one page down, painted, with " + std::to_string(kLarge) + " entries vs " +
                            std::to_string(kSmall),
                        "BM_PageDown/" + std::to_string(kLarge), "BM_PageDown/" + std::to_string(kSmall),
                        "about 1.00");
    benchmark::Shutdown();
    ZQFolderFactory::Shutdown();
    g_folder.reset();
    return 0;
}
