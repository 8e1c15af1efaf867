#include "platform/ShellFolders.h"

#include "platform/VolumeApi.h"
#include "platform/detail/Errors.h"
#include "platform/detail/HostIo.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace plat {
namespace {

/// An environment variable that holds an absolute host path, else "".
std::string AbsoluteEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

std::string HomeDirectory()
{
    std::string home = AbsoluteEnv("HOME");
    if (!home.empty())
        return home;
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir
        && found->pw_dir[0] == '/')
        home = found->pw_dir;
    return home;
}

/// An XDG base directory: the variable, else home + `fallback`; "" without a home.
std::string BaseDirectory(const char* variable, const char* fallback)
{
    const std::string value = AbsoluteEnv(variable);
    if (!value.empty())
        return value;
    const std::string home = HomeDirectory();
    return home.empty() ? home : home + fallback;
}

/// The text of a shell double-quoted value with its escapes undone.
std::string Unquote(const std::string& value)
{
    if (value.size() < 2 || value.front() != '"' || value.back() != '"')
        return value;
    std::string out;
    for (std::size_t i = 1; i + 1 < value.size(); ++i) {
        if (value[i] == '\\' && i + 2 < value.size())
            ++i;
        out += value[i];
    }
    return out;
}

/// `XDG_DESKTOP_DIR="$HOME/Desktop"` from user-dirs.dirs; "" when missing
/// or neither under $HOME nor absolute.
std::string UserDirFromFile(const std::string& key)
{
    const std::string config = BaseDirectory("XDG_CONFIG_HOME", "/.config");
    std::string text;
    if (config.empty() || detail::ReadWholeFile(config + "/user-dirs.dirs", &text) != 0)
        return {};
    std::istringstream in(text);
    std::string line;
    std::string found;
    while (std::getline(in, line)) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size() + 1, key + "=") != 0)
            continue;
        std::string value = line.substr(start + key.size() + 1);
        value = Unquote(value.substr(0, value.find_last_not_of(" \t\r") + 1));
        if (value == "$HOME" || value.compare(0, 6, "$HOME/") == 0)
            found = HomeDirectory().empty() ? std::string() : HomeDirectory() + value.substr(5);
        else if (!value.empty() && value[0] == '/')
            found = value;
    }
    return found;
}

/// An XDG user directory: the environment, then user-dirs.dirs, then ~/`fallback`.
std::string UserDirectory(const char* key, const char* fallback)
{
    std::string folder = AbsoluteEnv(key);
    if (folder.empty())
        folder = UserDirFromFile(key);
    if (folder.empty()) {
        const std::string home = HomeDirectory();
        if (!home.empty())
            folder = home + "/" + fallback;
    }
    return folder;
}

std::string InBase(const char* variable, const char* fallback, const char* sub)
{
    const std::string base = BaseDirectory(variable, fallback);
    return base.empty() ? base : base + sub;
}

std::string HostSpecialFolder(int csidl)
{
    switch (csidl) {
    case CSIDL_DESKTOPDIRECTORY:
        return UserDirectory("XDG_DESKTOP_DIR", "Desktop");
    case CSIDL_PERSONAL:
        return UserDirectory("XDG_DOCUMENTS_DIR", "Documents");
    case CSIDL_TEMPLATES:
        return UserDirectory("XDG_TEMPLATES_DIR", "Templates");
    case CSIDL_PROFILE:
        return HomeDirectory();
    case CSIDL_STARTUP:
        return InBase("XDG_CONFIG_HOME", "/.config", "/autostart");
    case CSIDL_STARTMENU:
    case CSIDL_PROGRAMS:
        return InBase("XDG_DATA_HOME", "/.local/share", "/applications");
    case CSIDL_FONTS:
        return InBase("XDG_DATA_HOME", "/.local/share", "/fonts");
    case CSIDL_SENDTO:
        return InBase("XDG_DATA_HOME", "/.local/share", "/zqy/SendTo");
    case CSIDL_LOCAL_APPDATA:
        return BaseDirectory("XDG_DATA_HOME", "/.local/share");
    case CSIDL_COMMON_STARTMENU:
    case CSIDL_COMMON_PROGRAMS:
        return "/usr/share/applications";
    case CSIDL_COMMON_STARTUP:
        return "/etc/xdg/autostart";
    default:
        // The recent list, favourites, cookies, history and a common desktop
        // are not folders on this desktop.
        return {};
    }
}

/// The personal folder, then the absolute folders of a colon-separated list
/// (or of `fallback` when the list is unset or empty), in program grammar.
std::vector<std::string> SearchFolders(const char* homeVariable, const char* homeFallback, const char* listVariable,
                                       const std::string& fallback)
{
    std::vector<std::string> hosts;
    const std::string home = BaseDirectory(homeVariable, homeFallback);
    if (!home.empty())
        hosts.push_back(home);
    const char* value = std::getenv(listVariable);
    const std::string list = value && *value ? std::string(value) : fallback;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(':', start), list.size());
        const std::string folder = list.substr(start, end - start);
        if (!folder.empty() && folder.front() == '/')
            hosts.push_back(folder);
        start = end + 1;
    }
    std::vector<std::string> folders;
    for (const std::string& host : hosts) {
        std::string folder = FromHost(host);
        if (!folder.empty())
            folders.push_back(std::move(folder));
    }
    return folders;
}

/// Takes `host` as the private temporary folder when it is, or can be made,
/// a real folder of this user's that no one else can enter.
bool UsePrivateFolder(const std::string& host)
{
    if (detail::Faulted("GetTempPath", host))
        return false;
    if (::mkdir(host.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    // Opened without following a link, so the checks hold for what is used.
    const int fd = detail::RetryEintr([&] { return ::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); });
    if (fd < 0)
        return false;
    struct stat st {};
    bool usable = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    if (usable && (st.st_mode & 077) != 0)
        usable = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return usable;
}

/// A runtime folder in the user's own cache folder, one per host (a home
/// shared between machines must not share sockets and locks): for when
/// the shared temporary folder's name was taken by someone else. The
/// cache folder is made when missing; "" without a home.
std::string OwnRuntimeFolder()
{
    const std::string cache = BaseDirectory("XDG_CACHE_HOME", "/.cache");
    if (cache.empty())
        return {};
    ::mkdir(cache.c_str(), 0700);
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0 || host[0] == '\0' || std::strchr(host, '/'))
        std::snprintf(host, sizeof host, "%s", "localhost");
    return cache + "/zqy-run-" + host;
}

std::string HexNumber(UINT number)
{
    char text[16];
    std::snprintf(text, sizeof text, "%X", number);
    return text;
}

std::string JoinProgram(const std::string& dir, const std::string& name)
{
    const char last = dir.back();
    return last == '\\' || last == '/' || (dir.size() == 2 && dir[1] == ':') ? dir + name : dir + "\\" + name;
}

/// Creates `prefix` + hex + ".tmp" in `hostDir` exclusively, trying numbers
/// from a random start; returns the name made.
std::string CreateUniqueFile(const std::string& hostDir, const std::string& prefix)
{
    std::random_device random;
    const UINT start = random() & 0xFFFF;
    for (UINT step = 0; step <= 0xFFFF; ++step) {
        const UINT number = (start + step) & 0xFFFF;
        if (number == 0)
            continue;
        const std::string name = prefix + HexNumber(number) + ".tmp";
        const std::string host = hostDir + "/" + NameToHost(name);
        const int fd = detail::RetryEintr(
            [&] { return ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); });
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            detail::Fail(ERROR_DIRECTORY);
            return {};
        }
        if (error != EEXIST) {
            detail::FailErrno(error);
            return {};
        }
    }
    detail::Fail(ERROR_FILE_EXISTS);
    return {};
}

}  // namespace

std::string GetSpecialFolderPath(int csidl)
{
    const std::string host = HostSpecialFolder(csidl);
    if (host.empty()) {
        detail::Fail(ERROR_PATH_NOT_FOUND);
        return {};
    }
    return FromHost(host);
}

std::vector<std::string> GetXdgDataDirectories()
{
    return SearchFolders("XDG_DATA_HOME", "/.local/share", "XDG_DATA_DIRS", "/usr/local/share:/usr/share");
}

std::vector<std::string> GetXdgConfigDirectories()
{
    return SearchFolders("XDG_CONFIG_HOME", "/.config", "XDG_CONFIG_DIRS", "/etc/xdg");
}

std::string GetTempPath()
{
    std::vector<std::string> candidates;
    const std::string runtime = AbsoluteEnv("XDG_RUNTIME_DIR");
    if (!runtime.empty())
        candidates.push_back(runtime + "/zqy");
    candidates.push_back("/tmp/zqy-" + std::to_string(::geteuid()));
    for (const auto& host : candidates)
        if (UsePrivateFolder(host))
            return FromHost(host) + "\\";
    if (const std::string own = OwnRuntimeFolder(); !own.empty() && UsePrivateFolder(own))
        return FromHost(own) + "\\";
    detail::Fail(ERROR_ACCESS_DENIED);
    return {};
}

std::string GetTempFileName(const std::string& dir, const std::string& prefix, UINT unique)
{
    if (detail::Faulted("GetTempFileName", dir))
        return {};
    // The prefix must stay part of one name, or the answer would name another folder.
    if (prefix.find_first_of(std::string("\\/\0", 3)) != std::string::npos) {
        detail::Fail(ERROR_INVALID_NAME);
        return {};
    }
    const std::string hostDir = ToHost(dir);
    if (hostDir.empty())
        return {};
    if (unique != 0)
        return JoinProgram(dir, prefix + HexNumber(unique) + ".tmp");
    const std::string name = CreateUniqueFile(hostDir, prefix);
    return name.empty() ? name : JoinProgram(dir, name);
}

std::string GetWindowsDirectory()
{
    return FromHost("/usr");
}

std::string GetSystemDirectory()
{
    return FromHost("/usr/bin");
}

std::string GetModuleFileName()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof path) {
        detail::FailErrno(length < 0 ? errno : ENAMETOOLONG);
        return {};
    }
    return FromHost(std::string(path, static_cast<std::size_t>(length)));
}

}  // namespace plat
