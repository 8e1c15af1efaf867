/*
 * Keeps for each pane a vector of counted history lines, one per tab at the tab's index, plus an
 * active index. A pane or index out of range is ignored: reads give an empty line, path, 0 or -1,
 * and writes do nothing. TakeLine hands the removed line back so a tab move can reinsert the same
 * line elsewhere.
 */
#include "filelist/ZQHistoryDir.h"

bool ZQHistoryDir::IsIndex(const Pane& pane, int index)
{
    return index >= 0 && index < static_cast<int>(pane.lines.size());
}

ZQHistoryDir::LinePtr ZQHistoryDir::GetLine(int pane, int tab) const
{
    if (!IsPane(pane) || !IsIndex(m_panes[pane], tab))
        return {};
    return m_panes[pane].lines[static_cast<std::size_t>(tab)];
}

int ZQHistoryDir::GetLineCount(int pane) const
{
    return IsPane(pane) ? static_cast<int>(m_panes[pane].lines.size()) : 0;
}

void ZQHistoryDir::AppendLine(int pane, const LinePtr& line)
{
    if (IsPane(pane))
        m_panes[pane].lines.push_back(line);
}

void ZQHistoryDir::InsertLine(int pane, int index, const LinePtr& line)
{
    if (!IsPane(pane))
        return;
    std::vector<LinePtr>& lines = m_panes[pane].lines;
    // An index outside the vector appends: with 3 lines, index 3 or -1 adds at the end.
    if (IsIndex(m_panes[pane], index))
        lines.insert(lines.begin() + index, line);
    else
        lines.push_back(line);
}

ZQHistoryDir::LinePtr ZQHistoryDir::TakeLine(int pane, int index)
{
    if (!IsPane(pane) || !IsIndex(m_panes[pane], index))
        return {};
    std::vector<LinePtr>& lines = m_panes[pane].lines;
    LinePtr line = std::move(lines[static_cast<std::size_t>(index)]);
    lines.erase(lines.begin() + index);
    return line;
}

bool ZQHistoryDir::RemoveLine(int pane, int index)
{
    if (!IsPane(pane) || !IsIndex(m_panes[pane], index))
        return false;
    m_panes[pane].lines.erase(m_panes[pane].lines.begin() + index);
    return true;
}

int ZQHistoryDir::GetActiveIndex(int pane) const
{
    return IsPane(pane) ? m_panes[pane].active : 0;
}

void ZQHistoryDir::SetActiveIndex(int pane, int index)
{
    if (IsPane(pane))
        m_panes[pane].active = index;
}

int ZQHistoryDir::GetLinePosition(int pane, int tab) const
{
    const LinePtr line = GetLine(pane, tab);
    return line ? line->GetPosition() : -1;
}

ZQPath ZQHistoryDir::GetBackDir(int pane, int tab) const
{
    const LinePtr line = GetLine(pane, tab);
    const ZQHistoryItem* item = line ? line->GetBackItem() : nullptr;
    return item ? item->directory : ZQPath();
}

ZQPath ZQHistoryDir::GetForwardDir(int pane, int tab) const
{
    const LinePtr line = GetLine(pane, tab);
    const ZQHistoryItem* item = line ? line->GetForwardItem() : nullptr;
    return item ? item->directory : ZQPath();
}

bool ZQHistoryDir::SetLineCursor(int pane, int tab, const ZQPath& directory, const std::string& cursorName)
{
    const LinePtr line = GetLine(pane, tab);
    if (!line)
        return false;
    // Item 0 is the newest; for the same directory only its cursor changes, otherwise a new item
    // is added.
    const ZQHistoryItem* newest = line->ItemAt(0);
    if (newest && newest->directory.IsSameDirText(directory.GetText()))
        line->SetCursorAt(0, cursorName);
    else
        line->Add(directory, cursorName);
    return true;
}

void ZQHistoryDir::AddEmptyLine(int pane)
{
    if (!IsPane(pane))
        return;
    LinePtr line(new ZQHistoryLine);
    // The new line starts with one item holding an empty path, and the pane's active index returns
    // to 0.
    line->Add(ZQPath(), std::string());
    m_panes[pane].lines.push_back(line);
    m_panes[pane].active = 0;
}
