#pragma once
// The system's special folders and the private temporary folder, in program
// grammar. Each returns the empty text when the folder cannot be given.

#include "platform/WinTypes.h"

#include <string>
#include <vector>

namespace plat {

// The folder ids the program asks for (Windows CSIDL values).
constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
constexpr int CSIDL_STARTUP = 0x0007;
constexpr int CSIDL_STARTMENU = 0x000b;
constexpr int CSIDL_PROGRAMS = 0x0002;
constexpr int CSIDL_RECENT = 0x0008;
constexpr int CSIDL_FONTS = 0x0014;
constexpr int CSIDL_COMMON_DESKTOPDIRECTORY = 0x0019;
constexpr int CSIDL_COMMON_STARTMENU = 0x0016;
constexpr int CSIDL_COMMON_PROGRAMS = 0x0017;
constexpr int CSIDL_COMMON_STARTUP = 0x0018;
constexpr int CSIDL_FAVORITES = 0x0006;
constexpr int CSIDL_SENDTO = 0x0009;
constexpr int CSIDL_PERSONAL = 0x0005;
constexpr int CSIDL_LOCAL_APPDATA = 0x001c;
constexpr int CSIDL_COOKIES = 0x0021;
constexpr int CSIDL_HISTORY = 0x0022;
/// The folder of templates for new files.
constexpr int CSIDL_TEMPLATES = 0x0015;
/// The user's home folder.
constexpr int CSIDL_PROFILE = 0x0028;

/// The folder for a CSIDL id from the XDG user directories; ids with no
/// counterpart here give a folder under the user's data directory or the
/// empty text.
std::string GetSpecialFolderPath(int csidl);

/// The XDG data folders, most important first: $XDG_DATA_HOME (else
/// ~/.local/share), then each folder of $XDG_DATA_DIRS (else /usr/local/share
/// and /usr/share). Relative entries are left out.
std::vector<std::string> GetXdgDataDirectories();
/// The same for configuration: $XDG_CONFIG_HOME (else ~/.config), then
/// $XDG_CONFIG_DIRS (else /etc/xdg).
std::vector<std::string> GetXdgConfigDirectories();

/// The private per-user temporary folder ($XDG_RUNTIME_DIR/zqy, else
/// /tmp/zqy-<uid>, else, when someone else made that name first, the
/// cache folder's zqy-run-<host>), created mode 0700 with its owner
/// checked, with a trailing backslash, as GetTempPath gives it. Empty on
/// failure.
std::string GetTempPath();

/// Makes a unique file in `dir` named prefix + hex number + ".tmp",
/// created exclusively (empty on failure). With `unique` non-zero the
/// number is used as given and nothing is created.
std::string GetTempFileName(const std::string& dir, const std::string& prefix, UINT unique = 0);

/// Stand-ins for the Windows and system folders: the host's /usr and /usr/bin.
std::string GetWindowsDirectory();
std::string GetSystemDirectory();

/// The running program's file path.
std::string GetModuleFileName();

}  // namespace plat
