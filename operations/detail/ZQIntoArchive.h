#pragma once
// A copy into an archive asks about every file whose name a member of the
// archive has already, with the same question a copy onto files asks:
// newer only, overwrite, rename or skip. The answers decide what the add
// that follows takes: a file overwritten or newer goes in under its name
// as the plain add would put it, a file skipped stays out, and a file
// renamed goes in under its new name. Names are compared exactly: a
// member whose name differs only in case is another member.
//
// The files may come from several folders (a pasted list): each goes in
// under its name in its own folder, and one file whose name another of
// them takes first is asked about as well.

#include "common/ZQFileTime.h"
#include "common/ZQPath.h"
#include "operations/ZQNameClash.h"
#include "platform/PackTreeApi.h"
#include "platform/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class ZQArchiver;

namespace zqoperations::detail {

class ZQLibraryCaller;

/// What an LZH archive folder lists its members with.
inline constexpr std::uint32_t kLzhListMode = 0x08800202;

/// Holds `lock` while an archive is written, so that no other change of
/// it is written meanwhile; nothing without a lock.
std::unique_lock<std::mutex> HoldWhileWriting(std::mutex* lock);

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
    /// Whether a member that is a file has the name of a folder that
    /// `name` lies in ("d1\a.txt" when a file is named "d1").
    bool HasFileAbove(const std::string& name) const;
    /// Whether the member `name` is what `onDisk` is now: a file of its
    /// write time and size, or a link of its write time.
    bool HoldsAsItIs(const std::string& name, const plat::PackEntry& onDisk) const;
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
    /// The lengths of the names of the members that are files.
    std::set<std::size_t> m_fileLengths;
};

class ZQIntoArchive {
public:
    /// A file, link or folder on disk that goes in as the member `member`.
    struct Placed {
        /// The folder it was taken from, and its name there ("d1\a.txt").
        ZQPath folder;
        std::string name;
        std::string member;
        /// The add that was to take it went through.
        bool added = false;
        bool directory = false;

        ZQPath Path() const { return ZQPath(folder, name); }
        /// Its last level: its name in the folder holding it.
        std::string Leaf() const { return name.substr(name.find_last_of('\\') + 1); }
    };

    /// Files to be added to `archive` by the command of `caller`'s folder;
    /// with `move` the questions speak of a move.
    ZQIntoArchive(ZQLibraryCaller& caller, const ZQPath& archive, bool move = false);

    /// `name` in `folder` is to go in under that name: a file, or by its
    /// `attributes` a folder with everything below it. A link, whatever it
    /// leads to, goes in as the link itself and is never entered.
    void Take(const ZQPath& folder, const std::string& name, plat::DWORD attributes);
    /// Lists the archive with `archiver` and asks about every file whose
    /// name is taken. kDone, kCancelled (nothing is to be added then) or
    /// kFailed (no free name was left for a file to be renamed, or a file
    /// or folder was left out for a member of the other kind with its name;
    /// the rest is still to be added). An archive that does not exist yet, or cannot be
    /// listed, asks nothing: the add says what it finds.
    int Resolve(ZQArchiver& archiver, std::uint32_t listMode);
    /// Whether the answers leave the plain add as it is.
    bool IsPlain() const;
    /// The add the answers leave: `head` (the command, its switches and
    /// the archive, ending in a blank) with each folder and the names left
    /// from it, then with a staging folder for the files renamed; `lock`,
    /// when given, is held while the archive is written. `resolved` when
    /// every add went through, else the failed add's answer.
    int Add(ZQArchiver& archiver, const std::string& head, int resolved, std::mutex* lock);

    /// The files and links the answers send into the archive, under the
    /// names chosen; after Add, with whether their add went through.
    std::vector<Placed> Sent() const;
    /// The folders taken, with the folders inside them, each after those
    /// it holds.
    std::vector<Placed> Folders() const;
    /// Unless `placed` was added: whether the archive may have held it as
    /// it is on disk (`onDisk`; null for a folder) before the add, so that
    /// reading it back cannot show whether the failed add put it in.
    bool MayHaveHeldBefore(const Placed& placed, const plat::PackEntry* onDisk) const;
    /// The folder holding `placed` on disk, opened through its levels
    /// however deep it lies and kept by this object; INVALID_HANDLE_VALUE
    /// (last error set) when it cannot be opened.
    plat::HANDLE FolderOf(const Placed& placed);

private:
    /// What is taken from one folder on disk; names are relative to it.
    struct Group {
        ZQPath folder;
        std::vector<std::pair<std::string, bool>> targets;  // (name, is a folder)
        /// Its folders on disk, reached level by level.
        std::unique_ptr<plat::PackFolderChain> disk;
        /// The entries of each folder collected, as (name, is a folder).
        std::map<std::string, std::vector<std::pair<std::string, bool>>> children;
        /// The folders collected, each before what it holds.
        std::vector<std::string> folders;
        /// What the plain add must not take: files skipped or renamed,
        /// and what a member of the other kind has the name of.
        std::set<std::string> left;
    };
    struct Renamed {
        std::size_t group = 0;
        std::string name;
        std::string member;
        bool added = false;
    };

    /// Notes `name` of `group` (a target, or an entry below one) and what lies below it.
    void Collect(std::size_t group, const std::string& name, bool directory);
    /// Leaves out `name` of `group` when a member of the other kind (file
    /// or folder) has its name, or it lies in a folder so left out; true
    /// when that is reported.
    bool RefuseOtherKind(std::size_t group, const std::string& name, bool directory);
    /// kDone, kSkipped, kCancelled or kFailed for the file `name` of
    /// `group`, whose name a member has.
    int Ask(std::size_t group, const std::string& name);
    /// `name` as the add names it: whole when nothing below it is left
    /// out, else each of its entries.
    void Emit(const Group& group, const std::string& name, bool directory, std::vector<std::string>& names) const;
    /// The files renamed, copied into a staging folder under their new
    /// names (a link as a link) and added from there.
    int AddRenamed(ZQArchiver& archiver, const std::string& head, int resolved, std::mutex* lock);
    /// Puts the renamed `file` at `copy`: a copy of the file, or a link
    /// with the link's own target text.
    bool Stage(const Renamed& file, const ZQPath& copy);
    /// `head` with a list file of `names`; 4 at once without a name.
    int AddNames(ZQArchiver& archiver, const std::string& head, const std::vector<std::string>& names,
                 std::mutex* lock);

    ZQLibraryCaller& m_caller;
    ZQArchiveMemberNames m_names;
    /// The archive's members before the add, when they are known: none
    /// when it did not exist.
    std::optional<ZQArchiveMemberNames> m_before;
    ZQSameFileQuestion m_question;
    std::string m_verb;
    std::vector<Group> m_groups;
    std::map<std::string, std::size_t> m_groupIndex;
    /// Every file and link collected, as (group, name).
    std::vector<std::pair<std::size_t, std::string>> m_files;
    std::vector<Renamed> m_renamed;
    /// The groups whose add went through.
    std::set<std::size_t> m_added;
};

}  // namespace zqoperations::detail
