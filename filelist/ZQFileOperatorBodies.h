#pragma once
// The bodies of the file commands, which run on a command thread on the
// snapshot folder object of the command: copying, moving, deleting,
// recycling, time stamps, attributes, renaming, the archive commands, sort
// write-back, pasted or dropped path lists and shortcuts. ZQFileOperator's
// operation slots call them; the operations layer, which builds them,
// installs its implementation with SetFileOperatorBodies.
//
// Until one is installed each body says in the status bar that it is not
// built yet ("コピーは未実装です") and answers 7 (not possible).
// Every member may be called from any thread.

#include "common/ZQPath.h"
#include "platform/WinTypes.h"

#include <string>
#include <vector>

class ZQFileOperator;
struct ZQArchiveRequest;

class ZQFileOperatorBodies {
public:
    virtual ~ZQFileOperatorBodies() = default;

    virtual int CopyMarked(ZQFileOperator& source, const std::string& destination);
    virtual int MoveMarked(ZQFileOperator& source, const std::string& destination);
    virtual int DeleteMarked(ZQFileOperator& source);
    virtual int RecycleMarked(ZQFileOperator& source);
    virtual int SetTimestampsOfMarked(ZQFileOperator& source);
    virtual int SetAttributesOfMarked(ZQFileOperator& source);
    virtual int RenameMarked(ZQFileOperator& source);
    virtual int CompressMarked(ZQFileOperator& source, const ZQArchiveRequest& request);
    virtual int ConvertIsh(ZQFileOperator& source, const ZQPath& destination);
    virtual int ExtractMarked(ZQFileOperator& source, const ZQPath& destination, bool folderPerArchive,
                              bool overwrite);
    virtual int SelfExtracting(ZQFileOperator& source, const ZQPath& destination);
    virtual int WriteSortOrderOfDirectory(ZQFileOperator& source);
    /// Copies (effect without the move bit 2) or moves `paths` into `destination`.
    virtual int CopyMovePathList(const ZQPath& destination, plat::DWORD effect, const std::vector<std::string>& paths,
                                 ZQFileOperator& folder);
    /// A shortcut in `destination` to every path of `paths`.
    virtual int CreateShortcuts(const ZQPath& destination, const std::vector<std::string>& paths,
                                ZQFileOperator& folder);
};

/// The installed bodies, or the defaults.
ZQFileOperatorBodies& FileOperatorBodies();

/// Installs `bodies` (null: the defaults) and returns what was installed
/// before (null: the defaults). The caller keeps ownership; replace them
/// only while no command runs.
ZQFileOperatorBodies* SetFileOperatorBodies(ZQFileOperatorBodies* bodies);
