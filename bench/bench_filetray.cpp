// Reading a file tray of 200,000 entries, spread over 20 folders as a
// search's result is, against reading the same 20 folders as folders: a
// tray looks up each entry by its path, a folder lists its entries, and
// the two should take about as long.

#include "bench/ZQBenchFolder.h"
#include "bench/ZQRatioReporter.h"
#include "filelist/ZQNTFS_Files.h"
#include "filelist/virtual/ZQFileTray.h"
#include "platform/VolumeApi.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kFolders = 20;
constexpr int kFilesEach = 10'000;
// 20 folders of 10,000 files make 200,000 entries, the count both readings must reach.
constexpr int kEntries = kFolders * kFilesEach;

std::string FolderName(int folder)
{
    return "folder" + std::to_string(folder);
}

// The folders, and a tray naming every file in them.
void MakeData(const std::string& root)
{
    // The tray's text grows by one CRLF-ended line per file, naming it by its B: path.
    std::string tray;
    for (int folder = 0; folder < kFolders; ++folder) {
        const std::string path = root + "/" + FolderName(folder);
        // The folder under ZQBenchFolder's private path is new, so an existing name here means the
        // setup cannot go on.
        if (::mkdir(path.c_str(), 0755) != 0)
            BenchFail(path);
        for (int file = 0; file < kFilesEach; ++file) {
            const std::string name = "found-file-" + std::to_string(file) + ".txt";
            const int fd = ::open((path + "/" + name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0)
                BenchFail(path + "/" + name);
            ::close(fd);
            // Only text is written here, so B: need not resolve yet; main maps it to the root
            // before any reading runs.
            tray += "B:\\" + FolderName(folder) + "\\" + name + "\r\n";
        }
    }
    const int fd = ::open((root + "/found.ftr").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, tray.data(), tray.size()) != static_cast<ssize_t>(tray.size()))
        BenchFail(root + "/found.ftr");
    ::close(fd);
    ::sync();
}

void BM_ReadFolders(benchmark::State& state)
{
    for (auto _ : state) {
        int count = 0;
        for (int folder = 0; folder < kFolders; ++folder) {
            ZQNTFS_Files list;
            // A folder that fails to read adds nothing, leaving the count short so the check below
            // skips the run.
            if (list.Read("B:\\" + FolderName(folder)))
                count += list.GetCount();
        }
        // For example, one unreadable folder leaves 190,000, below 200,000, and the run is
        // skipped.
        if (count < kEntries)
            state.SkipWithError("the folders missed entries");
    }
}

void BM_ReadTray(benchmark::State& state)
{
    for (auto _ : state) {
        ZQFileTray tray;
        tray.SetTrayPath("B:\\found.ftr");
        if (!tray.Read(tray.GetTrayPath()) || tray.GetCount() <= kEntries)
            state.SkipWithError("the tray missed entries");
    }
}

// Seven repetitions of at least a second each, compared by their medians, as the other benchmarks
// do.
BENCHMARK(BM_ReadFolders)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(7);
BENCHMARK(BM_ReadTray)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(7);

}  // namespace

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    const ZQBenchFolder folder("/tmp", "filetray");
    MakeData(folder.Path());
    ::setenv("ZQY_DRIVES", ("B=" + folder.Path()).c_str(), 1);
    // The drive table is reloaded after ZQY_DRIVES is set, so B: names the private folder in both
    // benchmarks.
    plat::ReloadDriveTable();
    ZQRatioReporter reporter;
    RunInterleaved(reporter);
    // The ratio puts the tray's time over the folders'; the aim for it is at most 1.50.
    reporter.PrintRatio("reading a tray of " + std::to_string(kEntries) + " entries vs reading their " +
                            std::to_string(kFolders) + " folders",
                        "BM_ReadTray", "BM_ReadFolders", "at most 1.50");
    benchmark::Shutdown();
    return 0;
}
