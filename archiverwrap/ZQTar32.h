#pragma once
// The wrapper of TAR32.DLL: TAR and its compressed forms, single compressed files, RPM and DEB.

#include "archiverwrap/ZQArchiver.h"

class ZQTar32 final : public ZQArchiver {
public:
    std::string GetDllName() const override { return "TAR32.DLL"; }
    bool GetCreateTime(ArchiveHandle archive, ZQFileTime* time) override;
    bool GetAccessTime(ArchiveHandle archive, ZQFileTime* time) override;
    bool GetWriteTime(ArchiveHandle archive, ZQFileTime* time) override;
    bool IsArchiveFile(const std::string& file) override;
    std::unique_ptr<ZQArchiver> NewInstance() const override;

protected:
    void BindEntries() override;
};
