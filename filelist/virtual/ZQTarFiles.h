#pragma once
// A TAR archive or one of its compressed forms (TGZ, GZ, BZ2, and RPM and
// DEB packages) as a folder: members are listed, viewed and copied out;
// the archive itself is never changed. The TAR library takes its paths
// with slashes and the destination after the names ("-o dest/").

#include "filelist/virtual/ZQArchiveFiles.h"

class ZQTarFiles : public ZQArchiveFiles {
public:
    std::unique_ptr<ZQFileList> Clone() const override;
    std::unique_ptr<ZQFileOperator> NewEmpty() const override;
    /// Copy from, move from, archive.
    std::uint32_t GetCapabilities() const override;

protected:
    ZQArchiverAccess::Library GetLibrary() const override;
    std::string GetExtractOptions() const override;
    std::uint32_t GetListMode() const override;
    bool RunCommandLine(const std::string& line, const ZQPath& destination,
                        const std::vector<std::string>& names) override;
};
