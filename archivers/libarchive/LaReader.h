#pragma once
// Reading archives through libarchive: ZIP (self-extracting ones too), the
// TAR family with its compressions, RPM and DEB, single compressed files,
// and RAR 4 and 5. The caller holds a Utf8Locale while it reads, so that
// libarchive keeps non-ASCII names.

#include "archivers/core/Extractor.h"
#include "archivers/core/Member.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct archive;
struct archive_entry;

namespace zqarc {

enum class LaKind {
    kZip,  ///< ZIP, JAR and the like
    kTar,  ///< tar, cpio (RPM), ar (DEB), and one file compressed on its own
    kRar,
};

class LaReader {
public:
    /// Opens `path` (program grammar) for the formats of `kind`.
    LaReader(const std::string& path, LaKind kind);
    ~LaReader();
    LaReader(const LaReader&) = delete;
    LaReader& operator=(const LaReader&) = delete;

    bool IsOpen() const { return m_open; }
    /// 1 with the next member, 0 at the end, -1 when the archive is damaged
    /// or not of this kind.
    int Next(Member* member);
    /// The data of the member Next gave last.
    int ReadData(DataSink& sink);
    /// The reason of the last failure, as libarchive words it.
    std::string ErrorText() const;

private:
    bool IsBareStream() const;

    struct archive* m_archive = nullptr;
    struct archive_entry* m_entry = nullptr;
    std::string m_path;
    bool m_open = false;
    bool m_encrypted = false;
};

/// Finds, member by member in the order stored, the member that holds the
/// data of each hard link: the last member of the link's target name
/// stored before it, followed through links to links.
class HardLinkTargets {
public:
    /// Notes the member at `index`; for a hard link, answers the index of
    /// the member holding its data, none when no file of its target's name
    /// was stored before it.
    std::optional<std::size_t> Note(std::size_t index, const Member& member);

private:
    /// The name of each file (or link) noted => the member holding its data.
    std::map<std::string, std::size_t> m_dataOf;
};

/// Whether `path` is an archive of `kind`.
bool CheckWithLibarchive(const std::string& path, LaKind kind);
/// Every member of `path`, a hard link with the size of the file it is
/// another name of; 0, or an error with the members before it.
int ListWithLibarchive(const std::string& path, LaKind kind, std::vector<Member>* members);

}  // namespace zqarc
