#pragma once
// The files and folders a creating command names, relative to its base
// folder: a plain name is that file, or that folder with everything below
// it; a wildcard in the last level matches in its folder; "dir\*.*" is
// the folder dir and everything below it. Links to folders are never
// entered (the walk would leave the base folder or never end).

#include "archivers/core/Session.h"
#include "platform/WinTypes.h"

#include <set>
#include <string>
#include <vector>

namespace zqarc {

struct SourceEntry {
    std::string archiveName;  ///< host names joined with '/', as the archive stores them
    std::string listName;     ///< the same in program form, for reports and matching
    std::string path;         ///< the program path
    bool directory = false;
    plat::DWORD attributes = 0;
    plat::FILETIME creation;
    plat::FILETIME access;
    plat::FILETIME write;
};

/// Opens `source` for reading and finds its size. On failure the reason
/// is on the output and the answer is kArchiverErrorSource.
int OpenSource(const SourceEntry& source, Session& session, plat::HANDLE* file, std::uint64_t* size);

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

private:
    void AddFound(const std::string& relative, const plat::WIN32_FIND_DATA& data, bool named);
    void Walk(const std::string& relative);
    bool AddOne(const std::string& relative, bool named);

    std::string m_base;  ///< ends in a backslash
    Session& m_session;
    bool m_includeHidden;
    bool m_withFolders;
    bool m_keepPaths;
    std::vector<SourceEntry> m_entries;
    std::set<std::string> m_seen;
};

}  // namespace zqarc
