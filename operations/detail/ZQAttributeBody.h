#pragma once
// The body that gives the targets of a snapshot new attributes, on the
// command thread that holds the snapshot: the dialog once (for the only
// target, or for the first of several, whose answer then holds for all),
// and, when its subdirectory check is on, the same change for everything
// inside every target directory. No report lines are written.

#include "operations/detail/ZQEngineSlot.h"

class ZQFileOperator;

namespace zqoperations::detail {

class ZQAttributeBody {
public:
    explicit ZQAttributeBody(ZQFileOperator& source);
    /// 4 done; 5 cancelled; 7 no target, a target whose attributes could
    /// not be set (which ends the command), or a failure inside a tree
    /// (after the other targets were done).
    int Run();

private:
    ZQFileOperator& m_source;
    ZQEngineSlot m_slot;
};

}  // namespace zqoperations::detail
