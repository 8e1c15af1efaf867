/*
 * Adds the selected index to the string list's profile storage and moves the entries by that index
 * on Add; Add and Remove both leave the list's size as it was.
 */
#include "filelist/ZQHistoryList.h"

#include "platform/Profile.h"

#include <algorithm>

bool ZQHistoryList::Save(const std::string& section) const
{
    // The entries are saved in a statement of their own, so the index is written even when they
    // fail.
    const bool entries = ZQStringList::Save(section);
    return plat::WriteProfileInt(section, kIndexEntry, m_index) && entries;
}

void ZQHistoryList::Load(const std::string& section)
{
    ZQStringList::Load(section);
    m_index = static_cast<int>(plat::GetProfileInt(section, kIndexEntry, 0));
}

void ZQHistoryList::Add(const std::string& text)
{
    const int size = GetSize();
    // An index the registry or the owner made up must not cut the list.
    if (m_index > 0 && m_index < size) {
        m_strings.erase(m_strings.begin(), m_strings.begin() + m_index);
        m_strings.resize(static_cast<std::size_t>(size));
    }
    m_index = 0;
    if (m_strings.empty() || m_strings.front() != text)
        m_strings.insert(m_strings.begin(), text);
    // A list of size 0 stays empty: the one inserted entry is popped again.
    if (GetSize() > size)
        m_strings.pop_back();
}

void ZQHistoryList::Remove(const std::string& text)
{
    const auto found = std::find(m_strings.begin(), m_strings.end(), text);
    if (found == m_strings.end())
        return;
    m_strings.erase(found);
    m_strings.emplace_back();
}
