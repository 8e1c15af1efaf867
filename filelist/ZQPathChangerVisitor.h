#pragma once
// The result of a path changer, applied on the user-interface thread: it
// installs the new folder object in the tab the change was started for,
// starts its watch, puts the cursor on the name asked for and reports the
// change.
//
// The result is dropped when it is no longer wanted: the tab was closed or
// moved to the other pane, it was locked since, a later change was started
// for it (the latest change wins, whatever order results arrive in), or it
// shows another folder than the one the change left. A tab whose change is
// dropped or fails gets its folder watch back.
//
// The visitor owns the new object until it is installed; an object never
// installed is retired with the visitor.

#include "common/ZQPath.h"
#include "filelist/ZQFolderFactoryVisitor.h"
#include "filelist/ZQPathChanger.h"

#include <memory>
#include <string>

class ZQFileOperator;
class ZQTab;

class ZQPathChangerVisitor : public ZQFolderFactoryVisitor {
public:
    /// `folder` is the read object, or null when the change failed;
    /// `failure` then says why, when something could tell.
    ZQPathChangerVisitor(const ZQPathChanger::Target& target, const ZQPath& leftPath, const ZQPath& requestedPath,
                         std::unique_ptr<ZQFileOperator> folder, const std::string& cursorName, bool commandBusy,
                         const std::string& failure);
    ~ZQPathChangerVisitor() override;

    /// True when the object was installed.
    bool Visit(ZQFolderFactory& factory) override;

private:
    bool IsWanted(const ZQTab& tab) const;
    void PutCursor(ZQFileOperator& list) const;

    ZQPathChanger::Target m_target;
    ZQPath m_leftPath;
    ZQPath m_requestedPath;
    std::unique_ptr<ZQFileOperator> m_folder;
    std::string m_cursorName;
    bool m_commandBusy;
    std::string m_failure;
};
