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
    /// Starts the opener and returns true whatever becomes of it.
    bool Run() override;

private:
    std::string m_target;
};
