#pragma once
// The file views' drops handed to the command starters, so that the files
// dropped on a pane are copied, moved or linked on a command thread of
// their own while the panes stay usable. Drags keep the defaults of
// ZQViewStarters. Install it with SetViewStarters while the views live.
// User-interface thread only.

#include "ui/ZQViewStarters.h"

class ZQCommandViewStarters final : public ZQViewStarters {
public:
    bool IssueDropData(int pane, const ZQDropRequest& drop) override;
};
