#pragma once
// A piece of work posted to the user-interface thread. The post owns it:
// the user-interface thread runs Visit once and deletes it, or deletes it
// without running it when the post is dropped (no main window). A visitor
// carries copies of what it needs, so its sender may end before it runs.

class ZQUiVisitor {
public:
    virtual ~ZQUiVisitor() = default;
    virtual void Visit() = 0;
};
