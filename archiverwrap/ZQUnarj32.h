#pragma once
// The wrapper of UNARJ32J.DLL: ARJ archives (extraction only).

#include "archiverwrap/ZQArchiver.h"

class ZQUnarj32 final : public ZQArchiver {
public:
    std::string GetDllName() const override { return "UNARJ32J.DLL"; }
    bool IsArchiveFile(const std::string& file) override;
    std::unique_ptr<ZQArchiver> NewInstance() const override;

protected:
    void BindEntries() override;
};
