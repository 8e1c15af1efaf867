#pragma once
// The icon reader of file trays: it reads as every icon reader, but its
// batches match icons to the tray's entries by full path
// (ZQTrayIconReaderVisitor).

#include "filelist/ZQDelayIconReader.h"

class ZQTrayIconReaer : public ZQDelayIconReader {
protected:
    std::unique_ptr<ZQDelayIconReaderVisitor> NewVisitor(ZQDelayIconReaderVisitor::Batch batch,
                                                         int pane) const override;
};
