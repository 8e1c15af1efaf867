// Extracting hard links through TAR32 against `bsdtar -xf`: a TAR of one
// file and N hard links to it, for N of 10,000, 20,000 and 40,000, each
// extracted into an empty folder. Prints the ratio for each N, and how the
// time grows from the least N to the most (4.00 is in proportion to N):
// the aim is that growth, since each link comes out as a file of its own
// where bsdtar makes a link.

#include "bench/ZQBenchFolder.h"
#include "bench/ZQRatioReporter.h"
#include "archivers/ArchiverApi.h"
#include "platform/ModuleApi.h"
#include "platform/VolumeApi.h"

#include <archive.h>
#include <archive_entry.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>

namespace {

constexpr int kLinkCounts[] = {10000, 20000, 40000};
constexpr int kRuns = 3;

// A GNU TAR at `path` of "data.txt" and `links` hard links to it.
void MakeTar(const std::string& path, int links)
{
    struct archive* writer = archive_write_new();
    archive_write_set_format_gnutar(writer);
    if (archive_write_open_filename(writer, path.c_str()) != ARCHIVE_OK)
        BenchFail("cannot write " + path);
    const std::string data = "the one file all the links name\n";
    struct archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, "data.txt");
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, static_cast<la_int64_t>(data.size()));
    archive_write_header(writer, entry);
    archive_write_data(writer, data.data(), data.size());
    for (int i = 0; i < links; ++i) {
        archive_entry_clear(entry);
        archive_entry_set_pathname(entry, ("link-" + std::to_string(i) + ".txt").c_str());
        archive_entry_set_hardlink(entry, "data.txt");
        archive_entry_set_perm(entry, 0644);
        archive_write_header(writer, entry);
    }
    archive_entry_free(entry);
    archive_write_close(writer);
    archive_write_free(writer);
}

// Seconds TAR32 takes to extract `archive` into the empty folder `folder` (host paths).
double ExtractWithTar32(const ArchiverEntries& tar, const std::string& archive, const std::string& folder)
{
    std::filesystem::create_directories(folder);
    const std::string line = "-xvf \"" + plat::FromHost(archive) + "\" -o \"" + plat::FromHost(folder) + "\\\"";
    std::string output(0x10000, '\0');
    const auto start = std::chrono::steady_clock::now();
    const int result = tar.command(nullptr, line.c_str(), output.data(), static_cast<std::uint32_t>(output.size()));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (result != 0)
        BenchFail("TAR32 failed: " + output.substr(0, 400));
    return seconds;
}

double ExtractWithBsdtar(const std::string& archive, const std::string& folder)
{
    std::filesystem::create_directories(folder);
    return SecondsToRun({"bsdtar", "-xf", archive, "-C", folder});
}

}  // namespace

int main()
{
    std::setlocale(LC_ALL, "C.UTF-8");
    const ZQBenchFolder root("/tmp", "hardlinks");
    const plat::HMODULE module = plat::LoadLibrary(plat::FromHost(std::string(ZQY_ARCHIVER_DIR) + "/TAR32.so"));
    const auto getEntries =
        module == nullptr ? nullptr : reinterpret_cast<ArchiverGetEntriesProc>(plat::GetProcAddress(module, kArchiverGetEntries));
    if (getEntries == nullptr)
        BenchFail("cannot load TAR32");
    const ArchiverEntries& tar = *getEntries();
    ZQRatioReporter reporter;
    for (const int links : kLinkCounts) {
        const std::string archive = root.Path() + "/links-" + std::to_string(links) + ".tar";
        MakeTar(archive, links);
        const std::string ours = "TAR32/" + std::to_string(links);
        const std::string theirs = "bsdtar/" + std::to_string(links);
        for (int run = 0; run < kRuns; ++run) {
            const std::string folder = root.Path() + "/out";
            reporter.Add(ours, ExtractWithTar32(tar, archive, folder));
            std::filesystem::remove_all(folder);
            reporter.Add(theirs, ExtractWithBsdtar(archive, folder));
            std::filesystem::remove_all(folder);
        }
        // bsdtar makes links; each link comes out here as a file of its own.
        reporter.PrintRatio("extracting a file and " + std::to_string(links) + " hard links to it vs bsdtar -xf", ours,
                            theirs);
    }
    const double least = reporter.Median("TAR32/" + std::to_string(kLinkCounts[0]));
    const double most = reporter.Median("TAR32/" + std::to_string(kLinkCounts[std::size(kLinkCounts) - 1]));
    if (least > 0)
        std::printf("TAR32 time for %d links over %d: %.2f (in proportion to the links: %.2f)\n",
                    kLinkCounts[std::size(kLinkCounts) - 1], kLinkCounts[0], most / least,
                    static_cast<double>(kLinkCounts[std::size(kLinkCounts) - 1]) / kLinkCounts[0]);
    plat::FreeLibrary(module);
    return 0;
}
