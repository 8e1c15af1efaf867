// Copying a tree of 10,000 small files in 100 folders into another folder
// with the copy command's body, against `cp -a` of the same tree; the same
// with four 50 MB files marked beside it; copying a 2 GB sparse file (8 MB
// of data) the same way, against `cp -a`, which keeps its holes; and
// deleting such a tree copy with DeleteTree, against `rm -rf`. All run in
// a command slot, as a user's command does. Prints the four ratios for
// each folder measured.
//
// The folders are the arguments (or ZQY_BENCH_DIRS, separated by ':');
// without either, /tmp (a disk) and /dev/shm (a tmpfs). Google Benchmark's
// own flags may come first.

#include "bench/ZQBenchFolder.h"
#include "bench/ZQRatioReporter.h"
#include "filelist/ZQNTFS_Files.h"
#include "operations/ZQCommandThread.h"
#include "operations/ZQDeleteTree.h"
#include "operations/ZQOperationBodies.h"
#include "platform/VolumeApi.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 100;
constexpr int kBigFiles = 4;
constexpr std::size_t kBigFile = std::size_t{50} << 20;
constexpr long kTmpfsMagic = 0x01021994;
constexpr off_t kSparseFile = off_t{2} << 30;
constexpr std::size_t kSparseData = std::size_t{4} << 20;

// One folder the benchmarks run in, under a drive letter of its own.
struct Place {
    std::string label;  // "disk" or "tmpfs", and the folder
    std::string root;   // host path of the private folder made there
    char letter;
};

// The private folders, removed however the run ends.
std::vector<std::unique_ptr<ZQBenchFolder>> g_folders;

void WriteFile(const std::string& path, std::size_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        BenchFail(path);
    std::vector<char> block(std::size_t{1} << 20, 'z');
    for (std::size_t done = 0; done < size;) {
        const std::size_t step = std::min(block.size(), size - done);
        if (::write(fd, block.data(), step) != static_cast<ssize_t>(step))
            BenchFail(path);
        done += step;
    }
    ::close(fd);
}

// A file of `kSparseFile` bytes whose data are two stretches, at the start
// and in the middle; the rest is holes.
void WriteSparseFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        BenchFail(path);
    const std::vector<char> block(kSparseData, 's');
    for (const off_t at : {off_t{0}, kSparseFile / 2}) {
        if (::pwrite(fd, block.data(), block.size(), at) != static_cast<ssize_t>(block.size()))
            BenchFail(path);
    }
    if (::ftruncate(fd, kSparseFile) != 0)
        BenchFail(path);
    ::close(fd);
}

// The bytes a file takes on its volume.
off_t Allocated(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_blocks * 512 : -1;
}

std::string KindOf(const std::string& folder)
{
    struct statfs info {};
    if (::statfs(folder.c_str(), &info) != 0)
        BenchFail(folder);
    return info.f_type == kTmpfsMagic ? "tmpfs" : "disk";
}

// root/src/tree: 100 folders of 100 files of 1 to 4 KB; root/src/big: four
// files of 50 MB; root/src/sparse.bin.
Place MakeSource(const std::string& folder, char letter)
{
    g_folders.push_back(std::make_unique<ZQBenchFolder>(folder, "copy"));
    Place place{KindOf(folder) + " " + folder, g_folders.back()->Path(), letter};
    const std::string tree = place.root + "/src/tree";
    std::filesystem::create_directories(tree);
    std::filesystem::create_directories(place.root + "/src/big");
    std::filesystem::create_directories(place.root + "/dst");
    for (int sub = 0; sub < kFolders; ++sub) {
        const std::string dir = tree + "/folder-" + std::to_string(sub);
        std::filesystem::create_directory(dir);
        for (int file = 0; file < kFilesPerFolder; ++file)
            WriteFile(dir + "/file-" + std::to_string(file) + ".txt", 1024 + static_cast<std::size_t>(file % 4) * 1024);
    }
    for (int big = 0; big < kBigFiles; ++big)
        WriteFile(place.root + "/src/big/big-" + std::to_string(big) + ".bin", kBigFile);
    WriteSparseFile(place.root + "/src/sparse.bin");
    return place;
}

std::string Drive(const Place& place, const std::string& rest)
{
    return std::string(1, place.letter) + ":\\" + rest;
}

void Shell(const std::string& command, benchmark::State& state)
{
    if (std::system(command.c_str()) != 0)
        state.SkipWithError(("failed: " + command).c_str());
}

void RemoveCopy(const Place& place, benchmark::State& state)
{
    Shell("rm -rf '" + place.root + "/dst/tree' '" + place.root + "/dst/big' '" + place.root + "/dst/sparse.bin'",
          state);
}

// Untimed: the copy to delete, written back to the disk first, as a tree a
// user deletes has long been: deleting a tree still in the page cache only
// undoes what the write-back never did.
void PrepareCopy(const Place& place, benchmark::State& state)
{
    Shell("cp -a '" + place.root + "/src/tree' '" + place.root + "/dst/tree'", state);
    ::sync();
}

// Untimed: the last copy gone and written back before the next one starts.
void ClearDestination(const Place& place, benchmark::State& state)
{
    RemoveCopy(place, state);
    ::sync();
}

// A command slot holding a snapshot of `folder` with `marked` marked.
std::shared_ptr<ZQCommandThread> SlotFor(const std::string& folder, const std::vector<std::string>& marked)
{
    auto list = std::make_unique<ZQNTFS_Files>();
    list->Read(folder);
    for (const std::string& name : marked)
        list->MarkItem(*list->FindItem(name));
    auto slot = std::make_shared<ZQCommandThread>();
    slot->SetSource(std::move(list));
    return slot;
}

// The baseline: `cp -a` of the source's `names` into the destination.
void CpAOf(benchmark::State& state, const Place& place, const std::vector<std::string>& names)
{
    std::string command = "cp -a";
    for (const std::string& name : names)
        command += " '" + place.root + "/src/" + name + "'";
    command += " '" + place.root + "/dst/'";
    for (auto _ : state) {
        Shell(command, state);
        state.PauseTiming();
        ClearDestination(place, state);
        state.ResumeTiming();
    }
}

// The copy command's body on the source's `names`, marked.
void CopyMarkedOf(benchmark::State& state, const Place& place, const std::vector<std::string>& names)
{
    ZQOperationBodies bodies;
    for (auto _ : state) {
        const std::shared_ptr<ZQCommandThread> slot = SlotFor(Drive(place, "src"), names);
        if (bodies.CopyMarked(*slot->GetSource(), Drive(place, "dst")) != 4)
            state.SkipWithError("the copy failed");
        state.PauseTiming();
        ClearDestination(place, state);
        state.ResumeTiming();
    }
}

const std::vector<std::string> kSmall = {"tree"};
const std::vector<std::string> kSmallAndBig = {"tree", "big"};

void CpASmall(benchmark::State& state, const Place& place)
{
    CpAOf(state, place, kSmall);
}

void CopySmall(benchmark::State& state, const Place& place)
{
    CopyMarkedOf(state, place, kSmall);
}

void CpA(benchmark::State& state, const Place& place)
{
    CpAOf(state, place, kSmallAndBig);
}

void CopyMarked(benchmark::State& state, const Place& place)
{
    CopyMarkedOf(state, place, kSmallAndBig);
}

void CpASparse(benchmark::State& state, const Place& place)
{
    CpAOf(state, place, {"sparse.bin"});
}

// A copy that wrote the holes out as data is no fair row: it fails.
void CopySparse(benchmark::State& state, const Place& place)
{
    ZQOperationBodies bodies;
    for (auto _ : state) {
        const std::shared_ptr<ZQCommandThread> slot = SlotFor(Drive(place, "src"), {"sparse.bin"});
        if (bodies.CopyMarked(*slot->GetSource(), Drive(place, "dst")) != 4)
            state.SkipWithError("the copy failed");
        state.PauseTiming();
        if (Allocated(place.root + "/dst/sparse.bin") > Allocated(place.root + "/src/sparse.bin") + (off_t{1} << 20))
            state.SkipWithError("the copy lost the holes");
        ClearDestination(place, state);
        state.ResumeTiming();
    }
}

void RmRf(benchmark::State& state, const Place& place)
{
    for (auto _ : state) {
        state.PauseTiming();
        PrepareCopy(place, state);
        state.ResumeTiming();
        RemoveCopy(place, state);
    }
}

void DeleteTreeInSlot(benchmark::State& state, const Place& place)
{
    for (auto _ : state) {
        state.PauseTiming();
        PrepareCopy(place, state);
        const std::shared_ptr<ZQCommandThread> slot = SlotFor(Drive(place, "dst"), {});
        state.ResumeTiming();
        if (DeleteTree(Drive(place, "dst\\tree"), slot->GetSource()) != 4)
            state.SkipWithError("the deletion failed");
    }
}

std::vector<std::string> Folders(int argc, char** argv)
{
    std::vector<std::string> folders;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-')
            folders.emplace_back(argv[i]);
    }
    if (folders.empty() && std::getenv("ZQY_BENCH_DIRS")) {
        const std::string dirs = std::getenv("ZQY_BENCH_DIRS");
        for (std::size_t start = 0; start <= dirs.size();) {
            const std::size_t end = std::min(dirs.find(':', start), dirs.size());
            if (end > start)
                folders.push_back(dirs.substr(start, end - start));
            start = end + 1;
        }
    }
    if (folders.empty())
        folders = {"/tmp", "/dev/shm"};
    return folders;
}

// Each run copies 200 MB and 10,000 files: a few repetitions, compared by
// their medians, which a single disturbed run on a shared machine cannot move.
void Register(const std::string& name, void (*bench)(benchmark::State&, const Place&), const Place& place)
{
    benchmark::RegisterBenchmark(name.c_str(), bench, place)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(7);
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<char*> flags;
    for (int i = 0; i < argc; ++i) {
        if (i == 0 || argv[i][0] == '-')
            flags.push_back(argv[i]);
    }
    InitializeInterleaved(static_cast<int>(flags.size()), flags.data());
    std::vector<Place> places;
    std::string drives;
    char letter = 'B';
    for (const std::string& folder : Folders(argc, argv)) {
        places.push_back(MakeSource(folder, letter));
        drives += std::string(drives.empty() ? "" : ";") + letter + "=" + places.back().root;
        letter = letter == 'B' ? 'D' : static_cast<char>(letter + 1);
    }
    ::sync();
    ::setenv("ZQY_DRIVES", drives.c_str(), 1);
    plat::ReloadDriveTable();
    for (const Place& place : places) {
        Register("BM_CpASmall/" + place.label, CpASmall, place);
        Register("BM_CopySmall/" + place.label, CopySmall, place);
        Register("BM_CpA/" + place.label, CpA, place);
        Register("BM_CopyMarked/" + place.label, CopyMarked, place);
        Register("BM_CpASparse/" + place.label, CpASparse, place);
        Register("BM_CopySparse/" + place.label, CopySparse, place);
        Register("BM_RmRf/" + place.label, RmRf, place);
        Register("BM_DeleteTree/" + place.label, DeleteTreeInSlot, place);
    }
    ZQRatioReporter reporter;
    RunInterleaved(reporter);
    for (const Place& place : places) {
        reporter.PrintRatio("copy of 10,000 small files in 100 folders vs cp -a (" + place.label + ")",
                            "BM_CopySmall/" + place.label, "BM_CpASmall/" + place.label, "at most 1.00");
        reporter.PrintRatio("copy of those and 4 x 50 MB vs cp -a (" + place.label + ")",
                            "BM_CopyMarked/" + place.label, "BM_CpA/" + place.label, "at most 1.00");
        reporter.PrintRatio("copy of a 2 GB sparse file (8 MB of data) vs cp -a (" + place.label + ")",
                            "BM_CopySparse/" + place.label, "BM_CpASparse/" + place.label, "at most 1.00");
        reporter.PrintRatio("deletion of that tree, written back first, vs rm -rf (" + place.label + ")",
                            "BM_DeleteTree/" + place.label, "BM_RmRf/" + place.label, "at most 1.00");
    }
    benchmark::Shutdown();
    g_folders.clear();
    return 0;
}
