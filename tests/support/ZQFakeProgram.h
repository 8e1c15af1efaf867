#pragma once
// An executable of a given name put at the front of PATH for one test (or
// only into a folder of its own). Each run records the arguments it got,
// its environment and the files its descriptors had open; the test reads
// them back. PATH and the folder are restored and removed when the object
// goes.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class ZQFakeProgram {
public:
    /// `onPath` false leaves PATH alone: the program is only in Folder().
    /// `body`, shell code, runs once a run has recorded what it got, with
    /// its arguments as "$@" and the program's folder as "$dir": an editor
    /// that saves ("printf x > \"$1\"") or waits for the test first
    /// ("until [ -e \"$dir/go\" ]; do sleep 0.05; done").
    explicit ZQFakeProgram(const std::string& name, bool onPath = true, const std::string& body = {});
    ~ZQFakeProgram();
    ZQFakeProgram(const ZQFakeProgram&) = delete;
    ZQFakeProgram& operator=(const ZQFakeProgram&) = delete;

    /// The arguments (argv without argv[0]) of the last run, once one has
    /// recorded them within `limit`.
    std::optional<std::vector<std::string>> WaitForArguments(std::chrono::milliseconds limit) const;
    /// What the last run's descriptors pointed at (paths, "pipe:[..]", ...).
    std::vector<std::string> OpenFiles() const;
    /// The working directory of the last run (host form, links resolved).
    std::string WorkingDirectory() const;
    /// The process id of the last run; 0 before one has recorded it.
    int ProcessId() const;
    /// The environment of the last run, "NAME=VALUE" each.
    std::vector<std::string> Environment() const;
    /// The host folder that holds the program.
    const std::string& Folder() const { return m_folder; }

private:
    std::string m_folder;
    std::string m_oldPath;
    bool m_onPath;
};
