/*
 * Holds the hook for the command starters, together with the ZQViewStartersStandIn answers. These
 * work on the pane's current list from the folder factory: a drag offers a clone of that list with
 * copy, move and link allowed, and a drop pastes the paths into the folder resolved from the
 * dropped-on item.
 */
#include "ui/views/ZQViewStarters.h"

#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFolderFactory.h"
#include "ui/shell/ZQDragData.h"

#include <QWidget>

namespace {

ZQFileOperator* CurrentList(int pane)
{
    // With no existing factory the result is null, and both operations then return false.
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    return factory ? factory->GetCurrentList(pane) : nullptr;
}

ZQViewStartersStandIn g_standIn;
ZQHook<ZQViewStarters> g_hook("ZQViewStarters", g_standIn);

}  // namespace

bool ZQViewStartersStandIn::IssueDrag(QWidget& source, int pane)
{
    const ZQFileOperator* list = CurrentList(pane);
    if (!list || list->GetListedCount() == 0)
        return false;
    // True only when the drag ends in kDone; an empty list starts no drag.
    return ZQDragData::Drag(source, list->Clone(),
                            ZQFileOperator::kDropEffectCopy | ZQFileOperator::kDropEffectMove |
                                ZQFileOperator::kDropEffectLink) == ZQFileOperator::kDone;
}

bool ZQViewStartersStandIn::IssueDropData(int pane, const ZQDropRequest& drop)
{
    ZQFileOperator* list = CurrentList(pane);
    if (!list || drop.paths.empty())
        return false;
    // The folder is resolved from the item index, -1 included, by the list itself.
    const ZQPath destination = list->ResolveItemTarget(drop.index);
    return list->PasteFiles(drop.paths, destination, drop.effect) == ZQFileOperator::kDone;
}

ZQViewStarters& ViewStarters()
{
    return g_hook.Get();
}

ZQHook<ZQViewStarters>& ViewStartersHook()
{
    return g_hook;
}
