#pragma once
// A copy into an archive asks about every file whose name a member of the
// archive has already, with the same question a copy onto files asks:
// newer only, overwrite, rename or skip. The answers decide what the add
// that follows takes: a file overwritten or newer goes in under its name
// as the plain add would put it, a file skipped stays out, and a file
// renamed goes in under its new name. Names are compared exactly: a
// member whose name differs only in case is another member.

#include "common/ZQFileTime.h"
#include "common/ZQPath.h"
#include "operations/ZQNameClash.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class ZQArchiver;

namespace zqoperations::detail {

class ZQLibraryCaller;

/// The names inside an archive: its members and the names a command is
/// about to give. As a place of names, a path is the archive's path joined
/// with a member's name ("T:\m.lzh\d1\a.txt").
class ZQArchiveMemberNames : public ZQNamePlace {
public:
    explicit ZQArchiveMemberNames(const ZQPath& archive) : m_archive(archive) {}

    const ZQPath& GetArchive() const { return m_archive; }
    /// Reads the members with `archiver`; false when the archive cannot be
    /// listed to its end.
    bool Read(ZQArchiver& archiver, std::uint32_t listMode);
    /// Whether a member that is a file has exactly the name `name` ("d1\a.txt").
    bool HasFile(const std::string& name) const;
    /// `name` is taken from now on (a file about to be added).
    void Take(const std::string& name);
    ZQPath PathOf(const std::string& name) const;
    /// The member name of a path of this place ("T:\m.lzh\d1\a.txt" => "d1\a.txt").
    std::string NameOf(const ZQPath& path) const;

    plat::DWORD AttributesOf(const ZQPath& path) const override;
    ZQFileTime WriteTimeOf(const ZQPath& path) const override;
    bool MakeUnique(const ZQPath& path, ZQPath& unique, const ZQCancelPoll& cancelled) const override;
    /// The member's three times and size, which no file on disk has.
    void Describe(const ZQPath& path, ZQSameFileQuestion& question) const override;

private:
    struct Facts {
        plat::DWORD attributes = 0;
        ZQFileTime creation;
        ZQFileTime access;
        ZQFileTime write;
        std::uint64_t size = 0;
    };

    void TakeFolders(const std::string& name);

    ZQPath m_archive;
    std::map<std::string, Facts> m_members;
    /// Every folder that holds a member.
    std::set<std::string> m_folders;
};

class ZQIntoArchive {
public:
    /// The targets of `caller`'s folder, to be added to `archive`.
    ZQIntoArchive(ZQLibraryCaller& caller, const ZQPath& archive);

    /// Lists the archive with `archiver` and asks about every file whose
    /// name is taken. kDone, kCancelled (nothing is to be added then) or
    /// kFailed (no free name was left for a file to be renamed; the rest is
    /// still to be added). An archive that does not exist yet, or cannot be
    /// listed, asks nothing: the add says what it finds.
    int Resolve(ZQArchiver& archiver, std::uint32_t listMode);
    /// Whether the answers leave the plain add as it is.
    bool IsPlain() const { return m_left.empty(); }
    /// What the add takes from the source folder: names relative to it, a
    /// whole folder ending in "\".
    std::vector<std::string> Names() const;
    /// The files that go in under a new name: (file, member name).
    const std::vector<std::pair<ZQPath, std::string>>& Renamed() const { return m_renamed; }

private:
    /// Notes `name` (a target, or an entry below one) and what lies below it.
    void Collect(const std::string& name, bool directory);
    /// kDone, kSkipped, kCancelled or kFailed for the file `name`, whose
    /// name a member has.
    int Ask(const std::string& name);
    /// `name` as the add names it: whole when nothing below it is left
    /// out, else each of its entries.
    void Emit(const std::string& name, bool directory, std::vector<std::string>& names) const;

    ZQLibraryCaller& m_caller;
    ZQPath m_source;
    ZQArchiveMemberNames m_names;
    ZQSameFileQuestion m_question;
    std::vector<std::pair<std::string, bool>> m_targets;
    std::vector<std::string> m_files;
    /// The entries of each folder collected, as (name, is a folder).
    std::map<std::string, std::vector<std::pair<std::string, bool>>> m_children;
    /// Files the plain add must not take: skipped, or renamed.
    std::set<std::string> m_left;
    std::vector<std::pair<ZQPath, std::string>> m_renamed;
};

}  // namespace zqoperations::detail
