/*
 * Fills a tray entry's second row with its comment. An entry without a comment, or an index with
 * no item, falls back to the base row, which is empty for a missing item.
 */
#include "filelist/render/ZQRenderFileTray.h"

#include "filelist/ZQFileItem.h"
#include "filelist/ZQFileList.h"

void ZQRenderFileTray::RenderItem(int index, std::string& line) const
{
    const ZQFileItem* item = GetList() != nullptr ? GetList()->ItemAt(index) : nullptr;
    if (item == nullptr || item->GetComment().empty()) {
        ZQRender::RenderItem(index, line);
        return;
    }
    RenderDetailRow(line, item->GetComment());
}

int ZQRenderFileTray::LinesPerItem() const
{
    return 2;
}
