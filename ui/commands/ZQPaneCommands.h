#pragma once
// The commands of one pane: cursor and mark moves, file commands, the
// clipboard, pop-up menus, folders and tabs, display and sorting, running
// programs and tools. It registers a handler for each of their ids with the
// dispatcher, under its pane, and runs them on its pane's folder object
// through the view (which paints) and the folder factory, both given to it;
// file commands go to the command starters. What it has to say goes up
// through the view's signals, which the frame follows. A command whose
// work belongs to a piece of the program that is not built yet says so.
//
// Made by the main frame for each pane once the factory exists, and gone
// before the factory is. User-interface thread only.

#include "ui/commands/ZQCommandDispatcher.h"

#include <QPoint>

#include <string>

class CFilerView;
struct FileInfoColumns;
class ZQFileOperator;
class ZQFolderFactory;
class ZQPath;

class ZQPaneCommands {
public:
    /// Registers the pane's handlers with `commands` under the view's pane;
    /// the three must outlive the commands.
    ZQPaneCommands(CFilerView& view, ZQFolderFactory& factory, ZQCommandDispatcher& commands);
    /// Takes the handlers out again.
    ~ZQPaneCommands();
    ZQPaneCommands(const ZQPaneCommands&) = delete;
    ZQPaneCommands& operator=(const ZQPaneCommands&) = delete;

private:
    void Register(int id, const ZQCommandDispatcher::Handler& handler);
    void Register(int first, int last, const ZQCommandDispatcher::Handler& handler);
    /// Each group's ids with their handlers (ZQPaneCommands*.cpp).
    void RegisterCursorCommands();
    void RegisterFileCommands();
    void RegisterDisplayCommands();
    void RegisterFolderCommands();
    void RegisterTabCommands();
    void RegisterRunCommands();
    void RegisterToolCommands();

    /// "<what>は未実装です": the piece that does this is not built yet.
    void SayNotBuiltYet(const std::string& what);
    void Say(const std::string& text);

    // Cursor and marks (ZQPaneCommandsCursor.cpp).
    void OnCursorCommand(int id);
    void OnMarkCommand(int id);
    void PageUp(ZQFileOperator& list);
    void PageDown(ZQFileOperator& list);
    void MoveToPane(bool next);
    void IncrementalSearch(ZQFileOperator& list);
    void ToggleMarkAndNext(ZQFileOperator& list);
    void MarkAllOrNone(ZQFileOperator& list, bool invert);
    /// Asks for a wildcard with the mask history; false for Cancel. The
    /// answer is trimmed, "*.*" when empty, and added to the history.
    bool AskWildcard(const std::string& caption, const std::string& prompt, std::string& text);

    // Files, clipboard and menus (ZQPaneCommandsFile.cpp).
    void OnFileCommand(int id);
    void OnEditCommand(int id);
    void OnPopupCommand(int id);
    void OpenCursorItem(bool shift, bool ctrl);
    void CopyNames(ZQFileOperator& list);
    /// A New-menu item (kCmdNewFileFirst...) made in the pane's folder.
    void CreateNewFile(int id);
    /// The cursor item's corner, moved by one character across and half a
    /// character down, on the screen: where a menu for it opens.
    QPoint CursorMenuPoint(const ZQFileOperator& list);
    void ShowShellContextMenu(ZQFileOperator& list);

    // Folders and tabs (ZQPaneCommandsFolder.cpp).
    void ChangeFolder(int pane, const ZQPath& folder, const std::string& cursorName = {});
    void GoToCursorFolder(bool otherPane);
    /// Pane `from`'s folder in the other pane.
    void AlignPane(int from);
    /// The tree, the system folders and the drives, each leading this
    /// pane to the folder chosen (a drive: its remembered directory).
    void ChooseFolderInTree();
    void ChooseSystemFolder();
    void ChooseDrive();
    /// The jump-directory dialog, then its folder in this pane.
    void ShowJumpDirectories();
    /// The folder of jump key C1-C9 (`index` 0-8) of the first page.
    void JumpToDirectory(int index);
    /// The directory-history dialog, then its folder in this pane.
    void ShowDirectoryHistory();
    void CloseTab();
    void ToggleTabLock();

    // Display and sorting (ZQPaneCommandsDisplay.cpp).
    void OnDisplayCommand(int id);
    void OnSortCommand(int id);
    void AskDisplayMask(ZQFileOperator& list);
    /// `width`, a member of `record`, stepped and said; the view takes the
    /// record.
    void StepWidth(FileInfoColumns& record, int& width, int step, int least, int most, const char* format);
    void SortByKey(int key);
    /// Asks for a sort setting, sorts the list once with it and keeps it
    /// as the temporary setting.
    void TemporarySort();
    void SortNone(ZQFileOperator& list);

    // Programs and tools (ZQPaneCommandsTools.cpp).
    void OnToolCommand(int id);
    void OpenCommandPrompt(const ZQFileOperator& list);
    void ChooseRegisteredApp();
    void RunRegisteredApp(int number, const ZQFileOperator& list);
    void TreeProgram(bool toggle, const ZQFileOperator& list);
    void ShowDirectorySize(const ZQFileOperator& list);
    void ChangeVolumeLabel(const ZQFileOperator& list);
    void ExtensionSettings(const ZQFileOperator& list);

    CFilerView& m_view;
    ZQFolderFactory& m_factory;
    ZQCommandDispatcher& m_commands;
    const int m_pane;
};
