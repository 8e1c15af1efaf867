#pragma once
// A directory on a CD-ROM: items can only be copied out of it. It is never
// watched, since nothing changes there.

#include "filelist/ZQFileOperator.h"

class ZQCDFS_Files : public ZQFileOperator {
public:
    std::unique_ptr<ZQFileList> Clone() const override;
    std::unique_ptr<ZQFileOperator> NewEmpty() const override;
    /// True without starting a watch.
    bool StartWatch() override;
    bool StopWatch(bool wait) override;
    /// kCdromCapabilities.
    std::uint32_t GetCapabilities() const override;
    /// kFailed, doing nothing: a CD-ROM cannot be changed.
    int DeleteTargets() override;
    int RecycleTargets() override;
    int MakeDirectory(const ZQPath& path) override;
    int WriteSortOrder() override;
};
