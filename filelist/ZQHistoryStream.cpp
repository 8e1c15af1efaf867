/*
 * Keeps the entries in a deque, so AddFront and Append each add at one end without moving the
 * others.
 */
#include "filelist/ZQHistoryStream.h"

void ZQHistoryStream::AddFront(const ZQPath& directory, const std::string& cursorName)
{
    m_items.push_front(ZQHistoryItem{directory, cursorName});
}

void ZQHistoryStream::Append(const ZQPath& directory, const std::string& cursorName)
{
    m_items.push_back(ZQHistoryItem{directory, cursorName});
}

const ZQHistoryItem* ZQHistoryStream::ItemAt(int index) const
{
    // A negative index gives null too, like one past the end.
    if (index < 0 || index >= GetCount())
        return nullptr;
    return &m_items[static_cast<std::size_t>(index)];
}
