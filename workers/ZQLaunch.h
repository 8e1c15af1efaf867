#pragma once
// Opens a document, folder or URL with the program the desktop associates
// with it, off the user-interface thread. Nameless; registered with
// ZQThreadList by whoever starts it.

#include "workers/ZQWorkThread.h"

#include <string>
#include <vector>

class ZQLaunch : public ZQWorkThread {
public:
    ZQLaunch();

    /// A path in program form ("C:\doc\a.txt", "\\srv\share\b.pdf") or a URL
    /// ("https://example.org/", "mailto:a@b"). Set it before Start.
    void SetTarget(const std::string& target);

    /// The argv that opens `target`: xdg-open and the target, a path as its
    /// host path ("C:\tmp\-a" => "/tmp/-a"), a URL as it is. Empty when a
    /// path has no host path.
    static std::vector<std::string> OpenCommand(const std::string& target);

protected:
    /// Starts the opener and waits a moment for it: when it cannot be
    /// started, or ends at once with a failure (no program for the target),
    /// the status bar says so. One still running by then is left to run.
    /// Returns true whatever becomes of it.
    bool Run() override;

private:
    std::string m_target;
};
