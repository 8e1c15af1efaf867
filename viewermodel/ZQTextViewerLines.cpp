/*
 * Reads single lines back out of a laid-out group and runs the small cache of kept groups. Kept
 * looks for the group that holds a line, trying the slot read last before searching. KeepNew
 * reuses the slot read least recently, and each read is stamped from a running counter.
 */
#include "viewermodel/ZQTextViewerLines.h"

#include <algorithm>

std::string_view ZQTextViewerLines::Group::Line(std::int64_t index) const
{
    const auto i = static_cast<std::size_t>(index - first);
    // A line before the group's first, or past its recorded ends, reads as empty; with ends {3,
    // 5}, line first + 1 is bytes 3 to 5 of text.
    if (index < first || i >= ends.size())
        return {};
    const std::size_t start = i == 0 ? 0 : ends[i - 1];
    return std::string_view(text).substr(start, ends[i] - start);
}

bool ZQTextViewerLines::Group::Wraps(std::int64_t index) const
{
    const auto i = static_cast<std::size_t>(index - first);
    return index >= first && i < wraps.size() && wraps[i];
}

void ZQTextViewerLines::Clear()
{
    m_marks.clear();
    m_marks.shrink_to_fit();
    m_count = 0;
    ForgetKept();
}

const ZQTextViewerLines::Group* ZQTextViewerLines::Kept(std::int64_t line) const
{
    const std::int64_t first = line - line % kLinesPerGroup;
    if (m_kept[m_last].first != first) {
        const auto found = std::find_if(m_kept.begin(), m_kept.end(), [first](const Group& group) {
            return group.first == first;
        });
        if (found == m_kept.end())
            return nullptr;
        m_last = static_cast<std::size_t>(found - m_kept.begin());
    }
    // Each hit gets a new stamp, so KeepNew evicts the slot read least recently.
    m_kept[m_last].read = ++m_reads;
    return &m_kept[m_last];
}

ZQTextViewerLines::Group& ZQTextViewerLines::KeepNew(std::int64_t line) const
{
    const auto oldest = std::min_element(m_kept.begin(), m_kept.end(), [](const Group& a, const Group& b) {
        return a.read < b.read;
    });
    Group& group = *oldest;
    group.first = line - line % kLinesPerGroup;
    group.read = ++m_reads;
    group.text.clear();
    group.ends.clear();
    group.wraps.clear();
    m_last = static_cast<std::size_t>(oldest - m_kept.begin());
    return group;
}

void ZQTextViewerLines::ForgetKept() const
{
    for (Group& group : m_kept) {
        // A first of -1 matches no group start, and read 0 makes the slot one of the first that
        // KeepNew picks.
        group.first = -1;
        group.read = 0;
    }
}
