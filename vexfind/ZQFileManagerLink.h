#pragma once
// What the search program asks of the running file manager: its settings
// folder, showing the tray in its current pane, and re-reading a pane.
// The program implements it over the session bus; tests with a recording
// fake.

#include <functional>
#include <string>

class ZQFileManagerLink {
public:
    /// Hears, from the event loop or at once, whether the file manager
    /// could be reached.
    using Answered = std::function<void(bool reached)>;

    virtual ~ZQFileManagerLink() = default;
    /// The file manager's settings folder; "" when it does not answer in
    /// a short time.
    virtual std::string GetUserHome() = 0;
    /// Has the current pane show `folder` (a tray file opens as a folder),
    /// without waiting for the file manager, which may be too busy to answer.
    virtual void ShowInCurrentPane(const std::string& folder, Answered answered) = 0;
    /// Has pane 0 or 1 read its folder again, without waiting for the file
    /// manager, which may be busy reading a large tray.
    virtual void RefreshList(int pane, Answered answered) = 0;
};
