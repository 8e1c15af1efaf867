#include "common/ZQServiceFile.h"

#include "common/ZQFileUtil.h"
#include "common/ZQPath.h"
#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "platform/ShellFolders.h"
#include "platform/VolumeApi.h"

#include <algorithm>
#include <utility>

namespace {

// The bus splits the Exec line as a shell would, without running one:
// single quotes keep everything but a single quote, which is closed,
// escaped and reopened.
std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

// Before it splits the line, the bus reads the value as a key file does,
// where a backslash starts an escape ("\\" stands for one backslash); any
// other escape makes it refuse the whole file.
std::string KeyFileValue(const std::string& text)
{
    std::string value;
    for (char c : text) {
        if (c == '\\')
            value += '\\';
        value += c;
    }
    return value;
}

}  // namespace

ZQServiceFile::ZQServiceFile(std::string service, std::string switches)
    : m_service(std::move(service)), m_switches(std::move(switches))
{
}

std::string ZQServiceFile::GetPath() const
{
    const std::string data = plat::GetSpecialFolderPath(plat::CSIDL_LOCAL_APPDATA);
    if (data.empty())
        return {};
    return ZQPath::Join(ZQPath::Join(ZQPath::Join(data, "dbus-1"), "services"), m_service + ".service");
}

std::string ZQServiceFile::Contents(const std::string& program) const
{
    // A line break or other control character would end the Exec line.
    auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; };
    if (program.empty() || std::any_of(program.begin(), program.end(), control))
        return {};
    const std::string switches = m_switches.empty() ? std::string() : " " + m_switches;
    return "[D-BUS Service]\nName=" + m_service + "\nExec=" + KeyFileValue(ShellQuoted(program)) + switches + "\n";
}

bool ZQServiceFile::Register(const std::string& program) const
{
    std::string path = GetPath();
    if (path.empty()) {
        plat::SetLastError(plat::ERROR_PATH_NOT_FOUND);
        return false;
    }
    std::string contents = Contents(program);
    if (contents.empty()) {
        plat::SetLastError(plat::ERROR_BAD_PATHNAME);
        return false;
    }
    return CreateDirectoryTree(ZQPath(path).GetParent()) && plat::ReplaceFileContents(path, contents);
}

bool ZQServiceFile::Unregister() const
{
    std::string path = GetPath();
    if (path.empty()) {
        plat::SetLastError(plat::ERROR_PATH_NOT_FOUND);
        return false;
    }
    if (plat::DeleteFile(path))
        return true;
    plat::DWORD error = plat::GetLastError();
    return error == plat::ERROR_FILE_NOT_FOUND || error == plat::ERROR_PATH_NOT_FOUND;
}

std::string ZQServiceFile::FailureText(bool registering) const
{
    const std::string reason = plat::FormatMessage(plat::GetLastError());
    const std::string path = GetPath();
    const std::string what = registering ? "セッションバスに登録できません" : "セッションバスの登録を解除できません";
    return what + " (" + m_service + ")" + (path.empty() ? std::string() : ": " + path) + ": " + reason;
}
