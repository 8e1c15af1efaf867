#include "common/ZQHook.h"

#include "common/ZQUiService.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace {

struct ZQHookList {
    std::mutex lock;
    std::vector<const ZQHookBase*> hooks;  // guarded by lock
};

// Made on first use, so that hooks declared in any file register during
// static initialisation whatever the order of the files.
ZQHookList& Hooks()
{
    static ZQHookList list;
    return list;
}

}  // namespace

ZQHookBase::ZQHookBase(std::string name) : m_name(std::move(name))
{
    ZQHookList& list = Hooks();
    std::lock_guard<std::mutex> hold(list.lock);
    list.hooks.push_back(this);
}

ZQHookBase::~ZQHookBase()
{
    ZQHookList& list = Hooks();
    std::lock_guard<std::mutex> hold(list.lock);
    list.hooks.erase(std::remove(list.hooks.begin(), list.hooks.end(), this), list.hooks.end());
}

std::vector<const ZQHookBase*> ZQHookBase::All()
{
    ZQHookList& list = Hooks();
    std::lock_guard<std::mutex> hold(list.lock);
    return list.hooks;
}

std::string NotBuiltYetText(const std::string& what)
{
    return what + "は未実装です";
}

void SayNotBuiltYet(const std::string& what)
{
    ZQUi().SetStatusText(NotBuiltYetText(what));
}
