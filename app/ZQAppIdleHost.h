#pragma once
// The idle steps' view of the running program. Panes, archive folders and
// the bitmap cache do not exist yet, so their steps have nothing to do.

#include "app/ZQIdleHost.h"

class ZQServicesStandIn;

class ZQAppIdleHost final : public ZQIdleHost {
public:
    /// `services` may be null (gone at shut-down).
    void SetServices(ZQServicesStandIn* services) { m_services = services; }

    void StartIconReadersIfNeeded() override {}
    void PurgeThreads() override;
    void PurgeArchiveFolders() override {}
    void PurgeBitmapCache() override {}
    bool ServicesOnIdle() override;

private:
    ZQServicesStandIn* m_services = nullptr;
};
