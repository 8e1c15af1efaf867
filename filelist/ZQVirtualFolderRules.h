#pragma once
// Which files open as folders: the one table of virtual-folder kinds by
// extension (ASCII case ignored), shared by folder creation and the Enter
// key, so both always agree on, for example, the TAR family.
//
// In table order: file tray "FTR"; LZH "LZH"; ZIP "ZIP"; ZIP "JAR", "WAR",
// "EAR" (a bit of "VFolder" of their own); the TAR family "TAR", "TGZ",
// "GZ", "BZ2", "RPM", "DEB"; CAB "CAB"; and a self-extracting LZH "EXE",
// which counts only when the LZH library is loaded and takes the file for
// an archive (ZQArchiverCheck).

#include "common/ZQPath.h"
#include "filelist/ZQArchiverCheck.h"
#include "platform/WinTypes.h"

#include <optional>
#include <string>
#include <vector>

/// The folder kinds a file may open as.
enum class ZQVirtualKind { kFileTray, kLzh, kZip, kTar, kCab };

struct ZQVirtualFolderRule {
    ZQVirtualKind kind;
    std::vector<std::string> extensions;
    /// The "VFolder" bit that lets Enter open it as a folder; 0: none needed.
    plat::DWORD vfolderBit;
    /// The library that reads it; none for file trays.
    std::optional<ZQArchiverCheck::Library> library;
    /// The "EXE" rule: only a self-extracting LZH archive counts.
    bool selfExtracting;
};

class ZQVirtualFolderRules {
public:
    /// What Enter does with a file.
    enum class Entry {
        kFile,             ///< views, edits or runs it
        kFolder,           ///< opens it as a folder
        kSelfExtracting,   ///< asks whether to open or to run it
    };

    /// The first rule whose extensions hold the file's; null for none. No
    /// library or option is asked.
    static const ZQVirtualFolderRule* FindByExtension(const ZQPath& file);

    /// The archive rule that folder creation uses for `file` (trays are not
    /// archives): by extension, and for "EXE" only when the check accepts
    /// it. "VFolder" and whether a library is loaded do not matter: a path
    /// typed into an archive opens it even when Enter would not.
    static const ZQVirtualFolderRule* RecogniseArchive(const ZQPath& file);

    /// What Enter (without Ctrl) does with the file `file`, by `vfolder`
    /// (the option "VFolder") and the loaded libraries.
    static Entry EnterAs(const ZQPath& file, plat::DWORD vfolder);
};
