// Opening a 100 MB text file in the built-in viewer's document: the time
// until the first page is there, against reading as much of the file as the
// viewer reads for it (one read of a megabyte) and finding its line ends;
// and until the whole file is laid out, against `wc -l` on the same file.
// And a forward search for a word that is not there over 64 MB of random
// bytes, of zero bytes and of Shift_JIS text, all laid out beforehand (the
// lines that must be rebuilt when read), against finding the same word in
// the same bytes with memmem. Both in the same run; prints the ratios.

#include "bench/ZQBenchFolder.h"
#include "bench/ZQRatioReporter.h"
#include "common/text/ZQCodec.h"
#include "platform/VolumeApi.h"
#include "viewermodel/ZQTextViewerModel.h"
#include "viewermodel/ZQTextViewerSearch.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kFileSize = std::size_t{100} << 20;
constexpr const char* kPath = "B:\\text.txt";

constexpr std::size_t kSearchedSize = std::size_t{64} << 20;
constexpr std::string_view kMissing = "zqy-missing-word";

std::unique_ptr<ZQBenchFolder> g_folder;
std::string g_file;

// A searched file: its bytes, and its model laid out to the end.
struct Searched {
    std::string bytes;
    std::unique_ptr<ZQTextViewerModel> model;
};
Searched g_random;
Searched g_zeros;
Searched g_shiftJis;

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

void MakeSearched(Searched& searched, const std::string& name, std::string bytes)
{
    searched.bytes = std::move(bytes);
    std::ofstream(g_folder->Path() + "/" + name, std::ios::binary) << searched.bytes;
    searched.model = std::make_unique<ZQTextViewerModel>();
    searched.model->Open("B:\\" + name);
    searched.model->StepToEnd();
}

void MakeSearchedFiles()
{
    std::mt19937_64 random(20261215);
    std::string bytes(kSearchedSize, '\0');
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
        const std::uint64_t word = random();
        std::memcpy(bytes.data() + i, &word, 8);
    }
    MakeSearched(g_random, "random.bin", std::move(bytes));
    MakeSearched(g_zeros, "zeros.bin", std::string(kSearchedSize, '\0'));
    const std::string line = ZQCodec::Encode(ZQCodec::Encoding::ShiftJis,
                                             "日本語のテキストと漢字、ひらがなとカタカナ。全角のＡＢＣと半角のabc\r\n");
    std::string text;
    text.reserve(kSearchedSize + line.size());
    while (text.size() < kSearchedSize)
        text += line;
    MakeSearched(g_shiftJis, "shiftjis.txt", std::move(text));
}

void SearchModel(benchmark::State& state, const Searched& searched)
{
    for (auto _ : state) {
        if (ZQTextViewerSearch::Forward(*searched.model, kMissing, 0) != -1)
            state.SkipWithError("the missing word was found");
    }
}

void SearchBytes(benchmark::State& state, const Searched& searched)
{
    for (auto _ : state) {
        if (::memmem(searched.bytes.data(), searched.bytes.size(), kMissing.data(), kMissing.size()) != nullptr)
            state.SkipWithError("the missing word was found");
    }
}

void BM_SearchRandom(benchmark::State& state) { SearchModel(state, g_random); }
void BM_MemmemRandom(benchmark::State& state) { SearchBytes(state, g_random); }
void BM_SearchZeros(benchmark::State& state) { SearchModel(state, g_zeros); }
void BM_MemmemZeros(benchmark::State& state) { SearchBytes(state, g_zeros); }
void BM_SearchShiftJis(benchmark::State& state) { SearchModel(state, g_shiftJis); }
void BM_MemmemShiftJis(benchmark::State& state) { SearchBytes(state, g_shiftJis); }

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
BENCHMARK(BM_SearchRandom)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_MemmemRandom)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_SearchZeros)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_MemmemZeros)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_SearchShiftJis)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_MemmemShiftJis)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace

int main(int argc, char** argv)
{
    ZQRatioReporter reporter;
    InitializeInterleaved(argc, argv);
    MakeFile();
    MakeSearchedFiles();
    RunInterleaved(reporter);
    reporter.PrintRatio("first page of a 100 MB text file vs its first read and line ends", "BM_FirstPage",
                        "BM_FirstRead");
    reporter.PrintRatio("whole 100 MB text file laid out vs wc -l", "BM_FullyIndexed", "BM_WcL", "at most 3.00");
    reporter.PrintRatio("search for a missing word over 64 MB of random bytes vs memmem", "BM_SearchRandom",
                        "BM_MemmemRandom");
    reporter.PrintRatio("search for a missing word over 64 MB of zero bytes vs memmem", "BM_SearchZeros",
                        "BM_MemmemZeros");
    reporter.PrintRatio("search for a missing word over 64 MB of Shift_JIS text vs memmem", "BM_SearchShiftJis",
                        "BM_MemmemShiftJis");
    benchmark::Shutdown();
    g_random = {};
    g_zeros = {};
    g_shiftJis = {};
    g_folder.reset();
    return 0;
}
