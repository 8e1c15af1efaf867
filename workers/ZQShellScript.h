#pragma once
// A script for commands that need a shell of their own (redirection in a
// command over marked files): a POSIX sh script in the private temporary
// folder that shows each command as it runs, waits for a key at the end and
// deletes itself, run in the user's terminal emulator. What goes into a
// command line is the caller's: text of the user's own template as it is,
// every inserted name through Quote.

#include "common/ZQPath.h"

#include <string>

class ZQShellScript {
public:
    ZQShellScript() = default;
    /// An unfinished script is deleted.
    ~ZQShellScript();
    ZQShellScript(const ZQShellScript&) = delete;
    ZQShellScript& operator=(const ZQShellScript&) = delete;

    /// Makes the script's file (prefix "QVX", extension "sh"); false when
    /// no name could be made.
    bool Create();
    bool IsOpen() const { return !m_path.IsEmpty(); }
    /// The script's path in program grammar; empty before Create and after
    /// Discard.
    const ZQPath& GetPath() const { return m_path; }

    /// One command line in sh form, shown and then run.
    void AddCommand(const std::string& line);
    /// Writes the script with its closing steps and hands it over: it
    /// deletes itself when it has run. False (and the file gone) when it
    /// could not be written.
    bool Finish();
    /// Deletes the script unless Finish handed it over.
    void Discard();

    /// `word` for sh, literally: "it's" ⇒ "'it'\''s'".
    static std::string Quote(const std::string& word);
    /// False for a name that holds a line break, which a command line
    /// shown and run line by line cannot carry.
    static bool CanCarry(const std::string& word);

private:
    ZQPath m_path;
    std::string m_commands;
    bool m_finished = false;
};

/// Runs the script `script` (program grammar) with sh in the user's
/// terminal emulator, in `directory`. False with the last error set when
/// the terminal did not start.
bool RunScriptInTerminal(const std::string& script, const std::string& directory);
