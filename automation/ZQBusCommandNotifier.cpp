/*
 * Each Create returns a new notifier that holds a shared reference to the one events sender. The
 * notifier's GotEvent forwards to ForceFire_GotEvent, which queues the command object's GotEvent
 * signal.
 */
#include "automation/ZQBusCommandNotifier.h"

#include "automation/ZQAutomationEvents.h"

namespace {

class ZQBusCommandNotifier final : public ZQCommandNotifier {
public:
    explicit ZQBusCommandNotifier(std::shared_ptr<ZQAutomationEvents> events) : m_events(std::move(events)) {}

    void ForceFire_GotEvent(const std::string& title, const std::string& status, const std::string& info) override
    {
        m_events->ForceFire_GotEvent(title, status, info);
    }

private:
    // The shared pointer keeps the sender alive while any notifier exists, even after the factory
    // is gone.
    const std::shared_ptr<ZQAutomationEvents> m_events;
};

}  // namespace

ZQBusCommandNotifierFactory::ZQBusCommandNotifierFactory(std::shared_ptr<ZQAutomationEvents> events)
    : m_events(std::move(events))
{
}

std::unique_ptr<ZQCommandNotifier> ZQBusCommandNotifierFactory::Create()
{
    return std::make_unique<ZQBusCommandNotifier>(m_events);
}
