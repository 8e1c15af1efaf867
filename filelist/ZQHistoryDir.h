#pragma once
// The directory history of both panes as the folder factory keeps it in
// step with the tabs: for each pane one history line per tab, in tab order,
// and the tab that was active. The services object owns it; the folder
// factory inserts, moves and removes lines as tabs come, move and go, and
// rebuilds a pane's tabs from its lines at start-up. User-interface thread
// only. Panes are 0 and 1; any other pane number is refused.

#include "common/ZQCountedPtr.h"
#include "filelist/ZQHistoryLine.h"

#include <array>
#include <vector>

class ZQHistoryDir {
public:
    using LinePtr = ZQCountedPtr<ZQHistoryLine>;

    /// The line of tab `tab`; empty outside the pane's lines.
    LinePtr GetLine(int pane, int tab) const;
    /// 0 for an unknown pane.
    int GetLineCount(int pane) const;
    void AppendLine(int pane, const LinePtr& line);
    /// Inserts before `index`; an index outside 0 … count − 1 appends.
    void InsertLine(int pane, int index, const LinePtr& line);
    /// Removes the line at `index` and returns it; empty when out of range.
    LinePtr TakeLine(int pane, int index);
    /// False when out of range.
    bool RemoveLine(int pane, int index);
    /// The tab that was active when the history was saved; 0 for an
    /// unknown pane. Not checked against the number of lines.
    int GetActiveIndex(int pane) const;
    void SetActiveIndex(int pane, int index);

    /// Where the cursor stood in `directory` on the line of tab `tab`: the
    /// newest entry's cursor name when that entry is `directory` (compared
    /// as directory texts), else a new entry (directory, name). False when
    /// the tab has no line.
    bool SetLineCursor(int pane, int tab, const ZQPath& directory, const std::string& cursorName);

private:
    struct Pane {
        std::vector<LinePtr> lines;
        int active = 0;
    };

    static bool IsPane(int pane) { return pane == 0 || pane == 1; }
    static bool IsIndex(const Pane& pane, int index);

    std::array<Pane, 2> m_panes;
};
