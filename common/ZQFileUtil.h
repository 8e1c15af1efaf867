#pragma once
// Small file and name helpers shared by the file operations, the dialogs
// and the settings. All report failure by their result and show nothing.

#include "common/ZQPath.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <functional>
#include <string>

/// Renames a file once. A change of letter case only goes through an
/// intermediate name on a volume that ignores case (the FAT family), where
/// a direct rename would find the name taken by the file itself; when the
/// last step fails there, the file keeps its old name and the result is
/// false.
bool RenameViaTempName(const std::string& oldPath, const std::string& newPath);

/// The first free name of the form name.ext, name(2).ext, name(3).ext, ...
/// A "(n)" already at the end of the name is replaced, unless it is the
/// whole name: "x(2).txt" => "x.txt" or "x(3).txt"; "(2).txt" => "(2).txt"
/// or "(2)(2).txt". `cancelled`, when given, is asked before each try.
/// False when no name was found, with the last error saying why:
/// ERROR_FILENAME_EXCED_RANGE when the name has become too long for the
/// file system, ERROR_CANCELLED when `cancelled` said so, ERROR_FILE_EXISTS
/// when every number up to 999998 is taken. `taken`, when given, decides
/// which names are taken instead of the disk (names inside an archive).
bool MakeUniqueFileName(const ZQPath& path, ZQPath& unique, const std::function<bool()>& cancelled = {},
                        const std::function<bool(const ZQPath&)>& taken = {});

/// Creates every missing level of `path`; the first component (a root, or
/// a relative path's first name) is taken as it stands. True when every
/// level now is a directory; false with the last error set for an empty
/// path (ERROR_PATH_NOT_FOUND), a level that is a file
/// (ERROR_ALREADY_EXISTS), or a level that cannot be made.
bool CreateDirectoryTree(const std::string& path);

/// The running program's directory, without a trailing backslash.
ZQPath GetModuleDir();

/// The size FindFirstFile reports for `path`; 0 when nothing is found.
std::uint64_t GetFileSize64(const std::string& path);

/// The path `path` stands for once its links are followed, in `resolved`:
/// 0, or the error that kept it from being found (`resolved` unchanged).
/// "T:\link.txt" (link to T:\data) ⇒ "T:\data.txt".
plat::DWORD ResolveFinalPath(const std::string& path, std::string& resolved);

/// Deletes a file, link or folder with everything in it, as far as it
/// can, and reports nothing. A link is removed itself; its target is never
/// touched.
void RemoveTreeQuietly(const std::string& path);

struct ZQDirectorySize {
    plat::DWORD clusterSize = 0;
    std::uint64_t totalBytes = 0;
    std::uint64_t allocatedBytes = 0;  ///< each file rounded up to whole clusters
};

/// Sums the files of `path` (a file, or a folder and all its subfolders).
/// Links add nothing and are never entered, so a link loop ends and
/// nothing outside the tree is counted. Nothing is summed when the
/// volume's cluster size is unknown (clusterSize 0).
ZQDirectorySize ComputeDirectorySize(const std::string& path);

/// A program the system can start: the extension EXE, COM, BAT or CMD
/// (ASCII case ignored), or a file that runs here by its contents (an ELF
/// program or a script with an interpreter line).
bool IsExecutableFile(const std::string& path);

/// Splits a command line into the program and its arguments, both trimmed:
/// "prog -x y" => "prog", "-x y"; "\"C:\a b\p.exe\" -x" => "\"C:\a b\p.exe\"", "-x".
/// An opening double quote without its closing one gives the whole text as
/// the program, no arguments, and false.
bool SplitCommandLine(const std::string& commandLine, std::string& program, std::string& arguments);
