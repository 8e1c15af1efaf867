// UNRAR32: RAR archives. Every entry the program binds is exported here.

#include "archivers/ArchiverApi.h"
#include "archivers/core/Library.h"
#include "archivers/libarchive/RarFormat.h"

namespace {

zqarc::RarFormat g_format;
zqarc::Library g_library(g_format);

}  // namespace

ARCHIVER_EXPORT std::int32_t Unrar(ArchiverWindow window, const char* commandLine, char* output, std::uint32_t outputSize)
{
    return g_library.Command(window, commandLine, output, outputSize);
}

ARCHIVER_EXPORT std::uint16_t UnrarGetVersion()
{
    return g_library.GetVersion();
}

ARCHIVER_EXPORT std::int32_t UnrarGetRunning()
{
    return g_library.GetRunning();
}

ARCHIVER_EXPORT std::int32_t UnrarCheckArchive(const char* file, std::int32_t mode)
{
    return g_library.CheckArchive(file, mode);
}

ARCHIVER_EXPORT std::int32_t UnrarConfigDialog(ArchiverWindow window, char* buffer, std::int32_t mode)
{
    return g_library.ConfigDialog(window, buffer, mode);
}

ARCHIVER_EXPORT std::int32_t UnrarGetBackGroundMode()
{
    return g_library.GetBackGroundMode();
}

ARCHIVER_EXPORT std::int32_t UnrarSetBackGroundMode(std::int32_t mode)
{
    return g_library.SetBackGroundMode(mode);
}
