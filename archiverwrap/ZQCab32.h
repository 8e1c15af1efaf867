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

    /// Bound for the library's sake; nothing in the program calls them.
    int GetBackGroundMode();
    int SetBackGroundMode(int mode);

protected:
    std::string GetPrefix() const override { return "Cab"; }
    void BindEntries() override;

private:
    ArchiverGetBackGroundModeProc m_getBackGroundMode = nullptr;
    ArchiverSetBackGroundModeProc m_setBackGroundMode = nullptr;
    ArchiverGetDosWordProc m_getDate = nullptr;
    ArchiverGetDosWordProc m_getTime = nullptr;
};
