/*
 * Fills the information view's text fields from a file list. SetDrive sets the root, volume label,
 * drive type and free space; SetListing sets the mask, the mark counts, the marked size and the
 * cursor item's fields. Option bits pick the short unit form or grouped bytes for each size. The
 * item's size and attribute texts come from the list's own renderer, trimmed of blanks. With the
 * cursor on no listed item, every item field is cleared, so comparing two results sees no stale
 * values.
 */
#include "ui/views/ZQInfoTexts.h"

#include "common/ZQDriveInfo.h"
#include "common/ZQSizeText.h"
#include "filelist/ZQFileItem.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/render/ZQRender.h"
#include "platform/VolumeApi.h"

#include <cstdio>
#include <memory>

namespace {

// Strips leading and trailing blanks only. '  12 KB ' gives '12 KB', and an empty or all-blank
// text gives an empty string.
std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string SizeText(std::uint64_t size, bool units)
{
    return units ? FormatSizeShort(size) : FormatSizeGrouped(size);
}

}  // namespace

void ZQInfoTexts::SetDrive(const ZQFileOperator& list, int options)
{
    const ZQPath& path = list.GetPath();
    const std::string rootText = path.GetRoot();
    // A drive path keeps its first two characters, such as 'C:'. Any other root is kept whole, and
    // an empty one becomes a single blank.
    if (path.GetDriveIndex() >= 0)
        root = rootText.substr(0, 2);
    else
        root = rootText.empty() ? " " : rootText;
    label = list.GetVolumeLabel().empty() ? " " : list.GetVolumeLabel();
    // The drive type is asked only when there is a root.
    driveType = rootText.empty() ? std::string() : DriveTypeTextOf(rootText);
    freeSpace = SizeText(list.GetFreeBytes(), options & kFreeSpaceUnits);
}

void ZQInfoTexts::SetListing(const ZQFileOperator& list, int options, plat::DWORD normal, plat::DWORD directory)
{
    mask = list.GetMask();
    char counts[64];
    // %4d pads each count to four columns, so 3 marks of 120 listed give '   3/ 120 Mark(s)'.
    std::snprintf(counts, sizeof counts, "%4d/%4d Mark(s)", list.GetMarkCount(),
                  list.GetFileCount() + list.GetDirectoryCount());
    marks = counts;
    markedSize = SizeText(list.GetMarkedSize(), options & kMarkedSizeUnits);

    // The item is looked up only when the cursor is a listed index.
    const ZQFileItem* item = list.IsListedIndex(list.GetCursor()) ? list.ItemAt(list.GetCursor()) : nullptr;
    hasItem = item != nullptr;
    if (!item) {
        itemColor = normal;
        longName = shortName = size = attributes = {};
        createdDate = createdTime = accessDate = accessTime = writeDate = writeTime = {};
        return;
    }
    std::uint32_t color = 0;
    // The extension colour wins whenever GetColor reports one; otherwise a directory takes
    // `directory` and anything else `normal`.
    itemColor = item->GetColor(color) ? color : item->IsDirectory() ? directory : normal;
    longName = plat::NameForDisplay(item->GetNameText());
    shortName = plat::NameForDisplay(item->GetShortDisplay());
    // A renderer is made for each call and released on return.
    const std::unique_ptr<ZQRender> renderer = list.NewRenderer();
    std::string text;
    renderer->RenderSize(text, *item, (options & kFileSizeUnits) ? ZQRender::kSizeShort : ZQRender::kSizeLong);
    size = Trimmed(text);
    text.clear();
    renderer->RenderAttributes(text, *item);
    attributes = Trimmed(text);
    createdDate = item->GetCreationTime().FormatDate();
    createdTime = item->GetCreationTime().FormatTimeText();
    accessDate = item->GetAccessTime().FormatDate();
    accessTime = item->GetAccessTime().FormatTimeText();
    writeDate = item->GetWriteTime().FormatDate();
    writeTime = item->GetWriteTime().FormatTimeText();
}
