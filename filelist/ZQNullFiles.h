#pragma once
// The placeholder a pane shows at start, in a new tab and in a tab being
// restored, until its first folder change completes: no items, the path
// "不明", no threads, and nothing allowed.

#include "filelist/ZQFileOperator.h"

class ZQNullFiles : public ZQFileOperator {
public:
    ZQNullFiles() = default;
    /// Deletes the items before the base goes.
    ~ZQNullFiles() override;

    std::unique_ptr<ZQFileList> Clone() const override;
    std::unique_ptr<ZQFileOperator> NewEmpty() const override;
    /// Reads nothing and counts as read; true.
    bool Read(const ZQPath& path) override;
    /// "不明".
    std::string GetDisplayPath() const override;
    /// No icon reader and no watch ever runs: true, true, false, true, true.
    bool StartIconReader() override;
    bool StopIconReader(bool wait) override;
    bool IsIconReaderRunning() const override;
    bool StartWatch() override;
    bool StopWatch(bool wait) override;
    /// 0: every command that checks capabilities refuses.
    std::uint32_t GetCapabilities() const override;
};
