#pragma once
// How the folders and the archive commands reach the seven archiver
// wrappers the services object holds. The services object lives above
// them and the composition root installs its answers (ArchiverAccessHook);
// until then (and with "/NODLL") no library is usable, which every caller
// reports as the library being unusable.
//
// Every member may be called from any thread. A clone belongs to its
// caller alone: archive calls are made on clones, so that two threads never
// share one loaded instance.

#include "archiverwrap/ZQArchiver.h"
#include "common/ZQHook.h"

#include <memory>
#include <string>

class ZQArchiverAccess {
public:
    /// The libraries, in the order the services object holds them.
    enum Library { kUnlha32, kUnzip32, kTar32, kCab32, kUnrar32, kIsh32, kUnarj32, kLibraryCount };

    virtual ~ZQArchiverAccess() = default;

    /// Whether the library is loaded and complete.
    virtual bool IsUsable(Library library) = 0;
    /// A private, usable instance of the library for the caller's calls;
    /// null when the library is not usable or no copy can be loaded.
    virtual std::unique_ptr<ZQArchiver> Clone(Library library) = 0;
    /// Whether the library takes `file` for extraction
    /// (ZQArchiver::IsArchiveFile); false when it is not usable.
    virtual bool IsArchiveFile(Library library, const std::string& file) = 0;
};

/// What answers while nothing is installed: no library is usable.
class ZQArchiverAccessStandIn : public ZQArchiverAccess {
public:
    bool IsUsable(Library library) override;
    std::unique_ptr<ZQArchiver> Clone(Library library) override;
    bool IsArchiveFile(Library library, const std::string& file) override;
};

/// The installed access, or the stand-in.
ZQArchiverAccess& ArchiverAccess();

ZQHook<ZQArchiverAccess>& ArchiverAccessHook();
