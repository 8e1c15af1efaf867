// Opening a 100 MB text file in the built-in viewer's document: the time
// until the first page is there, against reading as much of the file as the
// viewer reads for it (one read of a megabyte) and finding its line ends;
// and until the whole file is laid out, against `wc -l` on the same file;
// the same for 64 MB of empty lines and for 64 MB of long lines that wrap.
// A forward search for a word that is not there over that text and over
// 64 MB of random bytes, of zero bytes and of Shift_JIS text, all laid out
// beforehand, and paging through the text (every page in turn, and pages
// at random), against finding the same word in the same bytes with memmem.
// All in the same run; prints the ratios.
//
// Then the memory the document takes, each file opened and taken to its
// end in a fresh process: empty lines, zero bytes and a log, at the sizes
// in megabytes that ZQY_BENCH_VIEWER_MB lists (default "64,256,2048").

#include "bench/ZQBenchFolder.h"
#include "bench/ZQRatioReporter.h"
#include "common/text/ZQCodec.h"
#include "platform/VolumeApi.h"
#include "viewermodel/ZQTextViewerModel.h"
#include "viewermodel/ZQTextViewerSearch.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kFileSize = std::size_t{100} << 20;
constexpr const char* kPath = "B:\\text.txt";

constexpr std::size_t kSearchedSize = std::size_t{64} << 20;
constexpr std::string_view kMissing = "zqy-missing-word";

constexpr std::size_t kLinesSize = std::size_t{64} << 20;
constexpr const char* kEmptyLinesPath = "B:\\empty-lines.txt";
constexpr const char* kLongLinesPath = "B:\\long-lines.txt";
constexpr int kPageLines = 40;
constexpr int kPageJumps = 4096;

constexpr const char* kMemoryFlag = "--viewer-memory";
constexpr const char* kSizesVariable = "ZQY_BENCH_VIEWER_MB";

std::unique_ptr<ZQBenchFolder> g_folder;
std::string g_file;
std::string g_emptyLines;
std::string g_longLines;

// A searched file: its bytes, and its model laid out to the end.
struct Searched {
    std::string bytes;
    std::unique_ptr<ZQTextViewerModel> model;
};
Searched g_text;
Searched g_random;
Searched g_zeros;
Searched g_shiftJis;

// A line of a server's log, as such files hold millions of.
std::string LogLine(unsigned n)
{
    static constexpr const char* kLevels[] = {"INFO ", "DEBUG", "INFO ", "WARN ", "INFO "};
    char line[160];
    std::snprintf(line, sizeof line, "2026-12-15 %02u:%02u:%02u.%03u %s [worker-%u] GET /api/items/%u 200 %u ms\n",
                  n / 3600000 % 24, n / 60000 % 60, n / 1000 % 60, n % 1000, kLevels[n % 5], n % 16,
                  n * 7919 % 100000, n % 97);
    return line;
}

// Writes `size` bytes made of `piece(n)` for n = 0, 1, ..., the last piece cut.
template <class Piece>
void WriteFile(const std::string& path, std::size_t size, Piece piece)
{
    std::ofstream out(path, std::ios::binary);
    std::string block;
    for (unsigned n = 0; size > 0; ++n) {
        block += piece(n);
        if (block.size() >= (std::size_t{1} << 20)) {
            const std::size_t part = std::min(block.size(), size);
            out.write(block.data(), static_cast<std::streamsize>(part));
            size -= part;
            block.clear();
        }
    }
    if (!out)
        BenchFail("writing " + path);
}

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

    g_emptyLines = g_folder->Path() + "/empty-lines.txt";
    WriteFile(g_emptyLines, kLinesSize, [](unsigned) { return std::string(4096, '\n'); });
    // Lines of 500 to 3,500 columns, some with tabs, as minified or
    // generated text has them.
    g_longLines = g_folder->Path() + "/long-lines.txt";
    WriteFile(g_longLines, kLinesSize, [](unsigned n) {
        std::string line;
        const std::size_t length = 500 + (n * 7919) % 3000;
        while (line.size() < length)
            line += n % 3 == 0 ? "{\"key\":\"value\",\t\"n\":12345}," : "lorem ipsum dolor sit amet, ";
        line.resize(length);
        return line + "\n";
    });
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
    g_text.model = std::make_unique<ZQTextViewerModel>();
    g_text.model->Open(kPath);
    g_text.model->StepToEnd();
    std::ifstream file(g_file, std::ios::binary);
    g_text.bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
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

// What painting a page asks of the model: each line's text and whether it
// ends its source line.
std::size_t ReadPage(const ZQTextViewerModel& model, std::int64_t top)
{
    std::size_t bytes = 0;
    for (std::int64_t line = top; line < top + kPageLines; ++line) {
        bytes += model.GetLine(line).size();
        bytes += model.EndsSourceLine(line) ? 1 : 0;
    }
    return bytes;
}

void BM_PageDown(benchmark::State& state)
{
    const ZQTextViewerModel& model = *g_text.model;
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (std::int64_t top = 0; top < model.GetLineCount(); top += kPageLines)
            bytes += ReadPage(model, top);
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_PageJumps(benchmark::State& state)
{
    const ZQTextViewerModel& model = *g_text.model;
    for (auto _ : state) {
        std::mt19937_64 random(45);
        std::size_t bytes = 0;
        for (int jump = 0; jump < kPageJumps; ++jump)
            bytes += ReadPage(model, static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(model.GetLineCount())));
        benchmark::DoNotOptimize(bytes);
    }
}

// Opened, laid out to the end and shown there, as Ctrl+End does.
void ToTheEnd(benchmark::State& state, const char* path)
{
    for (auto _ : state) {
        ZQTextViewerModel model;
        if (!model.Open(path))
            state.SkipWithError("the file did not open");
        model.StepToEnd();
        benchmark::DoNotOptimize(ReadPage(model, std::max<std::int64_t>(model.GetLineCount() - kPageLines, 0)));
    }
}

void WcL(benchmark::State& state, const std::string& file)
{
    const std::string command = "wc -l '" + file + "' >/dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("wc -l failed");
    }
}

void BM_EmptyLinesToTheEnd(benchmark::State& state) { ToTheEnd(state, kEmptyLinesPath); }
void BM_WcLEmptyLines(benchmark::State& state) { WcL(state, g_emptyLines); }
void BM_LongLinesToTheEnd(benchmark::State& state) { ToTheEnd(state, kLongLinesPath); }
void BM_WcLLongLines(benchmark::State& state) { WcL(state, g_longLines); }
void BM_SearchText(benchmark::State& state) { SearchModel(state, g_text); }
void BM_MemmemText(benchmark::State& state) { SearchBytes(state, g_text); }
void BM_SearchRandom(benchmark::State& state) { SearchModel(state, g_random); }
void BM_MemmemRandom(benchmark::State& state) { SearchBytes(state, g_random); }
void BM_SearchZeros(benchmark::State& state) { SearchModel(state, g_zeros); }
void BM_MemmemZeros(benchmark::State& state) { SearchBytes(state, g_zeros); }
void BM_SearchShiftJis(benchmark::State& state) { SearchModel(state, g_shiftJis); }
void BM_MemmemShiftJis(benchmark::State& state) { SearchBytes(state, g_shiftJis); }

void BM_WcL(benchmark::State& state) { WcL(state, g_file); }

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
BENCHMARK(BM_EmptyLinesToTheEnd)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_WcLEmptyLines)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_LongLinesToTheEnd)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_WcLLongLines)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_PageDown)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_PageJumps)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_SearchText)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_MemmemText)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_SearchRandom)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_MemmemRandom)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_SearchZeros)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_MemmemZeros)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_SearchShiftJis)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_MemmemShiftJis)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// The process's memory, in bytes: anonymous, resident, and the most it
// has been resident.
struct Memory {
    long long anonymous = 0;
    long long resident = 0;
    long long peak = 0;
};

Memory MemoryNow()
{
    Memory memory;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("RssAnon:"))
            memory.anonymous = std::stoll(line.substr(8)) * 1024;
        else if (line.starts_with("VmRSS:"))
            memory.resident = std::stoll(line.substr(6)) * 1024;
        else if (line.starts_with("VmHWM:"))
            memory.peak = std::stoll(line.substr(6)) * 1024;
    }
    return memory;
}

// In the fresh process: opens `path`, lays it out to its end and shows the
// last page; prints what that added to the memory and the seconds it took.
int MeasureMemory(const std::string& path)
{
    const Memory before = MemoryNow();
    const auto start = std::chrono::steady_clock::now();
    ZQTextViewerModel model;
    if (!model.Open(path))
        return 1;
    model.StepToEnd();
    ReadPage(model, std::max<std::int64_t>(model.GetLineCount() - kPageLines, 0));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const Memory after = MemoryNow();
    std::printf("%lld %lld %lld %.3f %lld\n", after.anonymous - before.anonymous, after.resident - before.resident,
                after.peak - before.resident, seconds, static_cast<long long>(model.GetLineCount()));
    return 0;
}

std::vector<std::size_t> MemorySizes()
{
    const char* listed = std::getenv(kSizesVariable);
    std::istringstream list(listed != nullptr ? listed : "64,256,2048");
    std::vector<std::size_t> sizes;
    for (std::string megabytes; std::getline(list, megabytes, ',');)
        sizes.push_back(std::stoull(megabytes) << 20);
    return sizes;
}

void MakeMemoryFile(const std::string& path, const std::string& what, std::size_t size)
{
    if (what == "zero bytes") {
        std::ofstream(path, std::ios::binary).close();
        std::filesystem::resize_file(path, size);
    } else if (what == "empty lines") {
        WriteFile(path, size, [](unsigned) { return std::string(4096, '\n'); });
    } else {
        WriteFile(path, size, LogLine);
    }
}

void PrintMemory()
{
    for (const char* what : {"empty lines", "zero bytes", "a log"}) {
        for (const std::size_t size : MemorySizes()) {
            const std::string host = g_folder->Path() + "/memory.txt";
            MakeMemoryFile(host, what, size);
            const std::string command =
                "'/proc/" + std::to_string(::getpid()) + "/exe' " + kMemoryFlag + " 'B:\\memory.txt'";
            FILE* child = ::popen(command.c_str(), "r");
            long long anonymous = 0;
            long long resident = 0;
            long long peak = 0;
            double seconds = 0;
            long long lines = 0;
            const bool read = child != nullptr && std::fscanf(child, "%lld %lld %lld %lf %lld", &anonymous, &resident,
                                                              &peak, &seconds, &lines) == 5;
            const int status = child != nullptr ? ::pclose(child) : -1;
            const double mb = static_cast<double>(size) / (1 << 20);
            if (!read || status != 0) {
                std::printf("memory for %.0f MB of %s: not measured (status %d)\n", mb, what, status);
            } else {
                std::printf("memory for %.0f MB of %s (%lld lines): anonymous %.1f MB (%.3f of the file), resident "
                            "%.1f MB, at most %.1f MB; opened and at its end in %.2f s\n",
                            mb, what, lines, static_cast<double>(anonymous) / (1 << 20),
                            static_cast<double>(anonymous) / static_cast<double>(size),
                            static_cast<double>(resident) / (1 << 20), static_cast<double>(peak) / (1 << 20), seconds);
            }
            std::fflush(stdout);
            std::filesystem::remove(host);
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == kMemoryFlag)
        return MeasureMemory(argv[2]);
    ZQRatioReporter reporter;
    InitializeInterleaved(argc, argv);
    MakeFile();
    MakeSearchedFiles();
    RunInterleaved(reporter);
    reporter.PrintRatio("first page of a 100 MB text file vs its first read and line ends", "BM_FirstPage",
                        "BM_FirstRead");
    reporter.PrintRatio("whole 100 MB text file laid out vs wc -l", "BM_FullyIndexed", "BM_WcL", "at most 3.00");
    reporter.PrintRatio("64 MB of empty lines laid out and shown at the end vs wc -l", "BM_EmptyLinesToTheEnd",
                        "BM_WcLEmptyLines");
    reporter.PrintRatio("64 MB of long lines wrapped, laid out and shown at the end vs wc -l", "BM_LongLinesToTheEnd",
                        "BM_WcLLongLines");
    reporter.PrintRatio("every page of the 100 MB text in turn vs memmem over it", "BM_PageDown", "BM_MemmemText");
    reporter.PrintRatio("4096 pages of the 100 MB text at random vs memmem over it", "BM_PageJumps", "BM_MemmemText");
    reporter.PrintRatio("search for a missing word over the 100 MB text vs memmem", "BM_SearchText", "BM_MemmemText");
    reporter.PrintRatio("search for a missing word over 64 MB of random bytes vs memmem", "BM_SearchRandom",
                        "BM_MemmemRandom");
    reporter.PrintRatio("search for a missing word over 64 MB of zero bytes vs memmem", "BM_SearchZeros",
                        "BM_MemmemZeros");
    reporter.PrintRatio("search for a missing word over 64 MB of Shift_JIS text vs memmem", "BM_SearchShiftJis",
                        "BM_MemmemShiftJis");
    benchmark::Shutdown();
    PrintMemory();
    g_text = {};
    g_random = {};
    g_zeros = {};
    g_shiftJis = {};
    g_folder.reset();
    return 0;
}
