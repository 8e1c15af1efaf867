#pragma once
// The baseline of the listing benchmarks: what a plain program does to
// learn the type, size and three times of every entry of a folder, keeping
// them all: readdir for the names, then statx on each name, on as many
// threads as FindFirstFile reads a large folder on.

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
