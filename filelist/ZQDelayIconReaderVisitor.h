#pragma once
// Hands one batch of icons from an icon reader to a listing, on the
// user-interface thread. It applies to the current list of the pane the
// reader served, even when that list was replaced since: names that list
// does not have are skipped. Every path of the batch is reported to the
// views as a changed item of the pane (ZQFolderFactory::ItemChanged).

#include "common/ZQCountedPtr.h"
#include "filelist/ZQFileListVisitor.h"
#include "filelist/ZQIconHandle.h"

#include <map>
#include <string>

class ZQFileItem;

class ZQDelayIconReaderVisitor : public ZQFileListVisitor {
public:
    /// Full paths (real path of the list + name) and their icons.
    using Batch = std::map<std::string, ZQSharedCountedPtr<ZQIconHandle>>;

    ZQDelayIconReaderVisitor(Batch batch, int pane);

    /// Each path's name is the path less the list's real path; the item of
    /// that name gets the icon. The batch is emptied; true.
    bool Visit(ZQFileList& list) override;

    int GetPane() const { return m_pane; }
    const Batch& GetBatch() const { return m_batch; }

protected:
    /// Gives `item` the icon; the list counts one more loaded icon unless
    /// the item had one already.
    static void GiveIcon(ZQFileList& list, ZQFileItem& item, const ZQSharedCountedPtr<ZQIconHandle>& icon);
    /// Tells the views that the item at `index` of the pane changed (an
    /// index past the items: one that is no longer listed).
    void ReportChanged(int index) const;
    Batch& MutableBatch() { return m_batch; }

private:
    Batch m_batch;
    int m_pane;
};
