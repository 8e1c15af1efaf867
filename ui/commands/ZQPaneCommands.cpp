/*
 * Sets up one pane's command handlers and the helpers they share. The constructor registers each
 * group under the pane's scope and the destructor removes that whole scope, so the handlers go
 * with the object. Say sends text out through the view's status signal.
 */
#include "ui/commands/ZQPaneCommands.h"

#include "common/ZQHook.h"
#include "ui/views/CFilerView.h"

ZQPaneCommands::ZQPaneCommands(CFilerView& view, ZQFolderFactory& factory, ZQCommandDispatcher& commands)
    : m_view(view), m_factory(factory), m_commands(commands), m_pane(view.GetPane())
{
    RegisterCursorCommands();
    RegisterFileCommands();
    RegisterDisplayCommands();
    RegisterFolderCommands();
    RegisterTabCommands();
    RegisterRunCommands();
    RegisterToolCommands();
}

ZQPaneCommands::~ZQPaneCommands()
{
    m_commands.Unregister(ZQCommandDispatcher::PaneScope(m_pane));
}

void ZQPaneCommands::Register(int id, const ZQCommandDispatcher::Handler& handler)
{
    m_commands.Register(ZQCommandDispatcher::PaneScope(m_pane), id, handler);
}

void ZQPaneCommands::Register(int first, int last, const ZQCommandDispatcher::Handler& handler)
{
    m_commands.Register(ZQCommandDispatcher::PaneScope(m_pane), first, last, handler);
}

void ZQPaneCommands::SayNotBuiltYet(const std::string& what)
{
    Say(NotBuiltYetText(what));
}

void ZQPaneCommands::Say(const std::string& text)
{
    m_view.StatusText.Emit(text.c_str());
}
