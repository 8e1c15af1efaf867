#pragma once
// The walk of a search: every name in a folder that matches a wildcard
// pattern ("." and ".." too when the pattern matches them), and with
// subfolders the same in each folder below, a folder's matches before its
// subfolders. Links to folders and folders where another volume is mounted
// are never entered, so a link loop or a slow mount cannot make the walk
// endless. A folder that cannot be listed gives no matches and no
// subfolders.
//
// Run runs on one thread; Abort may be called from any thread and ends the
// walk at its next name.

#include <atomic>
#include <functional>
#include <string>

class ZQSearchWalk {
public:
    /// Called with each match (the folder joined with the name found).
    using Found = std::function<void(const std::string& path)>;
    /// Called as the walk enters a folder.
    using Entering = std::function<void(const std::string& folder)>;

    ZQSearchWalk(std::string pattern, bool subfolders, Found found, Entering entering);

    /// Walks `folder` (program grammar); true when the walk was aborted.
    bool Run(const std::string& folder);
    void Abort() { m_abort = true; }
    bool IsAborted() const { return m_abort; }

private:
    bool Walk(const std::string& folder);
    bool FindMatches(const std::string& folder);
    bool WalkSubfolders(const std::string& folder);

    std::string m_pattern;
    bool m_subfolders;
    Found m_found;
    Entering m_entering;
    std::atomic<bool> m_abort{false};
};
