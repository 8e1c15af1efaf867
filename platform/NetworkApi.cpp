/*
 * Finds the share behind a drive letter: the current drive table gives the drive's entry, and the
 * table's shares turn that entry's host root into a remote name. Each failure returns its code and
 * also sets it as the last error.
 */
#include "platform/NetworkApi.h"

#include "platform/LastError.h"
#include "platform/detail/DriveTable.h"
#include "platform/detail/RemoteName.h"

#include <cctype>

namespace plat {

namespace {

DWORD Failed(DWORD code)
{
    SetLastError(code);
    return code;
}

}  // namespace

DWORD WNetGetConnection(const std::string& localName, std::string* remoteName)
{
    if (localName.size() < 2 || localName[1] != ':' || !std::isalpha(static_cast<unsigned char>(localName[0])))
        return Failed(ERROR_BAD_DEVICE);
    const auto table = detail::DriveTable::Current();
    // The letter is upper-cased first, so "t:" finds drive T.
    const detail::DriveEntry* drive = table->FindLetter(static_cast<char>(std::toupper(static_cast<unsigned char>(localName[0]))));
    if (!drive)
        return Failed(ERROR_BAD_DEVICE);
    std::string remote = detail::RemoteNameOf(drive->hostRoot, table->Shares());
    if (remote.empty())
        return Failed(ERROR_NOT_CONNECTED);
    if (remoteName)
        *remoteName = std::move(remote);
    return NO_ERROR;
}

}  // namespace plat
