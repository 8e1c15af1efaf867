/*
 * Answers archiver questions by fetching the services object's shared archiver set on every call
 * and holding it for the call, so a set released meanwhile stays alive until the call ends.
 */
#include "app/ZQAppArchiverAccess.h"

#include "app/ZQAppServices.h"

// The two enumerations name the same wrappers in the same order.
static_assert(static_cast<int>(ZQArchiverAccess::kUnlha32) == ZQArchiverSet::kUnlha32);
static_assert(static_cast<int>(ZQArchiverAccess::kUnzip32) == ZQArchiverSet::kUnzip32);
static_assert(static_cast<int>(ZQArchiverAccess::kTar32) == ZQArchiverSet::kTar32);
static_assert(static_cast<int>(ZQArchiverAccess::kCab32) == ZQArchiverSet::kCab32);
static_assert(static_cast<int>(ZQArchiverAccess::kUnrar32) == ZQArchiverSet::kUnrar32);
static_assert(static_cast<int>(ZQArchiverAccess::kIsh32) == ZQArchiverSet::kIsh32);
static_assert(static_cast<int>(ZQArchiverAccess::kUnarj32) == ZQArchiverSet::kUnarj32);
// A mismatch in any value or in the count stops the build, so a value of either enumeration names
// the same wrapper in the other.
static_assert(static_cast<int>(ZQArchiverAccess::kLibraryCount) == ZQArchiverSet::kCount);

bool ZQAppArchiverAccess::IsUsable(Library library)
{
    const std::shared_ptr<ZQArchiverSet> archivers = ZQAppServices::GetArchivers();
    return archivers && archivers->IsUsable(library);
}

std::unique_ptr<ZQArchiver> ZQAppArchiverAccess::Clone(Library library)
{
    const std::shared_ptr<ZQArchiverSet> archivers = ZQAppServices::GetArchivers();
    if (!archivers || !archivers->IsUsable(library))
        return nullptr;
    std::unique_ptr<ZQArchiver> clone = archivers->Get(library)->Clone();
    // A clone that is null or not usable comes back as null, so callers get either a working copy
    // or nothing.
    return clone && clone->IsUsable() ? std::move(clone) : nullptr;
}

bool ZQAppArchiverAccess::IsArchiveFile(Library library, const std::string& file)
{
    const std::shared_ptr<ZQArchiverSet> archivers = ZQAppServices::GetArchivers();
    return archivers && archivers->IsArchiveFile(library, file);
}
