#pragma once
// Command progress for automation clients: every command thread's notifier
// raises GotEvent through the one events sender, which queues the signal
// and never waits for a receiver.

#include "workers/ZQCommandNotifier.h"

#include <memory>

class ZQAutomationEvents;

class ZQBusCommandNotifierFactory final : public ZQCommandNotifierFactory {
public:
    /// The notifiers share `events`, so that a command thread that outlives
    /// the factory still has somewhere to send.
    explicit ZQBusCommandNotifierFactory(std::shared_ptr<ZQAutomationEvents> events);

    std::unique_ptr<ZQCommandNotifier> Create() override;

private:
    const std::shared_ptr<ZQAutomationEvents> m_events;
};
