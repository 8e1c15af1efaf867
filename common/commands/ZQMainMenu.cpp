/*
 * Builds the main window's menu bar once, as a tree of ZQMenuItem values, and hands out that one
 * copy through Bar(). Small helpers turn lists of command ids into items: an id of 0 makes a
 * separator, and a non-empty text makes a pop-up holding its own items. Per-pop-up functions
 * splice runs of items together with Join, and MakeBar lines the pop-ups up left to right.
 */
#include "common/commands/ZQMainMenu.h"

#include "common/commands/ZQCommandIds.h"

#include <initializer_list>

namespace {

// The text stays empty, so the item counts as a command only because its id is non-zero; passing 0
// here would give a separator.
ZQMenuItem Command(int id)
{
    return ZQMenuItem{id, {}, {}};
}

ZQMenuItem Separator()
{
    return ZQMenuItem{};
}

// The id is 0, so the text must not be empty, or IsSeparator would report true and IsPopup false.
ZQMenuItem Popup(const char* text, std::vector<ZQMenuItem> items)
{
    return ZQMenuItem{0, text, std::move(items)};
}

// Commands and separators (0) in order.
std::vector<ZQMenuItem> Items(std::initializer_list<int> ids)
{
    std::vector<ZQMenuItem> items;
    // For example, {kCmdCopy, 0, kCmdDelete} gives a command, a separator, then a command.
    for (int id : ids)
        items.push_back(id ? Command(id) : Separator());
    return items;
}

// Adds last - first + 1 items, one for every id between the two, so the run's ids have to be
// consecutive. With first > last it adds nothing.
void AppendRun(std::vector<ZQMenuItem>& items, int first, int last)
{
    for (int id = first; id <= last; ++id)
        items.push_back(Command(id));
}

template <typename... Parts>
std::vector<ZQMenuItem> Join(Parts... parts)
{
    std::vector<ZQMenuItem> items;
    (items.insert(items.end(), parts.begin(), parts.end()), ...);
    return items;
}

std::vector<ZQMenuItem> FilePopup()
{
    // Join lets the New and Send-to pop-ups sit between plain runs of commands. The New pop-up
    // ends with a separator, and the Send-to pop-up holds a single separator.
    auto items = Join(std::vector<ZQMenuItem>{Popup(ZQMainMenu::kNewPopup,
                                                    Items({kCmdNewFile, kCmdNewFileTray, kCmdMakeDirectory,
                                                           kCmdCreateShortcuts, 0}))},
                      Items({0, kCmdViewFile, kCmdEditFile, kCmdOpenWithOther, kCmdViewWithTextViewer,
                             kCmdEditWithTextEditor, 0}),
                      std::vector<ZQMenuItem>{Popup(ZQMainMenu::kSendToPopup, Items({0}))},
                      Items({0, kCmdCopy, kCmdDelete, kCmdMove, kCmdRecycle, 0, kCmdRename, kCmdAttributes,
                             kCmdTimestamp, 0, kCmdCompress, kCmdExtract, 0, kCmdShellContextMenu, kCmdProperties, 0,
                             kCmdExitWithQuestion}));
    return items;
}

std::vector<ZQMenuItem> DirectoryPopup()
{
    auto items = Items({kCmdHistoryBack, kCmdHistoryForward, kCmdDirectoryHistory, 0, kCmdParentDirectory,
                        kCmdTreeSelect, kCmdChangeDrive, kCmdSystemFolder, 0, kCmdJumpDirectory});
    // Jump directories 1 to 9 come directly after kCmdJumpDirectory and before the closing
    // separator.
    AppendRun(items, kCmdJumpDirectory1, kCmdJumpDirectory9);
    return Join(items, Items({0, kCmdDirectInput}));
}

std::vector<ZQMenuItem> ExecutePopup()
{
    auto items = Items({kCmdDosPrompt, 0, kCmdRunRegisteredApp});
    // The ten registered applications 0 to 9 sit between kCmdRunRegisteredApp and kCmdExecHistory.
    AppendRun(items, kCmdRegisteredApp0, kCmdRegisteredApp9);
    return Join(items, Items({kCmdExecHistory, 0, kCmdRunByFileName}));
}

std::vector<ZQMenuItem> ViewPopup()
{
    return Join(Items({kCmdDisplayMask, 0, kCmdDriveInformation, kCmdRefresh, 0}),
                std::vector<ZQMenuItem>{Popup("ツールバー(&T)", Items({kCmdToggleDirToolBar, kCmdToggleJumpToolBar,
                                                                      kCmdToggleEditToolBar,
                                                                      kCmdToggleDisplayToolBar,
                                                                      kCmdToggleSortToolBar}))},
                Items({kCmdToggleStatusBar, kCmdSplitBarMove, 0, kCmdShowReportLeft, kCmdShowReportRight}));
}

std::vector<ZQMenuItem> MakeBar()
{
    // The order of this list is the bar's left-to-right order. The pop-ups built from ZQMainMenu
    // constants carry exactly those texts.
    return {
        Popup(ZQMainMenu::kFilePopup, FilePopup()),
        Popup(ZQMainMenu::kDirectoryPopup, DirectoryPopup()),
        Popup("編集(&E)", Items({kCmdClipboardCut, kCmdClipboardCopy, kCmdPaste, 0, kCmdCopyNames, kCmdCopyFileInfo, 0,
                                 kCmdMarkAll, kCmdInvertMarks, kCmdMarkByWildcard, 0, kCmdTemporarySort,
                                 kCmdSortWrite})),
        Popup(ZQMainMenu::kExecutePopup, ExecutePopup()),
        Popup("ツール(&S)", Items({kCmdFileSearch, kCmdIncrementalSearch, kCmdTreeProgramToggle, 0,
                                   kCmdSelfExtracting, kCmdIshConvert, 0, kCmdConnectNetworkDrive,
                                   kCmdDisconnectNetworkDrive, kCmdVolumeLabel, kCmdDirectorySize})),
        Popup("表示(&V)", ViewPopup()),
        Popup("タブ(&T)", Items({kCmdNewTab, kCmdDuplicateTab, kCmdCloseTab, kCmdToggleTabLock, 0, kCmdPreviousTab,
                                 kCmdNextTab, kCmdMoveTabLeft, kCmdMoveTabRight, kCmdMoveTabToOtherPane})),
        Popup("設定(&G)", Items({kCmdExtensionSettings, kCmdScreenSettings, kCmdDriveSortSettings, 0,
                                 kCmdEnvironmentFile, kCmdDllSettings, 0, kCmdTextEditorSettings,
                                 kCmdTextViewerSettings, kCmdKeyboardSettings, kCmdVirtualFolderSettings,
                                 kCmdOtherSettings})),
        Popup("ヘルプ(&H)", Items({kCmdHelpIndex, kCmdKeyList, 0, kCmdWebPage, kCmdAbout})),
    };
}

}  // namespace

const std::vector<ZQMenuItem>& ZQMainMenu::Bar()
{
    // A function-local static is built on the first call, and that start-up is thread-safe in
    // C++11 and later. Every later call returns the same vector.
    static const std::vector<ZQMenuItem> bar = MakeBar();
    return bar;
}
