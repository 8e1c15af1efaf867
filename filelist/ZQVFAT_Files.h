#pragma once
// A directory on any other file system except a CD-ROM (the FAT family,
// network shares that report another name): everything a file-system
// folder allows, its sort order written back by rearranging the directory.

#include "filelist/ZQFileOperator.h"

class ZQVFAT_Files : public ZQFileOperator {
public:
    std::unique_ptr<ZQFileList> Clone() const override;
    std::unique_ptr<ZQFileOperator> NewEmpty() const override;
    /// A destination needs only its path: empties the listing and sets the
    /// real path without reading the folder; true.
    bool Reload(const ZQPath& path) override;
    /// kLocalCapabilities.
    std::uint32_t GetCapabilities() const override;
};
