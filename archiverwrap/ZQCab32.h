/*
 * Declares the CAB32.DLL wrapper, which overrides the library name, the three member-time getters,
 * the archive test and NewInstance, and binds its own entries.
 */
#pragma once
// The wrapper of CAB32.DLL: CAB archives, cabinets inside programs included.

#include "archiverwrap/ZQArchiver.h"

class ZQCab32 final : public ZQArchiver {
public:
    std::string GetDllName() const override { return "CAB32.DLL"; }
    bool GetCreateTime(ArchiveHandle archive, ZQFileTime* time) override;
    bool GetAccessTime(ArchiveHandle archive, ZQFileTime* time) override;
    bool GetWriteTime(ArchiveHandle archive, ZQFileTime* time) override;
    bool IsArchiveFile(const std::string& file) override;
    std::unique_ptr<ZQArchiver> NewInstance() const override;

protected:
    void BindEntries() override;
};
