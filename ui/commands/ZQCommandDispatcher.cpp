/*
 * Maps command ids to handlers in four scopes, two panes, the frame and the application, and runs
 * a command in the first scope that serves it. Execute asks the activePane callback on every call,
 * so a pane switch takes effect at once. Handlers are copied before they run, so a handler may
 * register or unregister handlers while it runs.
 */
#include "ui/commands/ZQCommandDispatcher.h"

#include <utility>

ZQCommandDispatcher::ZQCommandDispatcher(std::function<int()> activePane) : m_activePane(std::move(activePane)) {}

void ZQCommandDispatcher::Register(Scope scope, int id, Handler handler)
{
    // A second Register for the same id and scope replaces the earlier handler.
    m_handlers[scope][id] = std::move(handler);
}

void ZQCommandDispatcher::Register(Scope scope, int first, int last, const Handler& handler)
{
    // Each id gets its own copy of the handler; if `first` is greater than `last`, nothing is
    // registered.
    for (int id = first; id <= last; ++id)
        Register(scope, id, handler);
}

void ZQCommandDispatcher::Unregister(Scope scope)
{
    m_handlers[scope].clear();
}

bool ZQCommandDispatcher::Execute(int id) const
{
    // The short-circuit stops at the first scope that serves the id, so a pane handler hides the
    // frame's and the application's.
    return Run(PaneScope(m_activePane()), id) || Run(kFrame, id) || Run(kApplication, id);
}

bool ZQCommandDispatcher::ExecuteOnPane(int pane, int id) const
{
    return Run(PaneScope(pane), id);
}

bool ZQCommandDispatcher::Run(Scope scope, int id) const
{
    // `scope` is one of the four enum values, so the array index is always in range.
    const auto found = m_handlers[scope].find(id);
    if (found == m_handlers[scope].end())
        return false;
    // A copy: the handler may replace or forget itself while it runs (a
    // command that closes what registered it).
    const Handler handler = found->second;
    handler(id);
    return true;
}
