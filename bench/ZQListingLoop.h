#pragma once
// The baseline of the listing benchmarks: what a plain program does to
// learn the type, size and three times of every entry of a folder, keeping
// them all: readdir for the names, then statx on each name, on as many
// threads as FindFirstFile reads a large folder on.

#include "bench/ZQBenchFolder.h"

#include <cstddef>
#include <cstdint>
#include <string>

/// FindFirstFile reads the entries of a large folder on four threads.
constexpr unsigned kListingThreads = 4;

/// What each side of a listing benchmark keeps of every entry it lists, in
/// the same shape on both sides, so that keeping it costs both the same.
struct ZQListedEntry {
    std::string name;
    std::uint32_t kind = 0;  // the mode, or the attributes
    std::uint64_t size = 0;
    std::int64_t times[3] = {};
};

/// Lists the host folder `folder`; answers how many entries it read.
std::size_t ReaddirStatx(const std::string& folder);

/// Fills `folder` with `count` small files "file-<n>.dat" and writes them
/// back, so that the measurements read a settled folder.
void MakeFiles(const std::string& folder, int count);

/// Resident memory of this process in bytes.
std::size_t ResidentBytes();

/// Where the listings of a benchmark keep what they learnt of a folder's
/// attribute stores (the program keeps it in the user's cache folder): a
/// folder of the benchmark's own, removed with it.
class ZQListingCache {
public:
    ZQListingCache();

    /// Waits until the entries just made are older than what a listing
    /// must look at again, as in a folder that has been there a while,
    /// then lists the folder once in a process of its own, started with
    /// `flag`, as the program did when it last showed it.
    void ListedBefore(const std::string& flag);
    /// Points the next listings at an empty cache of their own, so that
    /// they find nothing kept, as on the folder's very first listing.
    void NothingKept();
    /// Points them back at what was kept.
    void Kept();

private:
    ZQBenchFolder m_folder;
    int m_empties = 0;
};
