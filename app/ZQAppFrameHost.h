#pragma once
// The main window's view of the application: the document's key table,
// the options, the application's own commands and the services object's
// shut-down. User-interface thread only.

#include "ui/ZQFrameHost.h"

class CFilerDoc;
class ZQServicesStandIn;

class ZQAppFrameHost final : public ZQFrameHost {
public:
    explicit ZQAppFrameHost(CFilerDoc& doc) : m_doc(doc) {}

    /// `services` may be null (gone at shut-down).
    void SetServices(ZQServicesStandIn* services) { m_services = services; }

    int TranslateAccelerator(const ZQKeyCode& key) override;
    void ReloadKeyTable() override;
    void SaveOptions() override;
    void ReloadOptions() override;
    bool OnAppCommand(int id) override;
    bool AnyCommandBusy() override;
    void ShutdownServices() override;

private:
    CFilerDoc& m_doc;
    ZQServicesStandIn* m_services = nullptr;
};
