#pragma once
// What the search program asks of the running file manager: its settings
// folder, showing the tray in its current pane, and re-reading a pane.
// The program implements it over the session bus; tests with a recording
// fake.

#include <functional>
#include <string>

class ZQFileManagerLink {
public:
    virtual ~ZQFileManagerLink() = default;
    /// The file manager's settings folder; "" when it does not answer.
    virtual std::string GetUserHome() = 0;
    /// Has the current pane show `folder` (a tray file opens as a folder);
    /// false when the file manager could not be reached.
    virtual bool ShowInCurrentPane(const std::string& folder) = 0;
    /// Has pane 0 or 1 read its folder again, without waiting for the file
    /// manager, which may be busy reading a large tray: `answered` hears,
    /// from the event loop or at once, whether it could be reached.
    virtual void RefreshList(int pane, std::function<void(bool reached)> answered) = 0;
};
