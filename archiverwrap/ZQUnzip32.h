#pragma once
// The wrapper of UNZIP32.DLL: ZIP archives and the Java kinds (JAR, WAR, EAR).

#include "archiverwrap/ZQArchiver.h"

class ZQUnzip32 final : public ZQArchiver {
public:
    std::string GetDllName() const override { return "UNZIP32.DLL"; }
    bool GetCreateTime(ArchiveHandle archive, ZQFileTime* time) override;
    bool GetAccessTime(ArchiveHandle archive, ZQFileTime* time) override;
    bool GetWriteTime(ArchiveHandle archive, ZQFileTime* time) override;
    bool IsArchiveFile(const std::string& file) override;
    std::unique_ptr<ZQArchiver> NewInstance() const override;

protected:
    void BindEntries() override;
};
