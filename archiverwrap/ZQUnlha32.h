#pragma once
// The wrapper of UNLHA32.DLL: LZH archives, self-extracting ones included.

#include "archiverwrap/ZQArchiver.h"

class ZQUnlha32 final : public ZQArchiver {
public:
    std::string GetDllName() const override { return "UNLHA32.DLL"; }
    int ClearOwnerWindow() override;
    bool GetCreateTime(ArchiveHandle archive, ZQFileTime* time) override;
    bool GetAccessTime(ArchiveHandle archive, ZQFileTime* time) override;
    bool GetWriteTime(ArchiveHandle archive, ZQFileTime* time) override;
    bool IsArchiveFile(const std::string& file) override;
    std::unique_ptr<ZQArchiver> NewInstance() const override;

    /// The name-clash callback asked before each member an extraction
    /// writes; 0 when the library has no such entry.
    int SetEnumMembersProc(ArchiverEnumMembersCallback callback);
    int ClearEnumMembersProc();
    /// The callback the rename command asks for new names; 0 when the
    /// library has no such entry.
    int SetRenameProc(ArchiverRenameCallback callback);

protected:
    void BindEntries() override;
};
