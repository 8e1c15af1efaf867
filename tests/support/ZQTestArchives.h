#pragma once
// Archives for the archive tests, made and read on the spot with
// libarchive: ZIP and TAR files written with member names as given, so
// that a test can make hostile ones. (The filelist tests make LZH archives
// with our own LZH library: ZQRealArchivers.)

#include <archive.h>
#include <archive_entry.h>

#include <ctime>
#include <string>
#include <vector>

struct ZQTestMember {
    std::string name;
    std::string contents;
    /// A folder member (its name ends in "/").
    bool directory = false;
    bool operator==(const ZQTestMember&) const = default;
};

/// Writes `members` into the host file `path` as a ZIP ("zip") or a POSIX
/// TAR ("paxr"), each dated `time` (seconds since 1970).
inline bool MakeTestArchive(const std::string& path, const std::string& format,
                            const std::vector<ZQTestMember>& members, std::time_t time = 1700000000)
{
    archive* writer = archive_write_new();
    bool made = archive_write_set_format_by_name(writer, format.c_str()) == ARCHIVE_OK &&
                archive_write_open_filename(writer, path.c_str()) == ARCHIVE_OK;
    for (const ZQTestMember& member : members) {
        if (!made)
            break;
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, member.name.c_str());
        archive_entry_set_filetype(entry, member.directory ? AE_IFDIR : AE_IFREG);
        archive_entry_set_perm(entry, member.directory ? 0755 : 0644);
        archive_entry_set_size(entry, static_cast<la_int64_t>(member.contents.size()));
        archive_entry_set_mtime(entry, time, 0);
        made = archive_write_header(writer, entry) == ARCHIVE_OK &&
               archive_write_data(writer, member.contents.data(), member.contents.size()) ==
                   static_cast<la_ssize_t>(member.contents.size());
        archive_entry_free(entry);
    }
    made = archive_write_close(writer) == ARCHIVE_OK && made;
    archive_write_free(writer);
    return made;
}

/// The members of the ZIP or TAR host file `path` with their contents.
inline std::vector<ZQTestMember> ReadTestArchive(const std::string& path)
{
    std::vector<ZQTestMember> members;
    archive* reader = archive_read_new();
    archive_read_support_format_all(reader);
    archive_read_support_filter_all(reader);
    if (archive_read_open_filename(reader, path.c_str(), 65536) == ARCHIVE_OK) {
        archive_entry* entry = nullptr;
        while (archive_read_next_header(reader, &entry) == ARCHIVE_OK) {
            ZQTestMember member{archive_entry_pathname(entry), {}, archive_entry_filetype(entry) == AE_IFDIR};
            char buffer[4096];
            for (la_ssize_t got; (got = archive_read_data(reader, buffer, sizeof buffer)) > 0;)
                member.contents.append(buffer, static_cast<std::size_t>(got));
            members.push_back(member);
        }
    }
    archive_read_free(reader);
    return members;
}

