#pragma once
// The bodies of the file commands, which run on a command thread on the
// snapshot folder object of the command: copying, moving, deleting,
// recycling, time stamps, attributes, renaming, the archive commands, sort
// write-back, pasted or dropped path lists and shortcuts. ZQFileOperator's
// operation slots call them; the composition root installs the operations
// layer's implementation (FileOperatorBodiesHook). The archive commands'
// bodies come with the archive folders; until then they say so.
//
// Until one is installed each body says in the status bar that it is not
// built yet ("コピーは未実装です") and answers 7 (not possible).
// Every member may be called from any thread.

#include "common/ZQHook.h"
#include "common/ZQPath.h"
#include "platform/WinTypes.h"

#include <string>
#include <vector>

class ZQFileOperator;
struct ZQArchiveRequest;

class ZQFileOperatorBodies {
public:
    virtual ~ZQFileOperatorBodies() = default;

    virtual int CopyMarked(ZQFileOperator& source, const std::string& destination) = 0;
    virtual int MoveMarked(ZQFileOperator& source, const std::string& destination) = 0;
    virtual int DeleteMarked(ZQFileOperator& source) = 0;
    virtual int RecycleMarked(ZQFileOperator& source) = 0;
    virtual int SetTimestampsOfMarked(ZQFileOperator& source) = 0;
    virtual int SetAttributesOfMarked(ZQFileOperator& source) = 0;
    virtual int RenameMarked(ZQFileOperator& source) = 0;
    virtual int CompressMarked(ZQFileOperator& source, const ZQArchiveRequest& request);
    virtual int ConvertIsh(ZQFileOperator& source, const ZQPath& destination);
    virtual int ExtractMarked(ZQFileOperator& source, const ZQPath& destination, bool folderPerArchive,
                              bool overwrite);
    virtual int SelfExtracting(ZQFileOperator& source, const ZQPath& destination);
    virtual int WriteSortOrderOfDirectory(ZQFileOperator& source) = 0;
    /// Copies (effect without the move bit 2) or moves `paths` into `destination`.
    virtual int CopyMovePathList(const ZQPath& destination, plat::DWORD effect, const std::vector<std::string>& paths,
                                 ZQFileOperator& folder) = 0;
    /// Copies (effect without the move bit 2) or moves `paths` into the
    /// archive of `request`, for the command of the archive folder `folder`.
    virtual int AddPathListToArchive(const ZQArchiveRequest& request, plat::DWORD effect,
                                     const std::vector<std::string>& paths, ZQFileOperator& folder);
    /// A shortcut in `destination` to every path of `paths`.
    virtual int CreateShortcuts(const ZQPath& destination, const std::vector<std::string>& paths,
                                ZQFileOperator& folder) = 0;
};

/// What answers while nothing is installed, as the header says; tests
/// derive their fakes from it.
class ZQFileOperatorBodiesStandIn : public ZQFileOperatorBodies {
public:
    int CopyMarked(ZQFileOperator& source, const std::string& destination) override;
    int MoveMarked(ZQFileOperator& source, const std::string& destination) override;
    int DeleteMarked(ZQFileOperator& source) override;
    int RecycleMarked(ZQFileOperator& source) override;
    int SetTimestampsOfMarked(ZQFileOperator& source) override;
    int SetAttributesOfMarked(ZQFileOperator& source) override;
    int RenameMarked(ZQFileOperator& source) override;
    int WriteSortOrderOfDirectory(ZQFileOperator& source) override;
    int CopyMovePathList(const ZQPath& destination, plat::DWORD effect, const std::vector<std::string>& paths,
                         ZQFileOperator& folder) override;
    int CreateShortcuts(const ZQPath& destination, const std::vector<std::string>& paths,
                        ZQFileOperator& folder) override;
};

/// The installed bodies, or the defaults.
ZQFileOperatorBodies& FileOperatorBodies();

ZQHook<ZQFileOperatorBodies>& FileOperatorBodiesHook();
