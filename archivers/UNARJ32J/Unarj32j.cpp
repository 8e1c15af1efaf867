// UNARJ32J: ARJ archives, through the arj program.

#include "archivers/ArchiverApi.h"
#include "archivers/core/Entries.h"
#include "archivers/arj/ArjFormat.h"

namespace {

zqarc::ArjFormat g_format;
zqarc::Library g_library(g_format);

}  // namespace

zqarc::Library& zqarc::ThisLibrary()
{
    return g_library;
}

ARCHIVER_EXPORT const ArchiverEntries* ArchiverGetEntries()
{
    return zqarc::Entries();
}
