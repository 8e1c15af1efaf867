// UNLHA32: LZH archives.

#include "archivers/ArchiverApi.h"
#include "archivers/core/Entries.h"
#include "archivers/lzh/LzhFormat.h"

namespace {

// Precedes g_library, which is built from it; namespace-scope objects in one file are constructed
// in order of definition.
zqarc::LzhFormat g_format;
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
