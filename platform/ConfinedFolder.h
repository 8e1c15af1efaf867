#pragma once
// A folder that files are written into from names that come from outside
// (an archive's members): nothing written through it can land outside the
// folder. Names are lists of host name components relative to the folder;
// a component that is empty, "." or "..", or holds a '/' or a NUL, is
// refused (ERROR_INVALID_NAME). No level is ever followed through a
// symbolic link: a link where a folder is needed refuses with
// ERROR_CANT_RESOLVE_FILENAME, a file there with ERROR_DIRECTORY.
//
// Files are written under a hidden temporary name beside their final name
// and put in place only when complete, so a failed or cancelled file never
// replaces what was there. Owners, set-id bits and devices are never
// created; permission bits are at most rwx and pass through the umask.
//
// Calls return what Windows returns and set the thread's last error on
// failure. One object is for one thread at a time.

#include "platform/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

using NameComponents = std::vector<std::string>;

/// What a file gets when it is put in place.
struct ConfinedFileInfo {
    FILETIME creation;  ///< zero: the birth time stays
    FILETIME access;    ///< zero: the time of writing
    FILETIME write;     ///< zero: the time of writing
    /// FILE_ATTRIBUTE_READONLY clears every write bit; hidden, system and
    /// archive go to the attribute store.
    DWORD attributes = 0;
    /// rwx bits (anything above 0777 is dropped); 0 means 0666.
    unsigned permissions = 0;
};

/// One file being written. Dropping it before Commit removes what was written.
class ConfinedFile {
public:
    ~ConfinedFile();
    ConfinedFile(const ConfinedFile&) = delete;
    ConfinedFile& operator=(const ConfinedFile&) = delete;

    BOOL Write(const void* data, std::size_t size);
    /// Goes on `size` bytes further without writing them: a hole, which
    /// reads as zeros and takes no room where the file system keeps holes.
    BOOL WriteHole(std::uint64_t size);
    /// Applies `info` and gives the file its name. An existing file or link
    /// of that name is replaced when `replace` is set (the link itself, never
    /// its target), else the call fails with ERROR_FILE_EXISTS; an existing
    /// folder refuses with ERROR_ACCESS_DENIED.
    BOOL Commit(const ConfinedFileInfo& info, bool replace);

private:
    friend class ConfinedFolder;
    ConfinedFile(int folderFd, int fd, std::string tempName, std::string name);

    int m_folderFd;
    int m_fd;
    std::string m_tempName;
    std::string m_name;
    bool m_committed = false;
};

class ConfinedFolder {
public:
    /// Opens `folder` (program path), creating it and its parents when missing.
    explicit ConfinedFolder(const std::string& folder);
    ~ConfinedFolder();
    ConfinedFolder(const ConfinedFolder&) = delete;
    ConfinedFolder& operator=(const ConfinedFolder&) = delete;

    /// False when the folder could not be opened or made; the reason is in GetOpenError.
    bool IsOpen() const { return m_fd >= 0; }
    DWORD GetOpenError() const { return m_openError; }

    /// The entry at `components` as GetFileAttributesEx reports it, a link
    /// reported rather than followed (ERROR_FILE_NOT_FOUND when missing).
    BOOL GetEntry(const NameComponents& components, WIN32_FILE_ATTRIBUTE_DATA* data) const;
    /// Creates every missing folder of `components`, the last one included.
    BOOL CreateFolders(const NameComponents& components);
    /// Starts the file at `components`, creating its missing folders.
    /// nullptr on failure.
    std::unique_ptr<ConfinedFile> CreateFile(const NameComponents& components);
    /// Copies the data of the regular file at `components` (never through a
    /// link) into `file`, its holes kept as holes.
    BOOL CopyInto(const NameComponents& components, ConfinedFile& file) const;
    /// Sets the times of an existing folder; null pointers leave a time.
    BOOL SetFolderTimes(const NameComponents& components, const FILETIME* access, const FILETIME* write);

private:
    /// The folder holding the last component, opened; -1 on failure.
    int OpenParent(const NameComponents& components, bool create) const;

    int m_fd = -1;
    DWORD m_openError = ERROR_SUCCESS;
    std::string m_host;
};

}  // namespace plat
