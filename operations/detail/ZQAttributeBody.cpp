/*
 * Runs one AttributreChanger over the snapshot's targets. The same changer is reused for every
 * target and is told whether several items are marked. Its Recurse() answer then decides whether
 * ApplyToTree also walks into target directories. Before each target, the slot gets the pause and
 * cancel check, the percent and the current name.
 */
#include "operations/detail/ZQAttributeBody.h"

#include "filelist/ZQFileItem.h"
#include "filelist/ZQFileOperator.h"
#include "operations/ApplyToTree.h"
#include "operations/AttributreChanger.h"
#include "operations/detail/ZQMarkPercent.h"

namespace zqoperations::detail {

namespace {

constexpr int kDone = 4;
constexpr int kCancelled = 5;
constexpr int kFailed = 7;

}  // namespace

ZQAttributeBody::ZQAttributeBody(ZQFileOperator& source) : m_source(source), m_slot(&source) {}

int ZQAttributeBody::Run()
{
    m_slot.SetRunning();
    const int count = m_source.GetCount();
    int index = m_source.FirstTarget();
    // FirstTarget returns the item count when nothing is targeted, and that case fails with 7.
    if (index == count)
        return kFailed;
    AttributreChanger changer;
    const bool several = m_source.GetMarkCount() > 1;
    const ZQPath folder = m_source.GetRealPath();
    int result = kDone;
    int processed = 0;
    for (; index != count; index = m_source.NextTarget(index)) {
        const ZQFileItem* item = m_source.ItemAt(index);
        // A missing item ends the loop, and the result gathered so far is returned.
        if (!item)
            break;
        if (item->IsParentDir())
            continue;
        if (m_slot.WaitWhilePausedThenCancelled())
            return kCancelled;
        m_slot.SetPercent(MarkPercent(processed, m_source.GetMarkCount()));
        m_slot.SetCurrentItem(item->GetNameText());
        const ZQPath path(folder.GetText(), item->GetNameText());
        const int changed = changer.Execute(path, several);
        // Any result other than 4, cancellation included, ends the whole command at once.
        if (changed != kDone)
            return changed;
        // A failed tree only marks the result as 7, and the remaining targets still run. Only a
        // cancelled tree stops the command.
        if (changer.Recurse() && WalkEnters(folder, path, item->GetAttributes())) {
            const int tree = ApplyToTree(path, &m_source, changer);
            if (tree == kCancelled)
                return kCancelled;
            if (tree != kDone)
                result = kFailed;
        }
        ++processed;
    }
    return result;
}


}  // namespace zqoperations::detail
