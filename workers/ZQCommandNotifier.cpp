#include "workers/ZQCommandNotifier.h"

namespace {

class ZQNoNotifierFactory final : public ZQCommandNotifierFactory {
public:
    std::unique_ptr<ZQCommandNotifier> Create() override { return nullptr; }
};

ZQNoNotifierFactory g_standIn;
ZQHook<ZQCommandNotifierFactory> g_hook("ZQCommandNotifierFactory", g_standIn);

}  // namespace

ZQHook<ZQCommandNotifierFactory>& CommandNotifierFactoryHook()
{
    return g_hook;
}

std::unique_ptr<ZQCommandNotifier> CreateCommandNotifier()
{
    // A notifier that cannot be had means no events, never a failed command.
    try {
        return g_hook.Get().Create();
    } catch (...) {
        return nullptr;
    }
}
