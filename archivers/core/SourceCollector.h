#pragma once
// The files and folders a creating command names, relative to its base
// folder: a plain name is that file, or that folder with everything below
// it; a wildcard in the last level matches in its folder; "dir\*.*" is
// the folder dir and everything below it. The walk goes as deep as the
// tree does, folder by folder, never through a link and never into
// another volume mounted in the tree: a link is taken as the link itself,
// with its own target text, whatever it leads to. What cannot be taken (a
// mount point, a pipe or a device, a folder that cannot be read) is named
// on the output and counted.

#include "archivers/core/Outcome.h"
#include "archivers/core/Session.h"
#include "platform/FileApi.h"
#include "platform/PackTreeApi.h"
#include "platform/WinTypes.h"

#include <set>
#include <string>
#include <vector>

namespace zqarc {

enum class SourceKind {
    kFile,
    kFolder,
    /// A symbolic link, stored as the link itself.
    kLink,
};

struct SourceEntry {
    std::string archiveName;  ///< host names joined with '/', as the archive stores them
    std::string listName;     ///< the same in program form, for reports and matching
    /// The program path. It may be longer than a path the system opens in
    /// one piece: the entry is opened through its levels (SourceOpener).
    std::string path;
    /// Its levels below the base folder, in program form.
    std::vector<std::string> levels;
    SourceKind kind = SourceKind::kFile;
    plat::DWORD attributes = 0;
    plat::FILETIME creation;
    plat::FILETIME access;
    plat::FILETIME write;
    /// Permission bits with set-id and sticky (07777).
    unsigned mode = 0;
    /// A link's target text, as the link holds it.
    std::string linkTarget;
    plat::FileIdentity identity;

    bool IsFolder() const { return kind == SourceKind::kFolder; }
    bool IsLink() const { return kind == SourceKind::kLink; }
};

/// The files at `paths` (a link there followed) as identities: what a
/// command writing them must not take in (the archive, its new file).
std::vector<plat::FileIdentity> IdentitiesOf(const std::vector<std::string>& paths);
/// Whether `source` is one of the files `files`.
bool IsOneOf(const SourceEntry& source, const std::vector<plat::FileIdentity>& files);

/// Opens the files of a base folder's entries through their levels; the
/// files of one folder after another open each folder once.
class SourceOpener {
public:
    explicit SourceOpener(const std::string& baseFolder) : m_folders(baseFolder) {}

    /// Opens `source` (a file) for reading, with its length in `size`. On
    /// failure the reason is on the output and the answer is kArchiverErrorSource.
    int Open(const SourceEntry& source, Session& session, plat::HANDLE* file, std::uint64_t* size);
    /// The folder of the first `count` of `levels`, open and this opener's;
    /// INVALID_HANDLE_VALUE (last error set) when it cannot be opened.
    plat::HANDLE Folder(const std::vector<std::string>& levels, std::size_t count)
    {
        return m_folders.Folder(levels, count);
    }

private:
    plat::PackFolderChain m_folders;
};

class SourceCollector {
public:
    /// includeHidden: hidden and system entries found by a walk or a
    /// wildcard are taken (a name given outright always is). withFolders:
    /// folders get entries of their own. keepPaths false: names lose their folders.
    SourceCollector(const std::string& baseFolder, Session& session, bool includeHidden, bool withFolders,
                    bool keepPaths);

    /// False (reported) when `name` is unsafe or matches nothing.
    bool Add(const std::string& name);
    const std::vector<SourceEntry>& Entries() const { return m_entries; }
    /// 0, or the error of the first entry that could not be taken.
    int Result() const { return m_outcome.Result(); }
    const std::string& BaseFolder() const { return m_base; }

private:
    /// Takes `found`, the entry `levels` of the open folder `parent`.
    void AddFound(const std::vector<std::string>& levels, const plat::PackEntry& found, bool named,
                  plat::HANDLE parent);
    /// Takes what the folder `levels`, open as `folder`, holds.
    void Walk(const std::vector<std::string>& levels, plat::HANDLE folder);
    bool AddOne(const std::vector<std::string>& levels);
    bool AddMatching(const std::vector<std::string>& levels, const std::string& rawName);
    void Refuse(const std::string& name, const std::string& why);

    std::string m_base;  ///< ends in a backslash
    Session& m_session;
    bool m_includeHidden;
    bool m_withFolders;
    bool m_keepPaths;
    SourceOpener m_opener;
    std::vector<SourceEntry> m_entries;
    std::set<std::string> m_seen;
    Outcome m_outcome;
};

}  // namespace zqarc
