#pragma once
// The one channel from any thread to the user: message boxes, modal dialogs
// run on the user-interface thread, posted work, the command-progress
// refresh, beeps, status texts and the keys held down. Layers without a user
// interface call it; the composition root installs the user interface's
// implementation (UiServiceHook), tests install a scripted one. Until one is installed the
// default shows nothing, answers every box as cancelled (IDCANCEL), drops
// posted work and beeps nowhere.
//
// Every member may be called from any thread unless its comment says
// otherwise. An implementation shows boxes and dialogs on the user-interface
// thread: called there, at once; called from a worker, the worker first waits
// while the main window is blocked by a modal dialog, then blocks until the
// user has answered.

#include "common/ZQHook.h"
#include "common/ZQUiVisitor.h"

#include <functional>
#include <memory>
#include <string>

class ZQUiService {
public:
    /// The button pressed (IDOK, IDCANCEL, IDYES, ...) and the keys held
    /// down at that moment (MK_SHIFT, MK_CONTROL, MK_ALT, ...).
    struct BoxAnswer {
        int id = 0;
        unsigned int keys = 0;
    };

    virtual ~ZQUiService() = default;

    /// A message box owned by the main window; `type` is MB_* flags.
    virtual BoxAnswer MessageBox(const std::string& text, const std::string& caption, unsigned int type) = 0;

    /// Runs `modal` (typically a dialog's DoModal) on the user-interface
    /// thread and returns its result; the caller keeps what `modal` refers to.
    virtual int RunOnUIThread(const std::function<int()>& modal) = 0;

    /// Hands `visitor` to the user-interface thread, which runs it later and
    /// deletes it. False when the post was dropped (the visitor is then
    /// already deleted).
    virtual bool Post(std::unique_ptr<ZQUiVisitor> visitor) = 0;

    /// Asks the user-interface thread to redraw the command threads' progress.
    virtual void RefreshCommandProgress() = 0;

    /// A system sound; `type` is MB_OK or an MB_ICON* flag.
    virtual void Beep(unsigned int type) = 0;

    /// The text of the main window's first status-bar pane.
    virtual void SetStatusText(const std::string& text) = 0;

    /// True while a modal dialog or message box of the user-interface thread
    /// is open over the main window.
    virtual bool IsMainWindowBlocked() = 0;

    /// The keys and mouse buttons held down now (MK_* bits); on the
    /// user-interface thread, as of the input event being handled.
    virtual unsigned int GetAsyncKeys() = 0;

    /// On the user-interface thread: serves the input and posted work that
    /// are waiting, so that a wait there cannot deadlock with a worker asking
    /// it for something. Elsewhere: nothing.
    virtual void ProcessPendingEvents() = 0;
};

/// The installed service, or the default one.
ZQUiService& ZQUi();

ZQHook<ZQUiService>& UiServiceHook();

/// The answer id of a box shown through ZQUi().
int ThreadMessageBox(const std::string& text, const std::string& caption, unsigned int type);

/// Runs `work` on the user-interface thread later, through ZQUi().Post.
bool PostToUiThread(std::function<void()> work);
