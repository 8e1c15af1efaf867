#pragma once
// An executable of a given name put at the front of PATH for one test. Each
// run records the arguments it got and the files its descriptors had open;
// the test reads them back. PATH and the folder are restored and removed
// when the object goes.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class ZQFakeProgram {
public:
    explicit ZQFakeProgram(const std::string& name);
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

private:
    std::string m_folder;
    std::string m_oldPath;
};
