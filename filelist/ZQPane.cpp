/*
 * Keeps a pane's owned tabs and its current index. Removals pull the current index back into
 * range, while insertions leave the number as it is.
 */
#include "filelist/ZQPane.h"

#include "filelist/ZQTab.h"

ZQPane::ZQPane(int number) : m_number(number)
{
    m_tabs.push_back(ZQTab::Create());
}

ZQPane::~ZQPane() = default;

ZQTab* ZQPane::GetTab(int index) const
{
    return IsValidIndex(index) ? m_tabs[static_cast<std::size_t>(index)].get() : nullptr;
}

bool ZQPane::SetCurrentIndex(int index)
{
    if (!IsValidIndex(index))
        return false;
    m_current = index;
    return true;
}

int ZQPane::IndexOfTab(std::uint64_t id) const
{
    for (int i = 0; i < GetTabCount(); ++i) {
        if (m_tabs[static_cast<std::size_t>(i)]->GetId() == id)
            return i;
    }
    return -1;
}

int ZQPane::AddTab(std::unique_ptr<ZQTab> tab)
{
    m_tabs.push_back(std::move(tab));
    return GetTabCount() - 1;
}

int ZQPane::InsertTab(int index, std::unique_ptr<ZQTab> tab)
{
    if (!IsValidIndex(index))
        return AddTab(std::move(tab));
    // Tabs from `index` on shift up by one, so with current 2 and an insert at 1, index 2 now
    // names the tab that was at 1.
    m_tabs.insert(m_tabs.begin() + index, std::move(tab));
    return index;
}

std::unique_ptr<ZQTab> ZQPane::DetachTab(int index)
{
    if (!IsValidIndex(index))
        return nullptr;
    std::unique_ptr<ZQTab> tab = std::move(m_tabs[static_cast<std::size_t>(index)]);
    m_tabs.erase(m_tabs.begin() + index);
    // Only an index past the end is corrected. With 3 tabs and current 1, detaching tab 0 leaves
    // current 1 naming the former third tab.
    PullBackCurrent();
    return tab;
}

bool ZQPane::DeleteTab(int index)
{
    // The detached tab goes out of scope here, so it is deleted at once.
    return DetachTab(index) != nullptr;
}

void ZQPane::DeleteAllTabs()
{
    m_tabs.clear();
    m_current = 0;
}

void ZQPane::PullBackCurrent()
{
    if (m_current >= GetTabCount())
        m_current = GetTabCount() > 0 ? GetTabCount() - 1 : 0;
}
