/*
 * Gives queued icons to the tray items whose full path they were read for.
 */
#include "filelist/ZQTrayIconReaderVisitor.h"

#include "common/ZQPath.h"
#include "filelist/ZQFileItem.h"
#include "filelist/ZQFileList.h"

bool ZQTrayIconReaderVisitor::Visit(ZQFileList& list)
{
    Batch& batch = MutableBatch();
    const std::string folder = list.GetRealPath().GetText();
    // Stops once the batch is used up; erasing each used entry means one path fills at most one
    // item.
    for (int i = 0; i < list.GetCount() && !batch.empty(); ++i) {
        ZQFileItem& item = *list.ItemAt(i);
        if (item.GetIcon())
            continue;
        const auto found = batch.find(ZQPath::Join(folder, item.GetNameText()));
        if (found == batch.end())
            continue;
        GiveIcon(list, item, found->second);
        ReportChanged(i);
        batch.erase(found);
    }
    batch.clear();
    return true;
}
