/*
 * Passes the views' drags straight to the command starters and turns a drop request into a drop
 * command for the same pane.
 */
#include "ui/commands/ZQCommandViewStarters.h"

#include "operations/ZQCommandStarters.h"
#include "operations/ZQCommandThread.h"

bool ZQCommandViewStarters::IssueDrag(QWidget&, int pane)
{
    return ZQCommandStarters::IssueDrag(pane);
}

bool ZQCommandViewStarters::IssueDropData(int pane, const ZQDropRequest& drop)
{
    // A drop with no paths starts nothing and reports false.
    if (drop.paths.empty())
        return false;
    ZQCommandDrop command;
    command.paths = drop.paths;
    command.effect = drop.effect;
    command.index = drop.index;
    return ZQCommandStarters::IssueDropData(pane, command);
}
