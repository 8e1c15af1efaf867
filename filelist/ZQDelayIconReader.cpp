/*
 * Reads icon keys for a listing's items that have no icon yet, on a worker thread. CollectItems
 * copies each such item's full path and attributes, plus the pane. Run walks those copies in path
 * order, gets each key through ReadIcon, and gathers the results into batches. PostBatch hands
 * each batch to the pane's list as a visitor. IconForKey caches one handle per key in m_icons, so
 * every entry of one kind shares the same handle.
 */
#include "filelist/ZQDelayIconReader.h"

#include "common/ZQClock.h"
#include "common/ZQPath.h"
#include "filelist/ZQFileItem.h"
#include "filelist/ZQFileList.h"
#include "filelist/ZQMimeTypeSource.h"
#include "filelist/ZQVisitorPost.h"

#include <utility>

ZQDelayIconReader::ZQDelayIconReader() : ZQWorkThread("IconReader") {}

void ZQDelayIconReader::CollectItems(const ZQFileList& list)
{
    const std::string folder = list.GetRealPath().GetText();
    // Items that already carry an icon are skipped. m_entries is a map, so a second item that
    // joins to an already taken path keeps the first one's attributes.
    for (int i = 0; i < list.GetCount(); ++i) {
        const ZQFileItem& item = *list.ItemAt(i);
        if (!item.GetIcon())
            m_entries.emplace(ZQPath::Join(folder, item.GetNameText()), item.GetAttributes());
    }
    m_pane = list.GetPane();
}

ZQSharedCountedPtr<ZQIconHandle> ZQDelayIconReader::ReadIcon(const std::string& path, plat::DWORD attributes)
{
    const std::string name = ZQPath(path).GetFileName();
    // The name is checked before the attributes, so ".." gets the parent key even when its
    // attributes mark a directory.
    if (name == "..")
        return IconForKey(kParentFolderKey);
    if (attributes & plat::FILE_ATTRIBUTE_DIRECTORY)
        return IconForKey(kDirectoryKey);
    std::string type = MimeTypeSource().MimeTypeForName(name);
    return IconForKey(type.empty() ? std::string(kUnknownKey) : std::move(type));
}

ZQSharedCountedPtr<ZQIconHandle> ZQDelayIconReader::IconForKey(const std::string& key)
{
    // operator[] inserts an empty pointer for a new key, and that pointer is filled once. Later
    // calls for the same key return that same handle.
    ZQSharedCountedPtr<ZQIconHandle>& icon = m_icons[key];
    if (!icon)
        icon = ZQSharedCountedPtr<ZQIconHandle>(new ZQIconHandle(key));
    return icon;
}

bool ZQDelayIconReader::Run()
{
    ZQDelayIconReaderVisitor::Batch batch;
    plat::DWORD last = Clock().TickCount();
    for (const auto& [path, attributes] : m_entries) {
        if (StopRequested())
            break;
        batch.emplace(path, ReadIcon(path, attributes));
        const plat::DWORD now = Clock().TickCount();
        // Unsigned subtraction keeps the interval right across a tick-count wraparound. For
        // example, last 1000 and now 1600 give 600, which exceeds 500, so the batch is posted and
        // std::exchange leaves an empty one to fill.
        if (now - last > kBatchInterval.count()) {
            PostBatch(std::exchange(batch, {}));
            last = now;
        }
    }
    // What remains is posted once at the end. After a stop has been asked for, PostBatch drops it.
    if (!batch.empty())
        PostBatch(std::move(batch));
    return true;
}

void ZQDelayIconReader::PostBatch(ZQDelayIconReaderVisitor::Batch batch)
{
    if (StopRequested())
        return;
    PostFileListVisitor(m_pane, NewVisitor(std::move(batch), m_pane));
}

std::unique_ptr<ZQDelayIconReaderVisitor> ZQDelayIconReader::NewVisitor(ZQDelayIconReaderVisitor::Batch batch,
                                                                         int pane) const
{
    return std::make_unique<ZQDelayIconReaderVisitor>(std::move(batch), pane);
}
