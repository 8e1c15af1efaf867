#include "workers/ZQCommandNotifier.h"

#include <mutex>

namespace {

std::mutex g_lock;
ZQCommandNotifierFactory g_factory;  // guarded by g_lock

}  // namespace

void SetCommandNotifierFactory(ZQCommandNotifierFactory factory)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_factory = std::move(factory);
}

std::unique_ptr<ZQCommandNotifier> CreateCommandNotifier()
{
    ZQCommandNotifierFactory factory;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        factory = g_factory;
    }
    if (!factory)
        return nullptr;
    // A notifier that cannot be had means no events, never a failed command.
    try {
        return factory();
    } catch (...) {
        return nullptr;
    }
}
