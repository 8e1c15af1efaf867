#pragma once
// Where a file view hands the drags it starts and the drops it receives:
// the command starters, which give them to a command slot. The view turns
// a drop's data into plain values first, so nothing here reads the drop.
//
// Until the composition root installs the command starters
// (ViewStartersHook), a drag offers the targets of the pane's current list
// directly, and a drop is handed to that list's paste operation on the
// item's target folder.
// User-interface thread only.

#include "common/ZQHook.h"
#include "platform/WinTypes.h"

#include <string>
#include <vector>

class QWidget;

/// A drop, as plain values.
struct ZQDropRequest {
    /// The dropped files, in program grammar.
    std::vector<std::string> paths;
    /// 1 copy, 2 move, 4 link.
    plat::DWORD effect = 0;
    /// MK_* buttons and keys held at the drop.
    unsigned int keyState = 0;
    /// The item under the drop point; -1 for none.
    int index = -1;
    /// Its name; empty for none.
    std::string itemName;
    /// The drop point on the screen.
    int x = 0;
    int y = 0;
};

class ZQViewStarters {
public:
    virtual ~ZQViewStarters() = default;

    /// Drags the targets of `pane`'s current list out of `source`; false
    /// when there is nothing to drag.
    virtual bool IssueDrag(QWidget& source, int pane) = 0;
    /// Hands the drop on `pane` over; false when it could not be.
    virtual bool IssueDropData(int pane, const ZQDropRequest& drop) = 0;
};

/// What answers while nothing is installed, as the header says; tests
/// derive their fakes from it.
class ZQViewStartersStandIn : public ZQViewStarters {
public:
    bool IssueDrag(QWidget& source, int pane) override;
    bool IssueDropData(int pane, const ZQDropRequest& drop) override;
};

/// The installed starters, or the stand-in.
ZQViewStarters& ViewStarters();

ZQHook<ZQViewStarters>& ViewStartersHook();
