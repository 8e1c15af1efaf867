#pragma once
// One of the two file panes: its number, its tabs in order and the index
// of the current one. A new pane holds one tab without a folder object.
// The pane owns its tabs. User-interface thread only.

#include <cstdint>
#include <memory>
#include <vector>

class ZQTab;

class ZQPane {
public:
    explicit ZQPane(int number);
    virtual ~ZQPane();
    ZQPane(const ZQPane&) = delete;
    ZQPane& operator=(const ZQPane&) = delete;

    int GetNumber() const { return m_number; }
    int GetTabCount() const { return static_cast<int>(m_tabs.size()); }
    bool IsValidIndex(int index) const { return index >= 0 && index < GetTabCount(); }

    /// Null out of range.
    ZQTab* GetTab(int index) const;
    /// The current tab; null when the pane has none.
    ZQTab* GetCurrentTab() const { return GetTab(m_current); }
    int GetCurrentIndex() const { return m_current; }
    /// Makes a valid index current; false (nothing changes) otherwise.
    bool SetCurrentIndex(int index);
    /// The index of the tab whose identity is `id`; −1 when none is.
    int IndexOfTab(std::uint64_t id) const;

    /// Appends; the new tab's index.
    int AddTab(std::unique_ptr<ZQTab> tab);
    /// Inserts before `index`; an index out of range appends. The new
    /// tab's index. The current index keeps its number.
    int InsertTab(int index, std::unique_ptr<ZQTab> tab);
    /// Removes without deleting; null out of range. A current index past
    /// the end is pulled back to the last tab.
    std::unique_ptr<ZQTab> DetachTab(int index);
    /// Removes and deletes; false out of range. The current index is pulled
    /// back the same way.
    bool DeleteTab(int index);
    /// Deletes every tab; the current index becomes 0.
    void DeleteAllTabs();

private:
    void PullBackCurrent();

    int m_number;
    int m_current = 0;
    std::vector<std::unique_ptr<ZQTab>> m_tabs;
};
