#pragma once
// The directory remembered for each drive letter A to Z, as a command
// shell keeps one current directory per drive: every successful folder
// change remembers its folder for its drive, and new tabs, restored panes
// and the drive commands start from it. One process-wide table, loaded at
// start-up from the profile section "Directory" (keys "A:" to "Z:") and
// saved at exit.
//
// The static calls are thread-safe. Drive indexes are 0 (A) to 25 (Z); any
// other index is refused.

#include "common/ZQPath.h"
#include "filelist/ZQStringList.h"
#include "platform/WinTypes.h"

#include <string>

class ZQCurrentDir : public ZQStringList {
public:
    static constexpr int kDriveCount = 26;

    /// Empties the table: nothing is remembered for any drive.
    static void Init();
    /// Reads every drive's entry; a missing one stays empty (nothing is
    /// remembered for that drive).
    static void LoadAll();
    /// Writes every drive's entry; false when one could not be stored.
    static bool SaveAll();

    /// Stores `dir` for the drive as given; false for an index outside 0-25.
    static bool SetDriveDir(int drive, const std::string& dir);
    /// Remembers `path` for its drive after climbing to its nearest existing
    /// directory proves the drive is there: C:\work\gone is stored as given
    /// when C:\work exists. Refused (false, GetLastRememberError tells why)
    /// when nothing on the way exists or another thread holds the directory
    /// exclusively (ERROR_ACCESS_DENIED). A network path passes the checks
    /// and is stored nowhere.
    static bool RememberDir(const ZQPath& path);
    /// The process's current directory. One removed while the process
    /// stood in it (started from a folder deleted since) is named as it
    /// was, so that a folder change to it opens its nearest existing
    /// parent and says so; the home folder when the process cannot tell.
    static ZQPath GetProcessDir();
    /// The remembered directory of the process's current drive, remembering
    /// GetProcessDir when there is none; GetProcessDir itself when it has no
    /// drive letter.
    static ZQPath GetCurrentDir();
    /// The remembered directory of the drive; the drive's root when nothing
    /// or a path on another drive is remembered; "" outside 0-25.
    static ZQPath GetDriveDir(int drive);

    /// The error of the last refused RememberDir; 0 before any.
    static plat::DWORD GetLastRememberError();

    /// "Directory"
    static constexpr const char* kSection = "Directory";
    /// The profile key of a drive: 2 ⇒ "C:".
    static std::string DriveKey(int drive);

private:
    ZQCurrentDir();
    /// The process-wide table; callers hold the table's mutex.
    static ZQCurrentDir& Table();
    static bool IsDrive(int drive) { return drive >= 0 && drive < kDriveCount; }
};
