// The archiver libraries against the tools a user would reach for: listing
// a ZIP of 20,000 members as an archive folder lists it, through the
// UNZIP32 wrapper (an instance of the library of its own loaded for it,
// every member's name, size, attributes and three times), in a fresh
// process, against `bsdtar -tf` from its start to its end; and -lh5-
// compression of a 50 MB mixed corpus through UNLHA32 against `gzip -6`
// (time, and the size of what each writes). Prints the ratios.

#include "bench/ZQBenchFolder.h"
#include "bench/ZQRatioReporter.h"
#include "archivers/ArchiverApi.h"
#include "archiverwrap/ZQArchiverFactory.h"
#include "platform/ModuleApi.h"
#include "platform/VolumeApi.h"

#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

// ListZipAsAFolder counts a listing only when it finds exactly this many members.
constexpr int kZipMembers = 20000;
// 50 shifted left by 20 bits: 52,428,800 bytes.
constexpr std::size_t kCorpusSize = std::size_t{50} << 20;
// Each pass of the loop in main adds one fresh-process listing and one bsdtar run.
constexpr int kListingRuns = 9;
// The only argument that turns this program into the fresh listing process; main checks it before
// anything else.
constexpr const char* kListZip = "--list-zip";
// main puts the ZIP's path here, and the child started by RunFreshProcess inherits it through the
// environment popen passes on.
constexpr const char* kZipVariable = "ZQY_BENCH_ZIP";

std::string g_root;
// Loaded once in main and freed at its end; BM_Lh5 calls its command entry.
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
    // The library's table of entry points comes from its one exported getter; without it the
    // program stops.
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
        // 200 members to a folder: member 450 goes to folder-2/member-450.txt, so 20,000 members
        // fill folders 0 to 99.
        const std::string name = "folder-" + std::to_string(i / 200) + "/member-" + std::to_string(i) + ".txt";
        archive_entry_set_pathname(entry, name.c_str());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        // Each member's time is 60 seconds after the one before.
        archive_entry_set_mtime(entry, 1700000000 + i * 60, 0);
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
    // A fixed seed, so every run writes the same corpus.
    std::uint64_t state = 12345;
    std::string chunk;
    std::size_t written = 0;
    while (written < kCorpusSize) {
        chunk.clear();
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // Each 64 KiB chunk picks its kind from the state: 0 to 6, seven in ten, give words; 7 and
        // 8 give noise; 9 gives a run of one byte.
        const int kind = static_cast<int>((state >> 33) % 10);
        if (kind < 7) {
            // Words are appended until the chunk reaches 65536 bytes, so a word chunk ends a
            // little past that length and the corpus slightly over kCorpusSize.
            while (chunk.size() < 65536) {
                state = state * 6364136223846793005ull + 1442695040888963407ull;
                chunk += kWords[(state >> 33) % 12];
            }
        } else if (kind < 9) {
            chunk.resize(65536);
            for (char& c : chunk) {
                // An xorshift step makes each noise byte, taken from bits 24 to 31 of the state.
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
    // A non-zero status marks the repetition as errored, which the reporter then leaves out of its
    // medians.
    if (std::system(command.c_str()) != 0)
        state.SkipWithError(("failed: " + command).c_str());
}

// What an archive folder keeps of a member.
struct Member {
    std::string name;
    std::uint32_t size;
    int attributes;
    ZQFileTime times[3];
};

// The listing an archive folder makes, in this fresh process: the library
// loaded for it, every member with its attributes and times. The seconds
// it took, 0 when it missed members.
double ListZipAsAFolder()
{
    // The clock starts before the wrapper is created, so creating it is part of the time.
    const auto start = std::chrono::steady_clock::now();
    const std::unique_ptr<ZQUnzip32> zip = CreateUnzip32(plat::FromHost(ZQY_ARCHIVER_DIR));
    const std::string file = plat::FromHost(std::getenv(kZipVariable));
    ArchiveHandle archive = zip->OpenArchive(nullptr, file, 0x00800202);
    if (archive == nullptr)
        return 0;
    std::vector<Member> members;
    ArchiveMemberInfo info {};
    // FindFirst and FindNext answer 0 while there is a member; the member's attribute and times
    // are read right after it is found.
    for (int answer = zip->FindFirst(archive, "*", &info); answer == 0; answer = zip->FindNext(archive, &info)) {
        Member& member = members.emplace_back(Member{info.fileName, info.originalSize, zip->GetAttribute(archive), {}});
        zip->GetCreateTime(archive, &member.times[0]);
        zip->GetAccessTime(archive, &member.times[1]);
        zip->GetWriteTime(archive, &member.times[2]);
    }
    zip->CloseArchive(archive);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A listing that stops short of every member answers 0, which Add drops.
    return members.size() == kZipMembers ? seconds : 0;
}

void BM_Gzip6(benchmark::State& state)
{
    for (auto _ : state)
        Shell("gzip -6 -c '" + g_root + "/corpus/corpus.bin' > '" + g_root + "/corpus.gz'", state);
}

void BM_Lh5(benchmark::State& state)
{
    // The library's command entry, called with a command line and an output buffer as a caller of
    // the library gives them.
    const auto command = Entries(g_unlha).command;
    const std::string archive = plat::FromHost(g_root + "/corpus.lzh");
    const std::string line = "a -a1d1x1 -n -gm1 -jm2 \"" + archive + "\" " + plat::FromHost(g_root + "/corpus") + "\\ corpus.bin";
    std::string output(0x10000, '\0');
    for (auto _ : state) {
        state.PauseTiming();
        // Removed outside the timed part, so each repetition writes a new archive rather than
        // adding to the last one.
        std::filesystem::remove(g_root + "/corpus.lzh");
        state.ResumeTiming();
        if (command(nullptr, line.c_str(), output.data(), static_cast<std::uint32_t>(output.size())) != 0)
            state.SkipWithError(output.c_str());
    }
}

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
    // A ratio below 1 means the -lh5- archive is the smaller of the two.
    std::printf("-lh5- vs gzip -6: size ratio %.3f (%llu vs %llu bytes of %zu)\n", static_cast<double>(lzh) / static_cast<double>(gz),
                static_cast<unsigned long long>(lzh), static_cast<unsigned long long>(gz), kCorpusSize);
}

}  // namespace

int main(int argc, char** argv)
{
    // The fresh listing process prints only its seconds and returns before Google Benchmark or any
    // data are set up.
    if (IsFreshProcess(argc, argv, kListZip)) {
        std::printf("%.6f\n", ListZipAsAFolder());
        return 0;
    }
    InitializeInterleaved(argc, argv);
    std::setlocale(LC_ALL, "C.UTF-8");
    // The data folder is removed when main returns, and also at exit.
    const ZQBenchFolder root("/tmp", "archivers");
    g_root = root.Path();
    MakeZip();
    ::setenv(kZipVariable, (g_root + "/many.zip").c_str(), 1);
    MakeCorpus();
    g_unlha = Load("UNLHA32.so");
    ZQRatioReporter reporter;
    // The fresh-process listings and bsdtar runs take turns outside Google Benchmark, reaching the
    // reporter through Add before the registered benchmarks run.
    for (int run = 0; run < kListingRuns; ++run) {
        reporter.Add("zip folder", RunFreshProcess(kListZip));
        reporter.Add("bsdtar", SecondsToRun({"bsdtar", "-tf", g_root + "/many.zip"}));
    }
    RunInterleaved(reporter);
    reporter.PrintRatio("listing 20,000 ZIP members as an archive folder does vs bsdtar -tf", "zip folder", "bsdtar",
                        "at most 1.00");
    // Compression time is compared with no aim, and the sizes are printed on a line of their own.
    reporter.PrintRatio("-lh5- of a 50 MB corpus vs gzip -6", "BM_Lh5", "BM_Gzip6");
    PrintSizeRatio();
    benchmark::Shutdown();
    plat::FreeLibrary(g_unlha);
    return 0;
}
