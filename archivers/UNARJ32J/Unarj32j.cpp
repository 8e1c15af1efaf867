// UNARJ32J: ARJ archives, through the arj program. Every entry the program binds is exported here.

#include "archivers/ArchiverApi.h"
#include "archivers/core/Library.h"
#include "archivers/arj/ArjFormat.h"

namespace {

zqarc::ArjFormat g_format;
zqarc::Library g_library(g_format);

}  // namespace

ARCHIVER_EXPORT std::int32_t Unarj(ArchiverWindow window, const char* commandLine, char* output, std::uint32_t outputSize)
{
    return g_library.Command(window, commandLine, output, outputSize);
}

ARCHIVER_EXPORT std::uint16_t UnarjGetVersion()
{
    return g_library.GetVersion();
}

ARCHIVER_EXPORT std::int32_t UnarjGetRunning()
{
    return g_library.GetRunning();
}

ARCHIVER_EXPORT std::int32_t UnarjCheckArchive(const char* file, std::int32_t mode)
{
    return g_library.CheckArchive(file, mode);
}

ARCHIVER_EXPORT std::int32_t UnarjConfigDialog(ArchiverWindow window, char* buffer, std::int32_t mode)
{
    return g_library.ConfigDialog(window, buffer, mode);
}

ARCHIVER_EXPORT std::int32_t UnarjGetBackGroundMode()
{
    return g_library.GetBackGroundMode();
}

ARCHIVER_EXPORT std::int32_t UnarjSetBackGroundMode(std::int32_t mode)
{
    return g_library.SetBackGroundMode(mode);
}
