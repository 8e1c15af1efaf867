#include "ui/views/DIBManager.h"

#include <utility>

namespace {

DIBManager* g_instance = nullptr;
bool g_destroyed = false;

}  // namespace

DIBManager* DIBManager::GetInstance()
{
    if (!g_instance && !g_destroyed)
        g_instance = new DIBManager;
    return g_instance;
}

bool DIBManager::Destroy()
{
    g_destroyed = true;
    const bool existed = g_instance != nullptr;
    delete std::exchange(g_instance, nullptr);
    return existed;
}

void DIBManager::AllowNewInstance()
{
    g_destroyed = false;
}
