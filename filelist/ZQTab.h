#pragma once
// One tab of a pane: the folder object it shows, its back-and-forward
// history line (shared with the directory history), and its lock: a locked
// tab never changes its folder (a change opens a copy of it instead) and
// cannot be closed.
//
// A tab has a stable identity for the life of the process, so that a
// result computed on another thread (a folder change) reaches the tab it
// was meant for, or nothing when that tab has gone. Its change number
// grows with every folder change started for it: only the latest change
// may install its result.
//
// The tab owns its folder object. An object that leaves the tab (replaced,
// or with the tab) is retired: closed and deleted on a clean-up thread.
// User-interface thread only.

#include "common/ZQCountedPtr.h"
#include "filelist/ZQHistoryLine.h"

#include <cstdint>
#include <memory>

class ZQFileOperator;

class ZQTab {
public:
    /// No folder object, no history line, not locked.
    static std::unique_ptr<ZQTab> Create();

    ZQTab();
    /// Retires the folder object and lets go of the history line.
    virtual ~ZQTab();
    ZQTab(const ZQTab&) = delete;
    ZQTab& operator=(const ZQTab&) = delete;

    /// A new tab (with an identity of its own) holding a copy of the folder
    /// object, items included, with the same mask; no history line, not
    /// locked. Without a folder object here the copy has none either.
    virtual std::unique_ptr<ZQTab> Clone() const;

    std::uint64_t GetId() const { return m_id; }

    ZQFileOperator* GetList() const { return m_list.get(); }
    /// Makes `list` the tab's object; the previous object is retired.
    void SetList(std::unique_ptr<ZQFileOperator> list);
    /// Hands the object over to the caller; the tab then holds none.
    std::unique_ptr<ZQFileOperator> TakeList();

    const ZQCountedPtr<ZQHistoryLine>& GetHistoryLine() const { return m_line; }
    void SetHistoryLine(const ZQCountedPtr<ZQHistoryLine>& line) { m_line = line; }

    bool IsLocked() const { return m_locked; }
    void SetLocked(bool locked) { m_locked = locked; }

    /// Starts a new folder change and returns its number.
    std::uint64_t NextChange() { return ++m_change; }
    /// The number of the latest folder change started; 0 before any.
    std::uint64_t GetChange() const { return m_change; }

private:
    const std::uint64_t m_id;
    std::unique_ptr<ZQFileOperator> m_list;
    ZQCountedPtr<ZQHistoryLine> m_line;
    bool m_locked = false;
    std::uint64_t m_change = 0;
};
