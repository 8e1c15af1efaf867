#pragma once
// The wrapper of UNRAR32.DLL: RAR archives (extraction only).

#include "archiverwrap/ZQArchiver.h"

class ZQUnrar32 final : public ZQArchiver {
public:
    std::string GetDllName() const override { return "UNRAR32.DLL"; }
    bool IsArchiveFile(const std::string& file) override;
    std::unique_ptr<ZQArchiver> NewInstance() const override;

    /// Bound for the library's sake; nothing in the program calls them.
    int GetBackGroundMode();
    int SetBackGroundMode(int mode);

protected:
    std::string GetPrefix() const override { return "Unrar"; }
    void BindEntries() override;

private:
    ArchiverGetBackGroundModeProc m_getBackGroundMode = nullptr;
    ArchiverSetBackGroundModeProc m_setBackGroundMode = nullptr;
};
