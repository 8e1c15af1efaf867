// The archiver libraries against the tools a user would reach for: listing
// a ZIP of 20,000 members through UNZIP32 against `bsdtar -tf`, and -lh5-
// compression of a 50 MB mixed corpus through UNLHA32 against `gzip -6`
// (time, and the size of what each writes). Prints the ratios.

#include "bench/ZQRatioReporter.h"
#include "archivers/ArchiverApi.h"
#include "platform/ModuleApi.h"
#include "platform/VolumeApi.h"

#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kZipMembers = 20000;
constexpr std::size_t kCorpusSize = std::size_t{50} << 20;

std::string g_root;
plat::HMODULE g_unzip = nullptr;
plat::HMODULE g_unlha = nullptr;

void Fail(const std::string& what)
{
    std::fprintf(stderr, "bench_archivers: %s\n", what.c_str());
    std::exit(1);
}

plat::HMODULE Load(const char* name)
{
    plat::HMODULE module = plat::LoadLibrary(plat::FromHost(std::string(ZQY_ARCHIVER_DIR) + "/" + name));
    if (module == nullptr)
        Fail(std::string("cannot load ") + name);
    return module;
}

const ArchiverEntries& Entries(plat::HMODULE module)
{
    const auto getEntries = reinterpret_cast<ArchiverGetEntriesProc>(plat::GetProcAddress(module, kArchiverGetEntries));
    if (getEntries == nullptr)
        Fail("a library without its entry table");
    return *getEntries();
}

void MakeZip()
{
    struct archive* writer = archive_write_new();
    archive_write_set_format_zip(writer);
    if (archive_write_open_filename(writer, (g_root + "/many.zip").c_str()) != ARCHIVE_OK)
        Fail("cannot write the ZIP");
    const std::string data = "a small member\n";
    for (int i = 0; i < kZipMembers; ++i) {
        struct archive_entry* entry = archive_entry_new();
        const std::string name = "folder-" + std::to_string(i / 200) + "/member-" + std::to_string(i) + ".txt";
        archive_entry_set_pathname(entry, name.c_str());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, static_cast<la_int64_t>(data.size()));
        archive_write_header(writer, entry);
        archive_write_data(writer, data.data(), data.size());
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
}

// Text with repeats near and far, runs of one byte, and stretches of noise:
// what a folder of documents, programs and pictures averages out to.
void MakeCorpus()
{
    std::filesystem::create_directories(g_root + "/corpus");
    std::ofstream out(g_root + "/corpus/corpus.bin", std::ios::binary);
    static const char* const kWords[] = {"archive ", "member ", "folder ", "the ", "of ", "書庫 ", "展開 ", "file\n",
                                         "header ", "level ", "0123456789 ", "compression "};
    std::uint64_t state = 12345;
    std::string chunk;
    std::size_t written = 0;
    while (written < kCorpusSize) {
        chunk.clear();
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const int kind = static_cast<int>((state >> 33) % 10);
        if (kind < 7) {
            while (chunk.size() < 65536) {
                state = state * 6364136223846793005ull + 1442695040888963407ull;
                chunk += kWords[(state >> 33) % 12];
            }
        } else if (kind < 9) {
            chunk.resize(65536);
            for (char& c : chunk) {
                state ^= state << 13;
                state ^= state >> 7;
                state ^= state << 17;
                c = static_cast<char>(state >> 24);
            }
        } else {
            chunk.assign(65536, static_cast<char>(state >> 40));
        }
        out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        written += chunk.size();
    }
}

void Shell(const std::string& command, benchmark::State& state)
{
    if (std::system(command.c_str()) != 0)
        state.SkipWithError(("failed: " + command).c_str());
}

void BM_BsdtarList(benchmark::State& state)
{
    for (auto _ : state)
        Shell("bsdtar -tf '" + g_root + "/many.zip' > /dev/null", state);
}

void BM_Unzip32List(benchmark::State& state)
{
    const ArchiverEntries& unzip = Entries(g_unzip);
    const auto open = unzip.openArchive;
    const auto first = unzip.findFirst;
    const auto next = unzip.findNext;
    const auto close = unzip.closeArchive;
    const std::string zip = plat::FromHost(g_root + "/many.zip");
    for (auto _ : state) {
        ArchiveHandle archive = open(nullptr, zip.c_str(), 0x00800202);
        ArchiveMemberInfo info {};
        int count = 0;
        for (int answer = first(archive, "*", &info); answer == 0; answer = next(archive, &info))
            ++count;
        close(archive);
        if (count != kZipMembers)
            state.SkipWithError("the listing was incomplete");
    }
}

void BM_Gzip6(benchmark::State& state)
{
    for (auto _ : state)
        Shell("gzip -6 -c '" + g_root + "/corpus/corpus.bin' > '" + g_root + "/corpus.gz'", state);
}

void BM_Lh5(benchmark::State& state)
{
    const auto command = Entries(g_unlha).command;
    const std::string archive = plat::FromHost(g_root + "/corpus.lzh");
    const std::string line = "a -a1d1x1 -n -gm1 -jm2 \"" + archive + "\" " + plat::FromHost(g_root + "/corpus") + "\\ corpus.bin";
    std::string output(0x10000, '\0');
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(g_root + "/corpus.lzh");
        state.ResumeTiming();
        if (command(nullptr, line.c_str(), output.data(), static_cast<std::uint32_t>(output.size())) != 0)
            state.SkipWithError(output.c_str());
    }
}

BENCHMARK(BM_BsdtarList)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);
BENCHMARK(BM_Unzip32List)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);
BENCHMARK(BM_Gzip6)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_Lh5)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void PrintSizeRatio()
{
    std::error_code error;
    const auto lzh = std::filesystem::file_size(g_root + "/corpus.lzh", error);
    const auto gz = std::filesystem::file_size(g_root + "/corpus.gz", error);
    if (error || gz == 0) {
        std::printf("-lh5- vs gzip -6: size not measured\n");
        return;
    }
    std::printf("-lh5- vs gzip -6: size ratio %.3f (%llu vs %llu bytes of %zu)\n", static_cast<double>(lzh) / static_cast<double>(gz),
                static_cast<unsigned long long>(lzh), static_cast<unsigned long long>(gz), kCorpusSize);
}

}  // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "C.UTF-8");
    char pattern[] = "/tmp/zqy-bench-archivers-XXXXXX";
    if (::mkdtemp(pattern) == nullptr)
        Fail("mkdtemp");
    g_root = pattern;
    MakeZip();
    MakeCorpus();
    g_unzip = Load("UNZIP32.so");
    g_unlha = Load("UNLHA32.so");
    ZQRatioReporter reporter;
    InitializeInterleaved(argc, argv);
    RunInterleaved(reporter);
    reporter.PrintRatio("listing 20,000 ZIP members, UNZIP32 vs bsdtar -tf", "BM_Unzip32List", "BM_BsdtarList");
    reporter.PrintRatio("-lh5- of a 50 MB corpus vs gzip -6", "BM_Lh5", "BM_Gzip6");
    PrintSizeRatio();
    benchmark::Shutdown();
    plat::FreeLibrary(g_unzip);
    plat::FreeLibrary(g_unlha);
    std::error_code error;
    std::filesystem::remove_all(g_root, error);
    return 0;
}
