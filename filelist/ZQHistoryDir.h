#pragma once
// The directory history of both panes as the folder factory keeps it in
// step with the tabs: for each pane one history line per tab, in tab order,
// and the tab that was active; besides, the destinations that commands
// used. The services object owns it, loads it from "history_dir.xml" in
// the settings folder at start-up and writes it back at shut-down; the
// folder factory inserts, moves and removes lines as tabs come, move and
// go, and rebuilds a pane's tabs from its lines at start-up. User-interface
// thread only. Panes are 0 and 1; any other pane number is refused.
//
// The file: root "history"; two "pane" elements ("no", "active"), each
// with one "tab" per line ("no" from 0 without gaps, "index" the line's
// position), each with one "item" per entry ("dir", "csr"), the newest
// first; then "dest" with the destinations as "item" elements. At most
// kMaxItems entries of each line and of the destinations are written.
//
// Another zqy on the same settings folder writes the same file. A save
// takes what the file holds then into account (under the file's change
// lock), as a file tray's change does: destinations the other added since
// this program read or wrote the file are kept, after this program's own
// new ones; a tab line this program left as it was takes the other's.

#include "common/ZQCountedPtr.h"
#include "filelist/ZQHistoryLine.h"
#include "filelist/ZQHistoryStream.h"

#include <array>
#include <string>
#include <vector>

class ZQHistoryDir {
public:
    using LinePtr = ZQCountedPtr<ZQHistoryLine>;

    static constexpr const char* kFileName = "history_dir.xml";
    static constexpr int kMaxItems = 120;

    /// The file's full path; "" while there is no settings folder.
    static std::string GetFileName();

    /// Reads the file: a missing file gives each pane one empty line (true);
    /// a file that cannot be read leaves both panes without lines (false),
    /// so that the folder factory opens its default tabs. Tabs are read by
    /// number from 0 until one is missing.
    bool Load();
    /// Writes the file, merged with what another program wrote there
    /// since (the merge also comes into the lines and destinations held);
    /// the active tab of each pane, and the cursor of each tab's current
    /// folder, are the folder factory's when it exists. False when it
    /// could not be written (the old file stays).
    bool Save();

    /// The line's position; -1 without a line.
    int GetLinePosition(int pane, int tab) const;
    /// The folder one older (back) or newer (forward) than the line's
    /// current entry; empty without a line or such an entry.
    ZQPath GetBackDir(int pane, int tab) const;
    ZQPath GetForwardDir(int pane, int tab) const;
    /// When the line's newest entry is `directory` (ignoring case and a
    /// trailing backslash), its cursor name becomes `cursorName`; otherwise
    /// (directory, cursor name) is added. False without a line.
    bool SetLineCursor(int pane, int tab, const ZQPath& directory, const std::string& cursorName);
    /// Appends a line holding one entry without a folder, and makes tab 0
    /// the pane's active one.
    void AddEmptyLine(int pane);
    /// The destinations of commands.
    ZQHistoryStream& GetStream() { return m_stream; }
    const ZQHistoryStream& GetStream() const { return m_stream; }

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

    /// What the file holds: each pane's lines (at most kMaxItems entries
    /// and the position, as written) and active tab, and the destinations.
    struct FileLine {
        std::vector<ZQHistoryItem> items;
        int position = 0;
    };
    struct FileContents {
        std::array<std::vector<FileLine>, 2> lines;
        std::array<int, 2> active{};
        std::vector<ZQHistoryItem> dest;
    };

private:
    struct Pane {
        std::vector<LinePtr> lines;
        int active = 0;
    };

    static bool IsPane(int pane) { return pane == 0 || pane == 1; }
    static bool IsIndex(const Pane& pane, int index);

    /// What the file should hold now.
    FileContents Contents() const;
    /// Takes in what another program wrote into the file since `m_base`.
    void Merge(const FileContents& theirs);

    std::array<Pane, 2> m_panes;
    ZQHistoryStream m_stream;
    /// What the file held when this program last read or wrote it.
    FileContents m_base;
};
