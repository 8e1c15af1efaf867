#pragma once
// The most-recent-first history of an input field (wildcard masks, new
// names, directory names, searches): its owner sizes it, loads it from its
// profile section, adds what the user entered and saves it again. Besides
// the entries it keeps the selected index, the entry the user last chose,
// which the next addition brings to the front.
//
// A value type. One object must not be used from two threads at once.

#include "filelist/ZQStringList.h"

#include <string>

class ZQHistoryList : public ZQStringList {
public:
    /// The entries, then the selected index as the number "Index".
    bool Save(const std::string& section) const override;
    /// The entries, then the selected index from "Index" (default 0).
    void Load(const std::string& section) override;

    /// Puts `text` first. A selected index s inside the list first drops
    /// the s entries before it (newer than the chosen one) and pads the end;
    /// an index outside the list counts as 0. The text is not added again
    /// when it is already first; the size stays. Size 4, a b c d, selected
    /// 2, Add("x") ⇒ x c d "".
    virtual void Add(const std::string& text);
    /// Removes the first entry equal to `text` (case counts) and pads the
    /// end with an empty entry; nothing when there is none.
    virtual void Remove(const std::string& text);

    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }

    static constexpr const char* kIndexEntry = "Index";

private:
    int m_index = 0;
};
