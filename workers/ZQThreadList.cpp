#include "workers/ZQThreadList.h"

#include "workers/ZQWorkThread.h"

namespace {

// The process-wide registry; lives from start-up to exit.
struct Registry {
    std::mutex lock;
    ZQThreadList* list = nullptr;
    bool shutDown = false;
};

Registry g_registry;

}  // namespace

ZQThreadList* ZQThreadList::Get()
{
    std::lock_guard guard(g_registry.lock);
    if (!g_registry.list && !g_registry.shutDown)
        g_registry.list = new ZQThreadList;
    return g_registry.list;
}

bool ZQThreadList::Shutdown()
{
    ZQThreadList* list = nullptr;
    {
        std::lock_guard guard(g_registry.lock);
        if (!g_registry.list)
            return false;
        g_registry.shutDown = true;
        list = g_registry.list;
        g_registry.list = nullptr;
    }
    // Outside the process-wide lock: a thread object deleted here may
    // itself ask for the registry.
    list->WaitForAll();
    delete list;
    return true;
}

void ZQThreadList::AllowNewInstance()
{
    std::lock_guard guard(g_registry.lock);
    g_registry.shutDown = false;
}

void ZQThreadList::WaitForAll()
{
    // A thread that found the registry before the shut-down began may
    // still add to it.
    for (bool waited = true; waited;) {
        std::list<ZQWorkThreadRef> entries;
        {
            std::lock_guard guard(m_lock);
            entries = m_entries;
        }
        waited = false;
        for (ZQWorkThreadRef& entry : entries) {
            if (entry->IsRunning()) {
                entry->StopAndWaitPumping();
                waited = true;
            }
        }
    }
}

void ZQThreadList::Add(const ZQWorkThreadRef& thread)
{
    std::lock_guard guard(m_lock);
    m_entries.push_back(thread);
}

void ZQThreadList::Purge()
{
    std::list<ZQWorkThreadRef> finished;
    {
        std::lock_guard guard(m_lock);
        for (auto entry = m_entries.begin(); entry != m_entries.end();) {
            auto next = std::next(entry);
            if (entry->UseCount() == 1)
                finished.splice(finished.end(), m_entries, entry);
            entry = next;
        }
    }
    // The objects are deleted here, in registration order, outside the
    // list's lock: a destructor may take as long as it needs.
    while (!finished.empty())
        finished.pop_front();
}

bool ZQThreadList::AnyRunning()
{
    Purge();
    std::lock_guard guard(m_lock);
    return !m_entries.empty();
}

std::string ZQThreadList::RunningNames()
{
    std::string names;
    std::lock_guard guard(m_lock);
    for (const ZQWorkThreadRef& entry : m_entries) {
        if (ZQWorkThread* thread = entry.Get())
            names += thread->GetName() + " ";
    }
    return names;
}
