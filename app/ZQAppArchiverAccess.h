#pragma once
// How the folders and the archive commands reach the services object's
// archiver wrappers: taken afresh on each call (ZQAppServices::GetArchivers),
// so nothing is usable before the wrappers are made, with "/NODLL", or
// once they are gone. Any thread.

#include "archiverwrap/ZQArchiverAccess.h"

class ZQAppArchiverAccess final : public ZQArchiverAccess {
public:
    bool IsUsable(Library library) override;
    std::unique_ptr<ZQArchiver> Clone(Library library) override;
    /// Asked of the shared wrapper, one call at a time.
    bool IsArchiveFile(Library library, const std::string& file) override;
};
