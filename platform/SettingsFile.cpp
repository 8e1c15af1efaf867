/*
 * Each call resolves the program path to a host path, passing its own name to ResolvePath, and
 * hands that host path to the matching detail routine. It then turns the routine's error code into
 * TRUE, or FALSE with the last error set through Fail.
 */
#include "platform/SettingsFile.h"

#include "platform/LastError.h"
#include "platform/detail/Errors.h"
#include "platform/detail/FileInfo.h"
#include "platform/detail/SettingsIo.h"

namespace plat {

BOOL ReadSettingsFile(const std::string& path, std::string* contents, std::uint64_t maxSize)
{
    std::string host;
    if (!detail::ResolvePath("ReadSettingsFile", path, &host))
        return FALSE;
    const DWORD error = detail::ReadSettingsOnHost(host, maxSize, contents);
    // Only ERROR_SUCCESS gives TRUE; any other code goes to Fail, whose result is returned.
    return error == ERROR_SUCCESS ? TRUE : detail::Fail(error);
}

BOOL WriteSettingsFile(const std::string& path, const std::string& contents)
{
    std::string host;
    if (!detail::ResolvePath("WriteSettingsFile", path, &host))
        return FALSE;
    const DWORD error = detail::WriteSettingsOnHost(host, contents);
    return error == ERROR_SUCCESS ? TRUE : detail::Fail(error);
}

BOOL CheckSettingsFileWritable(const std::string& path)
{
    std::string host;
    if (!detail::ResolvePath("CheckSettingsFileWritable", path, &host))
        return FALSE;
    const DWORD error = detail::CheckSettingsWritableOnHost(host);
    return error == ERROR_SUCCESS ? TRUE : detail::Fail(error);
}

std::string SettingsFileErrorText(DWORD code)
{
    // These two codes get fixed Japanese texts; every other code, ERROR_SUCCESS included, goes to
    // FormatMessage.
    if (code == ERROR_BAD_FILE_TYPE)
        return "通常のファイルではありません。";
    if (code == ERROR_FILE_TOO_LARGE)
        return "設定ファイルとしては大きすぎます。";
    return FormatMessage(code);
}

}  // namespace plat
