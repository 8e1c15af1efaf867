/*
 * Hands each icon batch, with its pane, to a new tray visitor that matches icons by full path.
 */
#include "filelist/ZQTrayIconReaer.h"

#include "filelist/ZQTrayIconReaderVisitor.h"

#include <utility>

std::unique_ptr<ZQDelayIconReaderVisitor> ZQTrayIconReaer::NewVisitor(ZQDelayIconReaderVisitor::Batch batch,
                                                                       int pane) const
{
    return std::make_unique<ZQTrayIconReaderVisitor>(std::move(batch), pane);
}
