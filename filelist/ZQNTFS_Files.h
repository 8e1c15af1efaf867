#pragma once
// A directory on a volume whose file system is NTFS-like (the journaling
// POSIX file systems, tmpfs, network shares): everything a file-system
// folder allows. Its order on disk is not kept, so writing the sort order
// back is done at once without touching the disk.

#include "filelist/ZQFileOperator.h"

class ZQNTFS_Files : public ZQFileOperator {
public:
    std::unique_ptr<ZQFileList> Clone() const override;
    std::unique_ptr<ZQFileOperator> NewEmpty() const override;
    /// kLocalCapabilities.
    std::uint32_t GetCapabilities() const override;
    /// kDone, and nothing changes on disk.
    int WriteSortOrder() override;
    /// A new ZQRenderNTFS bound to this object.
    std::unique_ptr<ZQRender> NewRenderer() const override;
};
