#pragma once
// One tab's back-and-forward history: the folders the tab showed, the
// newest first, each with the name the cursor stood on there, and the
// entry the tab shows now (its position, 0 = the newest). A tab and the
// directory history share one line through a counted pointer, so both see
// every step; both live on the user-interface thread.

#include "common/ZQPath.h"

#include <memory>
#include <string>
#include <vector>

/// One entry of a history line.
struct ZQHistoryItem {
    ZQPath directory;
    std::string cursorName;
};

class ZQHistoryLine {
public:
    ZQHistoryLine() = default;
    virtual ~ZQHistoryLine() = default;

    /// The entry at `index` (0 = the newest); null outside the line.
    virtual const ZQHistoryItem* ItemAt(int index) const;
    /// A new line with a copy of every entry and the same position.
    virtual std::unique_ptr<ZQHistoryLine> Clone() const;

    int GetCount() const { return static_cast<int>(m_items.size()); }
    int GetPosition() const { return m_position; }

    /// Drops the entries newer than the current one, and the current one
    /// when it has no folder (a new line's placeholder), then puts
    /// (directory, cursor name) in front as the current entry.
    void Add(const ZQPath& directory, const std::string& cursorName);
    /// Puts (directory, cursor name) after the oldest entry; for reading a
    /// line in, the newest first. The position stays.
    void Append(const ZQPath& directory, const std::string& cursorName);
    /// One entry older (GoBack) or newer (GoForward); false, without a
    /// move, at the end of the line or on an empty line.
    bool GoBack();
    bool GoForward();
    /// The current entry; null on an empty line.
    const ZQHistoryItem* GetCurrent() const;
    /// The entry one older (back) or one newer (forward) than the current
    /// one; null when there is none.
    const ZQHistoryItem* GetBackItem() const { return ItemAt(m_position + 1); }
    const ZQHistoryItem* GetForwardItem() const { return m_position > 0 ? ItemAt(m_position - 1) : nullptr; }
    /// The cursor name of the current entry; nothing on an empty line.
    void SetCursor(const std::string& cursorName);
    /// The cursor name of the entry at `index`; false outside the line.
    bool SetCursorAt(int index, const std::string& cursorName);
    /// Makes entry `position` current, clamped to the line; false on an
    /// empty line.
    bool SetPosition(int position);

private:
    std::vector<ZQHistoryItem> m_items;
    int m_position = 0;
};
