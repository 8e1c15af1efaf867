// TAR32: the TAR family, single compressed files, RPM and DEB.

#include "archivers/ArchiverApi.h"
#include "archivers/core/Entries.h"
#include "archivers/libarchive/TarFormat.h"

namespace {

zqarc::TarFormat g_format;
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
