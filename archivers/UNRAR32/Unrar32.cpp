// UNRAR32: RAR archives.

#include "archivers/ArchiverApi.h"
#include "archivers/core/Entries.h"
#include "archivers/libarchive/RarFormat.h"

namespace {

zqarc::RarFormat g_format;
zqarc::Library g_library(g_format);

}  // namespace

// Answers this file's one Library object, built over the RAR format, to code elsewhere in the
// library.
zqarc::Library& zqarc::ThisLibrary()
{
    return g_library;
}

ARCHIVER_EXPORT const ArchiverEntries* ArchiverGetEntries()
{
    return zqarc::Entries();
}
