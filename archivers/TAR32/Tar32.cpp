// TAR32: the TAR family, single compressed files, RPM and DEB. Every entry the program binds is exported here.

#include "archivers/ArchiverApi.h"
#include "archivers/core/Library.h"
#include "archivers/libarchive/TarFormat.h"

namespace {

zqarc::TarFormat g_format;
zqarc::Library g_library(g_format);

}  // namespace

ARCHIVER_EXPORT std::int32_t Tar(ArchiverWindow window, const char* commandLine, char* output, std::uint32_t outputSize)
{
    return g_library.Command(window, commandLine, output, outputSize);
}

ARCHIVER_EXPORT std::uint16_t TarGetVersion()
{
    return g_library.GetVersion();
}

ARCHIVER_EXPORT std::int32_t TarGetRunning()
{
    return g_library.GetRunning();
}

ARCHIVER_EXPORT std::int32_t TarCheckArchive(const char* file, std::int32_t mode)
{
    return g_library.CheckArchive(file, mode);
}

ARCHIVER_EXPORT std::int32_t TarConfigDialog(ArchiverWindow window, char* buffer, std::int32_t mode)
{
    return g_library.ConfigDialog(window, buffer, mode);
}

ARCHIVER_EXPORT std::int32_t TarGetBackGroundMode()
{
    return g_library.GetBackGroundMode();
}

ARCHIVER_EXPORT std::int32_t TarSetBackGroundMode(std::int32_t mode)
{
    return g_library.SetBackGroundMode(mode);
}

ARCHIVER_EXPORT std::int32_t TarSetOwnerWindowEx(ArchiverWindow window, ArchiverProgressCallback callback)
{
    return g_library.SetOwnerWindowEx(window, callback);
}

ARCHIVER_EXPORT std::int32_t TarKillOwnerWindowEx(ArchiverWindow window)
{
    return g_library.KillOwnerWindowEx(window);
}

ARCHIVER_EXPORT ArchiveHandle TarOpenArchive(ArchiverWindow window, const char* file, std::uint32_t mode)
{
    return g_library.OpenArchive(window, file, mode);
}

ARCHIVER_EXPORT std::int32_t TarCloseArchive(ArchiveHandle archive)
{
    return g_library.CloseArchive(archive);
}

ARCHIVER_EXPORT std::int32_t TarFindFirst(ArchiveHandle archive, const char* pattern, ArchiveMemberInfo* info)
{
    return g_library.FindFirst(archive, pattern, info);
}

ARCHIVER_EXPORT std::int32_t TarFindNext(ArchiveHandle archive, ArchiveMemberInfo* info)
{
    return g_library.FindNext(archive, info);
}

ARCHIVER_EXPORT std::int32_t TarGetDate(ArchiveHandle archive)
{
    return g_library.GetDosDate(archive);
}

ARCHIVER_EXPORT std::int32_t TarGetTime(ArchiveHandle archive)
{
    return g_library.GetDosTime(archive);
}

ARCHIVER_EXPORT std::int32_t TarGetAttribute(ArchiveHandle archive)
{
    return g_library.GetAttribute(archive);
}
