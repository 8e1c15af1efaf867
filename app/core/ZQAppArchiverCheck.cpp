/*
 * Each answer comes from the archiver set that the services object publishes. The set is fetched
 * under its lock on every call, so a missing set just gives false.
 */
#include "app/core/ZQAppArchiverCheck.h"

#include "app/core/ZQAppServices.h"

namespace {

// Maps the check's library value to the index the archiver set uses; a value with no case gives
// -1.
int IndexOf(ZQArchiverCheck::Library library)
{
    switch (library) {
    case ZQArchiverCheck::kUnlha32:
        return ZQArchiverSet::kUnlha32;
    case ZQArchiverCheck::kUnzip32:
        return ZQArchiverSet::kUnzip32;
    case ZQArchiverCheck::kTar32:
        return ZQArchiverSet::kTar32;
    case ZQArchiverCheck::kCab32:
        return ZQArchiverSet::kCab32;
    }
    return -1;
}

}  // namespace

bool ZQAppArchiverCheck::IsLoaded(Library library)
{
    const std::shared_ptr<ZQArchiverSet> archivers = ZQAppServices::GetArchivers();
    // The shared pointer copy keeps the set alive for this call, even if the services object drops
    // its own copy meanwhile.
    return archivers && archivers->IsUsable(IndexOf(library));
}

bool ZQAppArchiverCheck::IsSelfExtractingLzh(const ZQPath& file)
{
    const std::shared_ptr<ZQArchiverSet> archivers = ZQAppServices::GetArchivers();
    return archivers && archivers->CheckArchive(ZQArchiverSet::kUnlha32, file.GetText());
}
