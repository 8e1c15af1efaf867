#pragma once
// Where command slots and starters tell the add-ins that a command changed
// state: the automation event GotEvent(title, status, info). The
// composition root installs the automation layer's factory
// (CommandNotifierFactoryHook); each command thread makes its own notifier
// on its own thread. Until a factory is installed, or when it cannot make
// one, there is no notifier: commands run all the same and raise no events.

#include "common/ZQHook.h"

#include <memory>
#include <string>

class ZQCommandNotifier {
public:
    virtual ~ZQCommandNotifier() = default;
    /// Raises GotEvent with the three texts. Called from command threads and
    /// the user-interface thread; it must not wait for the add-ins (queue
    /// the event and return) and must not throw.
    virtual void ForceFire_GotEvent(const std::string& title, const std::string& status,
                                    const std::string& info) = 0;
};

class ZQCommandNotifierFactory {
public:
    virtual ~ZQCommandNotifierFactory() = default;
    /// A notifier for the calling thread; null when none can be had. Any
    /// thread; it may throw.
    virtual std::unique_ptr<ZQCommandNotifier> Create() = 0;
};

ZQHook<ZQCommandNotifierFactory>& CommandNotifierFactoryHook();

/// A new notifier from the installed factory; null when there is no
/// factory, or it made none or threw.
std::unique_ptr<ZQCommandNotifier> CreateCommandNotifier();
