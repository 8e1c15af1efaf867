// Opening a 100 MB text file in the built-in viewer's document: the time
// until the first page is there, against reading as much of the file as the
// viewer reads for it (one read of a megabyte) and finding its line ends;
// and until the whole file is laid out, against `wc -l` on the same file.
// Both in the same run; prints the two ratios.

#include "bench/ZQBenchFolder.h"
#include "bench/ZQRatioReporter.h"
#include "platform/VolumeApi.h"
#include "viewermodel/ZQTextViewerModel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kFileSize = std::size_t{100} << 20;
constexpr const char* kPath = "B:\\text.txt";

std::unique_ptr<ZQBenchFolder> g_folder;
std::string g_file;

// Lines of 20 to 120 columns as source text has them, every fifth with
// Japanese (UTF-8, the automatic choice finds it on the first such line)
// and some with tabs.
void MakeFile()
{
    g_folder = std::make_unique<ZQBenchFolder>("/tmp", "viewer");
    g_file = g_folder->Path() + "/text.txt";
    std::ofstream out(g_file, std::ios::binary);
    std::string line;
    std::size_t written = 0;
    for (unsigned n = 0; written < kFileSize; ++n) {
        line.clear();
        if (n % 7 == 0)
            line += "\t\t";
        if (n % 5 == 0)
            line += "日本語のテキストと漢字 ";
        const std::size_t length = 20 + (n * 37) % 100;
        while (line.size() < length + 30)
            line += "lorem ipsum dolor sit amet, ";
        line.resize(std::max(length, line.find("lorem")));
        line += '\n';
        out << line;
        written += line.size();
    }
    out.close();
    ::setenv("ZQY_DRIVES", ("B=" + g_folder->Path()).c_str(), 1);
    plat::ReloadDriveTable();
}

void BM_WcL(benchmark::State& state)
{
    const std::string command = "wc -l '" + g_file + "' >/dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("wc -l failed");
    }
}

// What the first page needs of the file at least: its first read, and the
// line ends in it.
void BM_FirstRead(benchmark::State& state)
{
    std::vector<char> buffer(std::size_t{1} << 20);
    for (auto _ : state) {
        const int fd = ::open(g_file.c_str(), O_RDONLY | O_CLOEXEC);
        const ssize_t got = fd >= 0 ? ::read(fd, buffer.data(), buffer.size()) : -1;
        if (got <= 0)
            state.SkipWithError("the file did not read");
        std::size_t lines = 0;
        for (const char* p = buffer.data(); got > 0 && (p = static_cast<const char*>(std::memchr(
                                                               p, '\n', buffer.data() + got - p))) != nullptr;
             ++p)
            ++lines;
        benchmark::DoNotOptimize(lines);
        ::close(fd);
    }
}

void BM_FirstPage(benchmark::State& state)
{
    for (auto _ : state) {
        ZQTextViewerModel model;
        if (!model.Open(kPath))
            state.SkipWithError("the file did not open");
        model.Step();
        benchmark::DoNotOptimize(model.GetLine(0));
    }
}

void BM_FullyIndexed(benchmark::State& state)
{
    for (auto _ : state) {
        ZQTextViewerModel model;
        if (!model.Open(kPath))
            state.SkipWithError("the file did not open");
        model.StepToEnd();
        benchmark::DoNotOptimize(model.GetLineCount());
    }
}

BENCHMARK(BM_WcL)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);
BENCHMARK(BM_FirstRead)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);
BENCHMARK(BM_FirstPage)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);
BENCHMARK(BM_FullyIndexed)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

}  // namespace

int main(int argc, char** argv)
{
    MakeFile();
    ZQRatioReporter reporter;
    InitializeInterleaved(argc, argv);
    RunInterleaved(reporter);
    reporter.PrintRatio("first page of a 100 MB text file vs its first read and line ends", "BM_FirstPage",
                        "BM_FirstRead");
    reporter.PrintRatio("whole 100 MB text file laid out vs wc -l", "BM_FullyIndexed", "BM_WcL", "at most 3.00");
    benchmark::Shutdown();
    g_folder.reset();
    return 0;
}
