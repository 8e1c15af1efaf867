#pragma once
// The wrapper of UNRAR32.DLL: RAR archives (extraction only).

#include "archiverwrap/ZQArchiver.h"

class ZQUnrar32 final : public ZQArchiver {
public:
    std::string GetDllName() const override { return "UNRAR32.DLL"; }
    bool IsArchiveFile(const std::string& file) override;
    std::unique_ptr<ZQArchiver> NewInstance() const override;

protected:
    void BindEntries() override;
};
