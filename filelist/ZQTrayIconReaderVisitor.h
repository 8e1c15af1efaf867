#pragma once
// The icon batch visitor of file trays, whose entries are matched by full
// path: each item still without an icon looks for the list's real path
// joined with its name in the batch.

#include "filelist/ZQDelayIconReaderVisitor.h"

class ZQTrayIconReaderVisitor : public ZQDelayIconReaderVisitor {
public:
    using ZQDelayIconReaderVisitor::ZQDelayIconReaderVisitor;

    /// Items in order until the batch is used up; each one found gets its
    /// icon, is reported changed and leaves the batch. The rest of the
    /// batch is dropped; true.
    bool Visit(ZQFileList& list) override;
};
