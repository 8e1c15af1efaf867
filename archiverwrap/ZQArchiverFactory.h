#pragma once
// Creating the wrappers the services object holds: each factory looks for
// its library in the program's archiver folder only (never the current
// directory or a search path), loads an instance of it of the wrapper's
// own, and answers the wrapper in any case; its loaded and complete flags
// say whether it can be used.

#include "common/ZQPath.h"
#include "archiverwrap/ZQCab32.h"
#include "archiverwrap/ZQIsh32.h"
#include "archiverwrap/ZQTar32.h"
#include "archiverwrap/ZQUnarj32.h"
#include "archiverwrap/ZQUnlha32.h"
#include "archiverwrap/ZQUnrar32.h"
#include "archiverwrap/ZQUnzip32.h"

#include <memory>

/// The folder "archivers" beside the running program.
ZQPath GetArchiverFolder();

std::unique_ptr<ZQUnlha32> CreateUnlha32(const ZQPath& folder = GetArchiverFolder());
std::unique_ptr<ZQUnzip32> CreateUnzip32(const ZQPath& folder = GetArchiverFolder());
std::unique_ptr<ZQTar32> CreateTar32(const ZQPath& folder = GetArchiverFolder());
std::unique_ptr<ZQCab32> CreateCab32(const ZQPath& folder = GetArchiverFolder());
std::unique_ptr<ZQUnrar32> CreateUnrar32(const ZQPath& folder = GetArchiverFolder());
std::unique_ptr<ZQIsh32> CreateIsh32(const ZQPath& folder = GetArchiverFolder());
std::unique_ptr<ZQUnarj32> CreateUnarj32(const ZQPath& folder = GetArchiverFolder());
