#pragma once
// Changes a tab's folder without freezing the window: on its own thread it
// decides which folder can really be shown (falling back to an existing
// parent, or to the drive root after the medium was changed), creates the
// folder object for it through the folder factory, reads it, and posts the
// result to the user-interface thread (ZQPathChangerVisitor), which
// installs it in the tab.
//
// The changer reads only its own fields, its copy of the folder being left
// and the objects it creates; it owns the copy until Run ends and the new
// object until it is posted. A stop request before the post posts nothing.

#include "common/ZQPath.h"
#include "workers/ZQWorkThread.h"

#include <cstdint>
#include <memory>
#include <string>

class ZQFileList;
class ZQFileOperator;
class ZQFolderFactory;
class ZQFolderFactoryServices;

class ZQPathChanger : public ZQWorkThread {
public:
    /// Where the result goes: the pane, the tab's identity and the number
    /// of the change within that tab.
    struct Target {
        int pane = 0;
        std::uint64_t tabId = 0;
        std::uint64_t change = 0;
        /// The tab was locked when the change started.
        bool locked = false;
    };

    /// `factory` creates the folder objects; `services` tells whether a
    /// command runs. Both must outlive the thread.
    ZQPathChanger(ZQFolderFactory& factory, ZQFolderFactoryServices& services);
    /// Deletes a new folder object that was never posted.
    ~ZQPathChanger() override;

    /// The change to make: the tab it belongs to, an opened copy of the
    /// folder being left (its path and volume serial are compared), the
    /// target path, the name to put the cursor on afterwards and the mask
    /// to give the new object. Set before Start.
    void SetChange(const Target& target, std::unique_ptr<ZQFileList> leftFolder, const ZQPath& path,
                   const std::string& cursorName, const std::string& mask);

    /// Names the thread "PathChanger:" + the target path and starts it.
    bool Start() override;

    /// The identity of the tab the change is for.
    std::uint64_t GetTabId() const { return m_target.tabId; }
    /// Whether the change ends as soon as it is asked to, so that it need
    /// not hold quitting up: a file tray's read stops between two lines,
    /// however large the tray (a folder's listing ends only when the
    /// system answers).
    bool StopsAtOnce() const;

protected:
    bool Run() override;
    /// Creates and reads the folder object for `target`; true when one was
    /// read (it is then kept for the post).
    virtual bool ReadFolder(const ZQPath& target);

private:
    bool FindExistingPath(ZQPath& path) const;
    /// Reads `folder` (Reread); false when it could not be read.
    bool Read(ZQFileOperator& folder);

    ZQFolderFactory& m_factory;
    ZQFolderFactoryServices& m_services;
    Target m_target;
    std::unique_ptr<ZQFileList> m_leftFolder;
    ZQPath m_leftPath;
    ZQPath m_path;
    std::string m_cursorName;
    std::string m_mask;
    std::unique_ptr<ZQFileOperator> m_newFolder;
    /// Why the folder could not be read, when its library says.
    std::string m_failure;
    bool m_commandBusy = false;
};
