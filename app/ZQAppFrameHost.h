#pragma once
// The main window's view of the application: the document's key table,
// the options, the application's own commands and the services object's
// shut-down. User-interface thread only.

#include "ui/mainframe/ZQFrameHost.h"

#include <functional>

class CFilerDoc;

class ZQAppFrameHost final : public ZQFrameHost {
public:
    explicit ZQAppFrameHost(CFilerDoc& doc) : m_doc(doc) {}

    /// What ShutdownServices runs; nothing when empty.
    void SetServicesShutdown(std::function<void()> shutdown) { m_shutdown = std::move(shutdown); }

    int TranslateAccelerator(const ZQKeyCode& key) override;
    void ReloadKeyTable() override;
    void SaveOptions() override;
    void ReloadOptions() override;
    bool OnAppCommand(int id) override;
    bool AnyCommandBusy() override;
    void ShutdownServices() override;

private:
    CFilerDoc& m_doc;
    std::function<void()> m_shutdown;
};
