#pragma once
// The file views' drags and drops handed to the command starters: the
// files dropped on a pane are copied, moved or linked on a command thread
// of their own while the panes stay usable, and a drag takes its snapshot
// through a command slot as every command does. Install it
// (ViewStartersHook) while the views live. User-interface thread only.

#include "ui/views/ZQViewStarters.h"

class ZQCommandViewStarters final : public ZQViewStarters {
public:
    bool IssueDrag(QWidget& source, int pane) override;
    bool IssueDropData(int pane, const ZQDropRequest& drop) override;
};
