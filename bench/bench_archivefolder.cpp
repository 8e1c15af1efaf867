// A pane's change into a ZIP archive of 20,000 members, shown as an archive
// folder, from the request until its first page is painted, against
// `bsdtar -tf` listing the same archive in the same run. And leaving it
// after every member was taken out (as a copy out of all of them leaves
// the extraction folder), until the folder left for is painted and the
// idle step that lets go of the archive's extraction folder has run,
// against leaving it with nothing taken out.

#include "archiverwrap/ZQArchiverAccess.h"
#include "archiverwrap/ZQArchiverFactory.h"
#include "archiverwrap/ZQUnzip32.h"
#include "bench/ZQBenchPane.h"
#include "bench/ZQRatioReporter.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFolderFactory.h"
#include "filelist/virtual/ZQExtractionFolder.h"
#include "options/ZQOptions.h"
#include "workers/ZQThreadList.h"
#include "platform/VolumeApi.h"

#include <QApplication>

#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kMembers = 20'000;

std::string g_home;

void Fail(const std::string& what)
{
    std::fprintf(stderr, "bench_archivefolder: %s\n", what.c_str());
    std::exit(1);
}

/// The archive: members spread over a few folders, as a source tree is.
void MakeArchive(const std::string& path)
{
    archive* writer = archive_write_new();
    if (archive_write_set_format_zip(writer) != ARCHIVE_OK || archive_write_open_filename(writer, path.c_str()) != ARCHIVE_OK)
        Fail("cannot write " + path);
    for (int i = 0; i < kMembers; ++i) {
        const std::string name = "src/module" + std::to_string(i % 50) + "/file" + std::to_string(i) + ".cpp";
        const std::string contents = "// " + name + "\n";
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.c_str());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, static_cast<la_int64_t>(contents.size()));
        archive_entry_set_mtime(entry, 1700000000 + i, 0);
        if (archive_write_header(writer, entry) != ARCHIVE_OK ||
            archive_write_data(writer, contents.data(), contents.size()) != static_cast<la_ssize_t>(contents.size()))
            Fail("cannot write a member");
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
}

/// A private home with drive B: holding the archive and a small folder to
/// change away to.
void MakeHome()
{
    g_home = std::filesystem::temp_directory_path() / ("zqy-bench-archivefolder-" + std::to_string(::getpid()));
    for (const char* folder : {"/.config", "/run", "/Documents", "/small"})
        std::filesystem::create_directories(g_home + folder);
    std::filesystem::permissions(g_home + "/run", std::filesystem::perms::owner_all);
    MakeArchive(g_home + "/big.zip");
    ::setenv("HOME", g_home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (g_home + "/.config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (g_home + "/run").c_str(), 1);
    ::setenv("ZQY_DRIVES", ("B=" + g_home).c_str(), 1);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    plat::ReloadDriveTable();
}

/// The ZIP library as the services object offers it.
class ZipAccess final : public ZQArchiverAccess {
public:
    ZipAccess() : m_zip(CreateUnzip32(plat::FromHost(ZQY_ARCHIVER_DIR))) {}
    bool IsUsable(Library library) override { return library == kUnzip32 && m_zip && m_zip->IsUsable(); }
    std::unique_ptr<ZQArchiver> Clone(Library library) override
    {
        return IsUsable(library) ? m_zip->Clone() : nullptr;
    }
    bool IsArchiveFile(Library library, const std::string& file) override
    {
        return IsUsable(library) && m_zip->IsArchiveFile(file);
    }

private:
    std::unique_ptr<ZQUnzip32> m_zip;
};

ZQBenchPane* g_pane = nullptr;

void BM_Bsdtar(benchmark::State& state)
{
    const std::string command = "bsdtar -tf '" + g_home + "/big.zip' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("bsdtar failed");
    }
}

void BM_ArchiveFolder(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const bool away = g_pane->ChangeTo("B:\\small");
        state.ResumeTiming();
        if (!away || !g_pane->ChangeTo("B:\\big.zip"))
            state.SkipWithError("the pane did not change");
    }
}

// Enters the archive (untimed), takes every member out when `extracted`,
// then leaves for the small folder and runs the idle step.
void LeaveArchive(benchmark::State& state, bool extracted)
{
    ZQFolderFactory* factory = ZQFolderFactory::GetInstance();
    for (auto _ : state) {
        state.PauseTiming();
        bool ready = g_pane->ChangeTo("B:\\big.zip");
        if (ready && extracted) {
            ZQFileOperator* archive = factory->GetCurrentList(0);
            archive->MarkAll(true);
            ready = archive->PrepareTargets();
            archive->MarkAll(false);
        }
        state.ResumeTiming();
        if (!ready || !g_pane->ChangeTo("B:\\small")) {
            state.SkipWithError("the pane did not change");
            break;
        }
        // The folder left is closed on a clean-up thread; once it is gone,
        // the idle step is the extraction folder's last holder.
        state.PauseTiming();
        ZQThreadList::Get()->WaitForAll();
        state.ResumeTiming();
        factory->PurgeArchiveFolders();
    }
}

void BM_LeaveArchive(benchmark::State& state)
{
    LeaveArchive(state, false);
}

void BM_LeaveExtractedArchive(benchmark::State& state)
{
    LeaveArchive(state, true);
}

BENCHMARK(BM_Bsdtar)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9);
BENCHMARK(BM_ArchiveFolder)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9);
BENCHMARK(BM_LeaveArchive)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9);
BENCHMARK(BM_LeaveExtractedArchive)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9);

}  // namespace

int main(int argc, char** argv)
{
    InitializeInterleaved(argc, argv);
    MakeHome();
    {
        QApplication application(argc, argv);
        ZQOptions::ConfigDir.Set(ZQPath("B:\\"));
        ZipAccess access;
        ZQArchiverAccess* previous = ArchiverAccessHook().Install(&access);
        // As the program has it.
        ZQExtractionFolder::DeleteInBackground(true);
        ZQBenchPane pane;
        g_pane = &pane;
        ZQRatioReporter reporter;
        RunInterleaved(reporter);
        reporter.PrintRatio("change into a ZIP of " + std::to_string(kMembers) +
                                " members until the first page is painted, vs bsdtar -tf",
                            "BM_ArchiveFolder", "BM_Bsdtar", "at most 1.50");
        reporter.PrintRatio("leave a ZIP of " + std::to_string(kMembers) +
                                " members all taken out until the folder left for is painted and the idle step"
                                " has run, vs leaving it with none taken out",
                            "BM_LeaveExtractedArchive", "BM_LeaveArchive", "at most 1.50");
        benchmark::Shutdown();
        g_pane = nullptr;
        ZQFolderFactory::Shutdown();
        ZQExtractionFolder::DeleteInBackground(false);
        ArchiverAccessHook().Install(previous);
    }
    std::error_code error;
    std::filesystem::remove_all(g_home, error);
    return 0;
}
