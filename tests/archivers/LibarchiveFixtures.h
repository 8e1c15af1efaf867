#pragma once
// Archives for the tests, written by libarchive (and GNU tar) as other
// programs would write them, and read back by libarchive to check what our
// libraries wrote.

#include "platform/ProcessRun.h"

#include <archive.h>
#include <archive_entry.h>
#include <clocale>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace zqarctest {

// libarchive converts names through the thread's locale.
class Utf8Thread {
public:
    Utf8Thread() : m_utf8(newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr)), m_old(uselocale(m_utf8)) {}
    ~Utf8Thread()
    {
        uselocale(m_old);
        freelocale(m_utf8);
    }
    Utf8Thread(const Utf8Thread&) = delete;
    Utf8Thread& operator=(const Utf8Thread&) = delete;

private:
    locale_t m_utf8;
    locale_t m_old;
};

struct TestEntry {
    TestEntry(std::string name_, std::string data_ = {}, unsigned type_ = AE_IFREG, std::string link_ = {},
              std::time_t mtime_ = 1500000000, unsigned mode_ = 0644)
        : name(std::move(name_)), data(std::move(data_)), type(type_), link(std::move(link_)), mtime(mtime_), mode(mode_)
    {
    }

    std::string name;
    std::string data;
    unsigned type = AE_IFREG;
    std::string link;  ///< symbolic link target, or hard link name with type 0
    std::time_t mtime = 1500000000;
    unsigned mode = 0644;
};

inline void WriteWithLibarchive(const std::string& host, const std::function<void(struct archive*)>& setup,
                                const std::vector<TestEntry>& entries)
{
    Utf8Thread utf8;
    struct archive* writer = archive_write_new();
    setup(writer);
    ASSERT_EQ(archive_write_open_filename(writer, host.c_str()), ARCHIVE_OK) << archive_error_string(writer);
    for (const TestEntry& item : entries) {
        struct archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, item.name.c_str());
        if (item.type == 0) {
            archive_entry_set_hardlink(entry, item.link.c_str());
        } else {
            archive_entry_set_filetype(entry, item.type);
            if (item.type == AE_IFLNK)
                archive_entry_set_symlink(entry, item.link.c_str());
        }
        archive_entry_set_perm(entry, item.mode);
        archive_entry_set_mtime(entry, item.mtime, 0);
        archive_entry_set_size(entry, item.type == AE_IFREG ? static_cast<la_int64_t>(item.data.size()) : 0);
        EXPECT_EQ(archive_write_header(writer, entry), ARCHIVE_OK) << item.name << ": " << archive_error_string(writer);
        if (item.type == AE_IFREG && !item.data.empty())
            archive_write_data(writer, item.data.data(), item.data.size());
        archive_entry_free(entry);
    }
    EXPECT_EQ(archive_write_close(writer), ARCHIVE_OK);
    archive_write_free(writer);
}

struct ReadBack {
    std::map<std::string, std::string> members;  ///< path => contents
    int format = 0;
    int filter = 0;
};

/// Calls `visit` with each entry of the archive `host` (any format
/// libarchive reads), its data ready to be read.
inline void ForEachEntry(const std::string& host, const std::function<void(struct archive*, struct archive_entry*)>& visit)
{
    Utf8Thread utf8;
    struct archive* reader = archive_read_new();
    archive_read_support_format_all(reader);
    archive_read_support_filter_all(reader);
    if (archive_read_open_filename(reader, host.c_str(), 10240) == ARCHIVE_OK) {
        struct archive_entry* entry = nullptr;
        while (archive_read_next_header(reader, &entry) == ARCHIVE_OK)
            visit(reader, entry);
    }
    archive_read_free(reader);
}

inline ReadBack ReadWithLibarchive(const std::string& host)
{
    ReadBack result;
    ForEachEntry(host, [&](struct archive* reader, struct archive_entry* entry) {
        std::string contents;
        char buffer[4096];
        for (la_ssize_t got; (got = archive_read_data(reader, buffer, sizeof buffer)) > 0;)
            contents.append(buffer, static_cast<std::size_t>(got));
        result.members[archive_entry_pathname(entry)] = contents;
        result.format = archive_format(reader);
        result.filter = archive_filter_code(reader, 0);
    });
    return result;
}

/// The symbolic links of the archive `host` (any format libarchive reads),
/// by name, with their target texts.
inline std::map<std::string, std::string> LinksIn(const std::string& host)
{
    std::map<std::string, std::string> links;
    ForEachEntry(host, [&](struct archive*, struct archive_entry* entry) {
        if (archive_entry_filetype(entry) == AE_IFLNK)
            links[archive_entry_pathname(entry)] = archive_entry_symlink(entry);
    });
    return links;
}

/// The members of the archive `host` (any format libarchive reads) with
/// their contents, by name without a folder's trailing '/'.
inline std::map<std::string, std::string> MembersByName(const std::string& host)
{
    std::map<std::string, std::string> members;
    for (const auto& [stored, contents] : ReadWithLibarchive(host).members) {
        const bool folder = !stored.empty() && stored.back() == '/';
        members[folder ? stored.substr(0, stored.size() - 1) : stored] = contents;
    }
    return members;
}

/// A pax TAR at `host` holding "big.bin" of `bigSize` bytes, sparse (only
/// its last four bytes, "tail", are data, so the archive stays small),
/// then "small.txt" holding "small".
inline void WriteTarWithABigMember(const std::string& host, la_int64_t bigSize)
{
    struct archive* w = archive_write_new();
    archive_write_set_format_pax_restricted(w);
    ASSERT_EQ(archive_write_open_filename(w, host.c_str()), ARCHIVE_OK);
    const auto add = [w](const char* name, la_int64_t size, const std::string& data, bool sparse) {
        struct archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name);
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_mtime(entry, 1500000000, 0);
        archive_entry_set_size(entry, size);
        if (sparse)
            archive_entry_sparse_add_entry(entry, size - static_cast<la_int64_t>(data.size()), static_cast<la_int64_t>(data.size()));
        EXPECT_EQ(archive_write_header(w, entry), ARCHIVE_OK) << archive_error_string(w);
        EXPECT_EQ(archive_write_data(w, data.data(), data.size()), static_cast<la_ssize_t>(data.size()));
        archive_entry_free(entry);
    };
    add("big.bin", bigSize, "tail", true);
    add("small.txt", 5, "small", false);
    ASSERT_EQ(archive_write_close(w), ARCHIVE_OK);
    archive_write_free(w);
}

/// Runs GNU tar with `arguments`, which must succeed.
inline void RunGnuTar(const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv = {"tar"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::string output;
    plat::DWORD exit = 1;
    ASSERT_TRUE(plat::RunProcess(argv, 4096, &output, &exit));
    ASSERT_EQ(exit, 0u) << output;
}

/// A TAR at `archive` as `tar cf x.tar .` makes it of the folder `folder`
/// (host paths) holding a.txt ("a") and sub/b.txt ("b"): its members are
/// "./", "./a.txt", "./sub/" and "./sub/b.txt".
inline void WriteTarOfTheCurrentFolder(const std::string& folder, const std::string& archive)
{
    std::filesystem::create_directories(folder + "/sub");
    std::ofstream(folder + "/a.txt", std::ios::binary) << "a";
    std::ofstream(folder + "/sub/b.txt", std::ios::binary) << "b";
    RunGnuTar({"-C", folder, "-cf", archive, "."});
}

/// A TAR at `archive` made by GNU tar in its `format` ("gnu", "posix")
/// from the host folder `folder`, holding "sparse.bin" stored sparse: 3 MiB
/// with "MIDDLE" at 1 MiB and "END" at 2 MiB, holes all around (the end
/// too). Answers what the file holds.
inline std::string WriteSparseTarWithGnuTar(const std::string& folder, const std::string& archive,
                                            const std::string& format)
{
    constexpr std::size_t kMiB = 1 << 20;
    std::string contents(3 * kMiB, '\0');
    contents.replace(kMiB, 6, "MIDDLE");
    contents.replace(2 * kMiB, 3, "END");
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/sparse.bin";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.seekp(static_cast<std::streamoff>(kMiB));
        out << "MIDDLE";
        out.seekp(static_cast<std::streamoff>(2 * kMiB));
        out << "END";
    }
    std::filesystem::resize_file(file, contents.size());
    RunGnuTar({"-S", "--format=" + format, "-C", folder, "-cf", archive, "sparse.bin"});
    return contents;
}

/// A TAR at `archive` made by GNU tar of "a.txt" (holding "pair") and
/// "b.txt", a hard link to it, from the folder `folder` (host paths): as
/// GNU tar keeps them, b.txt is a link to a.txt without data of its own.
inline void WriteHardLinkPairWithGnuTar(const std::string& folder, const std::string& archive)
{
    const std::string a = folder + "/a.txt";
    const std::string b = folder + "/b.txt";
    std::FILE* file = std::fopen(a.c_str(), "wb");
    ASSERT_NE(file, nullptr) << a;
    std::fputs("pair", file);
    std::fclose(file);
    ASSERT_EQ(::link(a.c_str(), b.c_str()), 0) << b;
    RunGnuTar({"-C", folder, "-cf", archive, "a.txt", "b.txt"});
}

}  // namespace zqarctest
