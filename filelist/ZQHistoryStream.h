#pragma once
// The folders that commands used as their destination, the newest first,
// each with a cursor name. It grows without a limit while the program
// runs; the directory history writes only its newest entries. User-
// interface thread only.

#include "filelist/ZQHistoryLine.h"

#include <string>
#include <deque>

class ZQHistoryStream {
public:
    /// Puts (directory, cursor name) in front.
    void AddFront(const ZQPath& directory, const std::string& cursorName);
    /// Puts (directory, cursor name) last; for reading the list in.
    void Append(const ZQPath& directory, const std::string& cursorName);
    /// Entry `index` (0 = the newest); null beyond the list.
    const ZQHistoryItem* ItemAt(int index) const;
    int GetCount() const { return static_cast<int>(m_items.size()); }
    void Clear() { m_items.clear(); }

private:
    std::deque<ZQHistoryItem> m_items;
};
