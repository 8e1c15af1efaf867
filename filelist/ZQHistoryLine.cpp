/*
 * Keeps one tab's entries newest first, with a current position. Add cuts the newer part of the
 * line when the tab goes somewhere new, while Append, SetPosition and Clone serve reading a line
 * in and copying it.
 */
#include "filelist/ZQHistoryLine.h"

#include <algorithm>

const ZQHistoryItem* ZQHistoryLine::ItemAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return &m_items[static_cast<std::size_t>(index)];
}

std::unique_ptr<ZQHistoryLine> ZQHistoryLine::Clone() const
{
    auto copy = std::make_unique<ZQHistoryLine>();
    copy->m_items = m_items;
    copy->m_position = m_position;
    return copy;
}

void ZQHistoryLine::Add(const ZQPath& directory, const std::string& cursorName)
{
    // The entries before the position are the newer ones: with A B C at position 1, A goes, then D
    // is put in front, giving D B C at position 0.
    m_items.erase(m_items.begin(), m_items.begin() + m_position);
    // An entry without a folder only holds the place of a new line's first
    // folder: going back to it would lead nowhere.
    if (!m_items.empty() && m_items.front().directory.IsEmpty())
        m_items.erase(m_items.begin());
    m_items.insert(m_items.begin(), ZQHistoryItem{directory, cursorName});
    m_position = 0;
}

void ZQHistoryLine::Append(const ZQPath& directory, const std::string& cursorName)
{
    m_items.push_back(ZQHistoryItem{directory, cursorName});
}

bool ZQHistoryLine::GoBack()
{
    if (m_position + 1 >= GetCount())
        return false;
    ++m_position;
    return true;
}

bool ZQHistoryLine::GoForward()
{
    if (m_position == 0 || m_items.empty())
        return false;
    --m_position;
    return true;
}

const ZQHistoryItem* ZQHistoryLine::GetCurrent() const
{
    return ItemAt(m_position);
}

void ZQHistoryLine::SetCursor(const std::string& cursorName)
{
    SetCursorAt(m_position, cursorName);
}

bool ZQHistoryLine::SetCursorAt(int index, const std::string& cursorName)
{
    if (index < 0 || index >= GetCount())
        return false;
    m_items[static_cast<std::size_t>(index)].cursorName = cursorName;
    return true;
}

bool ZQHistoryLine::SetPosition(int position)
{
    if (m_items.empty())
        return false;
    // The empty check above keeps the upper bound at 0 or more, as std::clamp needs; with three
    // entries 7 becomes 2 and −1 becomes 0.
    m_position = std::clamp(position, 0, GetCount() - 1);
    return true;
}
