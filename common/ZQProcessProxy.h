#pragma once
// Stands for one of the system's programs that runs as a process of its
// own with one main window: tells whether it runs, brings its window to
// the front, restores it, starts it, asks it to close and hands it a
// folder. A program is known by three things a subclass names: its
// instance mutex (held while it runs), its main window's class (the name
// of the window endpoint it listens on) and the argv that starts it.
//
// Mutexes and windows are plat's named objects in the user's private
// runtime folder, so a proxy sees and reaches only the programs of its own
// user. Proxies hold no state: build one on the stack where needed.

#include <string>
#include <vector>

class ZQProcessProxy {
public:
    /// What a proxied window understands: come to the front, leave the
    /// minimised or maximised state, close as its close button does.
    static constexpr const char* kActivateMessage = "Activate";
    static constexpr const char* kRestoreMessage = "Restore";
    static constexpr const char* kCloseMessage = "Close";
    /// Leads the message that hands a window a folder; the folder's path
    /// (program grammar) follows it.
    static constexpr const char* kDirectoryMessage = "ZQCD{7a3e5e01-2d4b-4e61-9f07-3b8c1d2e4a10}";
    /// How long Start with `wait` gives the program to show its window.
    static constexpr unsigned kStartWaitMs = 3000;

    virtual ~ZQProcessProxy() = default;

    /// Some process of this user holds the program's mutex.
    virtual bool IsRunning() const;
    /// Asks its window to come to the front; false when no window listens.
    virtual bool Activate() const;
    /// Asks its window to leave the minimised or maximised state; false
    /// when no window listens.
    virtual bool Restore() const;
    /// Starts the program with this process's environment and current
    /// directory. With `wait`, returns once its window listens, it has
    /// ended, or kStartWaitMs have passed. True when the process started.
    virtual bool Start(bool wait) const;
    /// Asks its window to close; false when no window listens.
    virtual bool Close() const;

    virtual std::string WindowClassName() const = 0;
    virtual std::string MutexName() const = 0;
    /// The program's path (program grammar) and its arguments, each a
    /// whole argument: nothing here is split at blanks.
    virtual std::vector<std::string> CommandLine() const = 0;

    /// Hands the window the folder `path`; false for an empty path (then
    /// nothing is sent) or when no window listens.
    bool SendDirectory(const std::string& path) const;
    /// The folder a directory message carries; "" for any other message.
    static std::string DirectoryOf(const std::string& message);

    /// The root value `name` of the program's registry key, `fallback`
    /// when it is missing.
    static std::string RootValue(const std::string& name, const std::string& fallback);
};
