// UNLHA32: LZH archives. Every entry the program binds is exported here.

#include "archivers/ArchiverApi.h"
#include "archivers/core/Library.h"
#include "archivers/lzh/LzhFormat.h"

namespace {

zqarc::LzhFormat g_format;
zqarc::Library g_library(g_format);

}  // namespace

ARCHIVER_EXPORT std::int32_t Unlha(ArchiverWindow window, const char* commandLine, char* output,
                                   std::uint32_t outputSize)
{
    return g_library.Command(window, commandLine, output, outputSize);
}

ARCHIVER_EXPORT std::uint16_t UnlhaGetVersion()
{
    return g_library.GetVersion();
}

ARCHIVER_EXPORT std::int32_t UnlhaGetRunning()
{
    return g_library.GetRunning();
}

ARCHIVER_EXPORT std::int32_t UnlhaCheckArchive(const char* file, std::int32_t mode)
{
    return g_library.CheckArchive(file, mode);
}

ARCHIVER_EXPORT std::int32_t UnlhaConfigDialog(ArchiverWindow window, char* buffer, std::int32_t mode)
{
    return g_library.ConfigDialog(window, buffer, mode);
}

ARCHIVER_EXPORT std::int32_t UnlhaGetBackGroundMode()
{
    return g_library.GetBackGroundMode();
}

ARCHIVER_EXPORT std::int32_t UnlhaSetBackGroundMode(std::int32_t mode)
{
    return g_library.SetBackGroundMode(mode);
}

ARCHIVER_EXPORT std::int32_t UnlhaSetOwnerWindowEx(ArchiverWindow window, ArchiverProgressCallback callback)
{
    return g_library.SetOwnerWindowEx(window, callback);
}

ARCHIVER_EXPORT std::int32_t UnlhaKillOwnerWindowEx(ArchiverWindow window)
{
    return g_library.KillOwnerWindowEx(window);
}

ARCHIVER_EXPORT std::int32_t UnlhaClearOwnerWindow()
{
    return g_library.ClearOwnerWindow();
}

ARCHIVER_EXPORT ArchiveHandle UnlhaOpenArchive(ArchiverWindow window, const char* file, std::uint32_t mode)
{
    return g_library.OpenArchive(window, file, mode);
}

ARCHIVER_EXPORT std::int32_t UnlhaCloseArchive(ArchiveHandle archive)
{
    return g_library.CloseArchive(archive);
}

ARCHIVER_EXPORT std::int32_t UnlhaFindFirst(ArchiveHandle archive, const char* pattern, ArchiveMemberInfo* info)
{
    return g_library.FindFirst(archive, pattern, info);
}

ARCHIVER_EXPORT std::int32_t UnlhaFindNext(ArchiveHandle archive, ArchiveMemberInfo* info)
{
    return g_library.FindNext(archive, info);
}

ARCHIVER_EXPORT std::int32_t UnlhaGetCreateTimeEx(ArchiveHandle archive, ArchiverFileTime* time)
{
    return g_library.GetTimeEx(archive, 0, time);
}

ARCHIVER_EXPORT std::int32_t UnlhaGetAccessTimeEx(ArchiveHandle archive, ArchiverFileTime* time)
{
    return g_library.GetTimeEx(archive, 1, time);
}

ARCHIVER_EXPORT std::int32_t UnlhaGetWriteTimeEx(ArchiveHandle archive, ArchiverFileTime* time)
{
    return g_library.GetTimeEx(archive, 2, time);
}

ARCHIVER_EXPORT std::int32_t UnlhaGetAttribute(ArchiveHandle archive)
{
    return g_library.GetAttribute(archive);
}

ARCHIVER_EXPORT std::int32_t UnlhaSetEnumMembersProc(ArchiverEnumMembersCallback callback)
{
    return g_library.SetEnumMembersProc(callback);
}

ARCHIVER_EXPORT std::int32_t UnlhaClearEnumMembersProc()
{
    return g_library.ClearEnumMembersProc();
}

ARCHIVER_EXPORT std::int32_t UnlhaSetRenameProc(ArchiverRenameCallback callback)
{
    return g_library.SetRenameProc(callback);
}
