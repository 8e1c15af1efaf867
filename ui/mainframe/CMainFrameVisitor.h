#pragma once
// A piece of work for the main frame, made on any thread and run by the
// frame on the user-interface thread (its WM_VISIT_MAINFRAME handling).
// Posted, it carries copies of all it needs and belongs to the frame,
// which deletes it after the visit; sent, its sender waits for the visit
// and keeps it, to read its results.

#include <memory>

class CMainFrame;

class CMainFrameVisitor {
public:
    virtual ~CMainFrameVisitor() = default;

    /// The work; the result is the visitor's own.
    virtual bool Visit(CMainFrame& frame) = 0;

    /// Posts `visitor` to the main frame. False when there is no main
    /// window; the visitor is then deleted unvisited.
    static bool Post(std::unique_ptr<CMainFrameVisitor> visitor);

    /// Runs the visit on the user-interface thread and returns after it;
    /// at once when called there. False when there was no main window to
    /// run it.
    bool Send();
};
