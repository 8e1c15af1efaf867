#pragma once
// The walk of a search: every name in a folder that matches a wildcard
// pattern, and with subfolders the same in each folder below, a folder's
// matches before its subfolders. A folder's "." and ".." are never matches:
// they name the folder itself and its parent, not something found in it.
// Each match is the walked folder joined with a name listed in that folder,
// so a pattern must be a name: one that reaches into another folder finds
// nothing. Links to folders and folders where another volume is mounted
// are never entered, so a link loop or a slow mount cannot make the walk
// endless. A folder that cannot be listed gives no matches and no
// subfolders, and is named among the unreadable ones.
//
// Run runs on one thread; Abort, Pause and Resume may be called from any
// thread and take effect at the walk's next name.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class ZQSearchWalk {
public:
    /// Called with each match (the folder joined with the name found).
    using Found = std::function<void(const std::string& path)>;
    /// Called as the walk enters a folder.
    using Entering = std::function<void(const std::string& folder)>;

    ZQSearchWalk(std::string pattern, bool subfolders, Found found, Entering entering);

    /// Whether `pattern` is a name (wildcards allowed) without a folder or
    /// drive part, so that what it finds lies in the folder it is joined to.
    /// "*.txt" ⇒ true; "..\*.txt" ⇒ false; "sub/a*" ⇒ false; "C:*" ⇒ false;
    /// "" ⇒ false.
    static bool IsNamePattern(const std::string& pattern);

    /// Walks `folder` (program grammar); true when the walk was aborted.
    /// A pattern that is no name finds nothing.
    bool Run(const std::string& folder);
    /// Ends the walk at its next name, also when it is paused.
    void Abort();
    bool IsAborted() const { return m_abort; }
    /// Holds the walk before its next name until Resume or Abort.
    void Pause();
    void Resume();
    /// The walk stands still at a pause.
    bool IsHeld() const;
    /// The folders the walk could not list, in the order it came to them.
    /// For the thread that ran the walk, once Run has returned.
    const std::vector<std::string>& GetUnreadable() const { return m_unreadable; }

private:
    bool Walk(const std::string& folder);
    /// Reports the matches in `folder`; true when aborted. `listed` is
    /// false when the folder could not be listed.
    bool FindMatches(const std::string& folder, bool& listed);
    bool WalkSubfolders(const std::string& folder);
    /// Before each name: waits while paused; true when aborted.
    bool Stopped();

    std::string m_pattern;
    bool m_subfolders;
    Found m_found;
    Entering m_entering;
    std::atomic<bool> m_abort{false};
    std::vector<std::string> m_unreadable;

    mutable std::mutex m_gate;
    std::condition_variable m_resumed;
    bool m_paused = false;
    bool m_held = false;
};
