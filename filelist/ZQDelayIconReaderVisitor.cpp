/*
 * Applies one batch of icons to a pane's list on the user-interface thread. Visit strips the
 * list's real path from each batch path to get a name and looks up the item of that name. It gives
 * the item the icon through GiveIcon, then reports the index through ReportChanged whether or not
 * an item was found.
 */
#include "filelist/ZQDelayIconReaderVisitor.h"

#include "common/ZQPath.h"
#include "filelist/ZQFileItem.h"
#include "filelist/ZQFileList.h"
#include "filelist/ZQFolderFactory.h"

#include <utility>

ZQDelayIconReaderVisitor::ZQDelayIconReaderVisitor(Batch batch, int pane) : m_batch(std::move(batch)), m_pane(pane)
{
}

bool ZQDelayIconReaderVisitor::Visit(ZQFileList& list)
{
    const std::string folder = list.GetRealPath().GetText();
    for (const auto& [path, icon] : m_batch) {
        ZQPath name(path);
        name.RemovePrefix(folder);
        const int index = list.IndexOfName(name.GetText());
        // A name the list does not have gets no icon, but its index is still reported on the next
        // line.
        if (ZQFileItem* item = list.ItemAt(index))
            GiveIcon(list, *item, icon);
        ReportChanged(index);
    }
    m_batch.clear();
    return true;
}

void ZQDelayIconReaderVisitor::GiveIcon(ZQFileList& list, ZQFileItem& item,
                                        const ZQSharedCountedPtr<ZQIconHandle>& icon)
{
    const bool hadIcon = static_cast<bool>(item.GetIcon());
    item.SetIcon(icon);
    // Only an item's first icon is counted, so a batch that repeats an item does not raise the
    // list's icon count twice.
    if (!hadIcon)
        list.AddIconCount();
}

void ZQDelayIconReaderVisitor::ReportChanged(int index) const
{
    // Without an existing factory there are no views to tell, and the report is dropped.
    if (ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance())
        factory->ItemChanged.Emit(m_pane, index);
}
