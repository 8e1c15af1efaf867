#pragma once
// The seven archiver wrappers the services object holds, in the order
// UNLHA32, UNZIP32, TAR32, CAB32, UNRAR32, ISH32, UNARJ32J. Whether a
// wrapper's library is there its loaded and complete flags tell.
//
// A wrapper is made, and its library loaded, the first time it is asked
// for: a start that touches no archive loads no library.
//
// The set is shared: a caller on another thread (folder creation asking
// whether a library is loaded) keeps the set it took alive, so deleting
// the services' wrappers at shut-down never pulls one from under it.
// Library calls on the set's own wrappers are made one at a time (Check).

#include "archiverwrap/ZQArchiver.h"
#include "common/ZQPath.h"
#include "platform/WinTypes.h"

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class ZQArchiverSet {
public:
    enum Index { kUnlha32, kUnzip32, kTar32, kCab32, kUnrar32, kIsh32, kUnarj32, kCount };

    /// The wrappers by the "ArchiverDLL" mode and library bits: none
    /// loaded (kDllModeNone), every library found in `folder`
    /// (kDllModeAuto), or those whose bit is set (kDllModeEach).
    static std::shared_ptr<ZQArchiverSet> Create(int mode, plat::DWORD libraries, const ZQPath& folder);

    /// Deletes the wrappers in their order.
    ~ZQArchiverSet();

    /// Wrapper `index`, made (and its library loaded) on the first ask.
    ZQArchiver* Get(int index) const;
    /// The wrapper of "ArchiverDLL" bit `library` (ZQOptions::kDllUnlha32,
    /// ...); null for no such bit.
    ZQArchiver* Find(plat::DWORD library) const;
    /// Whether wrapper `index` is loaded and complete.
    bool IsUsable(int index) const;
    /// Wrapper `index`'s library version times 100; none when its library
    /// is not loaded.
    std::optional<int> GetVersion(int index);
    /// Wrapper `index`'s library check of `file` (mode 0); false when it is
    /// not usable.
    bool CheckArchive(int index, const std::string& file);
    /// Wrapper `index`'s ZQArchiver::IsArchiveFile; false when it is not usable.
    bool IsArchiveFile(int index, const std::string& file);

private:
    ZQArchiverSet(int mode, plat::DWORD libraries, const ZQPath& folder);

    int m_mode;
    plat::DWORD m_libraries;
    ZQPath m_folder;
    mutable std::array<std::once_flag, kCount> m_made;
    mutable std::array<std::unique_ptr<ZQArchiver>, kCount> m_wrappers;
    std::mutex m_calls;
};
