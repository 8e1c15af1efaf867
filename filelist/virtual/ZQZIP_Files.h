#pragma once
// A ZIP archive (also JAR, WAR and EAR) as a folder: members are listed,
// viewed and copied out; the archive itself is never changed.

#include "filelist/virtual/ZQArchiveFiles.h"

class ZQZIP_Files : public ZQArchiveFiles {
public:
    std::unique_ptr<ZQFileList> Clone() const override;
    std::unique_ptr<ZQFileOperator> NewEmpty() const override;
    /// Copy from, move from, archive.
    std::uint32_t GetCapabilities() const override;

protected:
    ZQArchiverAccess::Library GetLibrary() const override;
    std::string GetExtractOptions() const override;
    std::uint32_t GetListMode() const override;
};
