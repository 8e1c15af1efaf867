#pragma once
// Stands for the directory-tree program `vexroot`, a process of its own
// with one main window: tells whether it runs, brings it to the front,
// closes it, starts it and hands it a folder. The program marks itself as
// running with its named mutex and is reached through the window endpoint
// named after its window class (plat's named objects). Holds no state:
// build one on the stack where needed. Paths are in program grammar.

#include <string>

class ZQTreeProxy {
public:
    static constexpr const char* kWindowClassName = "ZQTrWnd{7A3E5E05-2D4B-4E61-9F07-3B8C1D2E4A10}";
    static constexpr const char* kMutexName = "TreeMutex{7A3E5E06-2D4B-4E61-9F07-3B8C1D2E4A10}";
    /// Leads the message that hands the tree program a folder; the path
    /// follows it.
    static constexpr const char* kDirectoryMessage = "ZQCD{7a3e5e01-2d4b-4e61-9f07-3b8c1d2e4a10}";

    /// Some process holds the tree program's mutex.
    bool IsRunning() const;
    /// Asks its window to come to the front; false when no window listens.
    bool Activate() const;
    /// Asks its window to close; false when no window listens.
    bool Close() const;
    /// Starts the program: the root value "ExePath" joined with the root
    /// value "vexroot". False when it could not be started.
    bool Start() const;
    /// Hands the window the folder `path`; false for an empty path or when
    /// no window listens.
    bool SendDirectory(const std::string& path) const;

    /// The program's path: "ExePath" joined with "vexroot" of the program's
    /// registry key ("vexroot.exe" when that value is missing).
    static std::string ProgramPath();
};
