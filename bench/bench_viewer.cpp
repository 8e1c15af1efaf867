// Opening a 100 MB text file in the built-in viewer's document: the time
// until the first page is there and until the whole file is laid out, each
// against `wc -l` on the same file in the same run. Prints the two ratios.

#include "bench/ZQRatioReporter.h"
#include "platform/VolumeApi.h"
#include "viewermodel/ZQTextViewerModel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kFileSize = std::size_t{100} << 20;
constexpr const char* kPath = "B:\\text.txt";

std::string g_root;
std::string g_file;

// Lines of 20 to 120 columns as source text has them, every fifth with
// Japanese (UTF-8, the automatic choice finds it on the first such line)
// and some with tabs.
void MakeFile()
{
    char pattern[] = "/tmp/zqy-bench-viewer-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    g_root = pattern;
    g_file = g_root + "/text.txt";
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
    ::setenv("ZQY_DRIVES", ("B=" + g_root).c_str(), 1);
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
BENCHMARK(BM_FirstPage)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);
BENCHMARK(BM_FullyIndexed)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

}  // namespace

int main(int argc, char** argv)
{
    MakeFile();
    ZQRatioReporter reporter;
    InitializeInterleaved(argc, argv);
    RunInterleaved(reporter);
    reporter.PrintRatio("first page of a 100 MB text file vs wc -l", "BM_FirstPage", "BM_WcL");
    reporter.PrintRatio("whole 100 MB text file laid out vs wc -l", "BM_FullyIndexed", "BM_WcL");
    benchmark::Shutdown();
    std::error_code error;
    std::filesystem::remove_all(g_root, error);
    return 0;
}
