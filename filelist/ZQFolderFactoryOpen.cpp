// What Enter, Shift+Enter, Ctrl+Enter and a double click do with the
// cursor item.

#include "filelist/ZQFolderFactory.h"

#include "options/ZQOptions.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFileOperatorServices.h"
#include "filelist/ZQVirtualFolderRules.h"

#include <string>

namespace {

// The question shown before a self-extracting executable is handled; in OpenSelfExtracting IDYES
// enters the file as a folder, IDNO runs it as a program and any other answer does nothing.
constexpr const char* kSelfExtractingQuestion =
    "この実行ファイルは自己解凍形式です\n書庫内に移動しますか？\n\n[は  い]書庫内に移動\n[いいえ]実行して解凍\n";

// Pane 0 maps to 1 and any other value to 0.
int OtherPane(int pane)
{
    return pane == 0 ? 1 : 0;
}

// Tray entries carry absolute names; other items hang from the folder.
ZQPath ItemPath(const ZQFileOperator& list, const ZQFileItem& item)
{
    if (item.GetName().IsAbsolute())
        return item.GetName();
    return ZQPath(list.GetPath().GetText(), item.GetNameText());
}

// True for a root or an existing directory; a shortcut target that is neither is handled as a
// file.
bool IsFolderTarget(const ZQPath& path)
{
    return path.IsRoot() || path.IsDirectory();
}

// Plain Enter opens the item in this pane; Shift+Ctrl puts it into a new tab of the other pane;
// Shift alone points the other pane's current tab at it.
bool EnterCursorItem(ZQFolderFactory& factory, int pane, int item, const ZQPath& target, bool shift, bool ctrl)
{
    if (!shift)
        return factory.OpenItemAsFolder(pane, item);
    if (ctrl)
        return factory.OpenCursorInOtherPaneTab(pane);
    return factory.ChangeFolderOfCurrentTab(OtherPane(pane), target, "", true);
}

// `program`: the user said the file is a program to run.
bool OpenCursorFile(ZQFolderFactory& factory, ZQFileOperator& list, int pane, const ZQPath& target, bool shift,
                    bool ctrl, bool program = false)
{
    // BAT is tested before the executable check, so with this option set a batch file goes to the
    // editor on Shift+Enter and to the text viewer on Enter.
    const bool batchAsText = ZQOptions::BatAsExecOrText;
    const bool executable = program || target.IsExecutable();
    if (shift) {
        if (target.HasExtension("LNK"))
            factory.OpenShortcutTarget(OtherPane(pane), target);
        else if (target.HasExtension("BAT") && batchAsText)
            list.EditTargets();
        else if (target.HasExtension("BAT") || executable)
            list.ExecuteTargets();
        else
            list.EditTargets();
        // Only the Shift branch refreshes the current tab afterwards.
        factory.UpdateCurrentTab(pane);
        return true;
    }
    if (ctrl) {
        if (target.HasExtension("LNK"))
            factory.OpenShortcutTarget(pane, target);
        else
            list.OpenWithOtherApplication();
        return true;
    }
    // Only RunCommand gets this quoted form; every other branch passes the target unchanged.
    ZQPath command = target;
    command.QuoteIfNeeded();
    if (target.HasExtension("LNK"))
        factory.OpenShortcut(pane, target);
    else if (target.HasExtension("CPL"))
        factory.RunControlPanelApplet(list.GetRealPath(), target);
    else if (target.HasExtension("BAT") && batchAsText)
        list.ViewWithTextViewer();
    else if (target.HasExtension("BAT") || executable)
        list.RunCommand(command.GetText(), "", list.GetRealPath().GetText());
    else
        list.ViewTargets();
    return true;
}

// The LZH library takes the executable for an archive: the user chooses
// between entering it and running it.
bool OpenSelfExtracting(ZQFolderFactory& factory, int pane, const std::string& name, const ZQPath& target,
                        bool shift, bool ctrl)
{
    // The serial of the listing shown before the box; a different serial afterwards means the
    // listing was replaced and the answer is dropped.
    const std::uint64_t serial = factory.GetCurrentList(pane)->GetSerial();
    const int answer = ThreadMessageBox(kSelfExtractingQuestion, target.GetFileName(), MB_ICONQUESTION | MB_YESNOCANCEL);
    if (answer != IDYES && answer != IDNO)
        return false;
    // While the box was up the user-interface thread went on running posted
    // work: the listing may have been updated or replaced, so the item is
    // looked up again.
    ZQFileOperator* list = factory.GetCurrentList(pane);
    if (list == nullptr || list->GetSerial() != serial)
        return false;
    // Looked up by name, as the earlier index may now point at another item.
    const int item = list->IndexOfName(name);
    if (!list->IsValidIndex(item))
        return false;
    // IDNO sets `program`, so the file runs even when IsExecutable says no.
    if (answer == IDYES)
        return EnterCursorItem(factory, pane, item, target, shift, ctrl);
    return OpenCursorFile(factory, *list, pane, target, shift, ctrl, true);
}

}  // namespace

bool ZQFolderFactory::OpenCursorItem(int pane, bool shift, bool ctrl)
{
    ZQFileOperator* list = GetCurrentList(pane);
    if (list == nullptr)
        return false;
    const int cursor = list->GetCursor();
    // Fails when nothing is under the cursor or the item fails the read-level lock check.
    if (!list->IsValidIndex(cursor) || !list->CheckTargetLock(cursor, ZQFileOperator::kReadLevel, ""))
        return false;
    list->ChangeCurrentDirectory();
    const ZQFileItem& item = *list->ItemAt(cursor);
    const ZQPath target = ItemPath(*list, item);
    if (item.IsDirectory())
        return EnterCursorItem(*this, pane, cursor, target, shift, ctrl);
    // Ctrl+Enter on a file skips the virtual-folder rules, so even an archive is handled as a
    // plain file.
    if (ctrl)
        return OpenCursorFile(*this, *list, pane, target, shift, ctrl);

    using Entry = ZQVirtualFolderRules::Entry;
    switch (ZQVirtualFolderRules::EnterAs(target, ZQOptions::VFolder)) {
    case Entry::kFolder:
        return EnterCursorItem(*this, pane, cursor, target, shift, ctrl);
    case Entry::kSelfExtracting:
        return OpenSelfExtracting(*this, pane, item.GetNameText(), target, shift, ctrl);
    case Entry::kFile:
        break;
    }
    return OpenCursorFile(*this, *list, pane, target, shift, ctrl);
}

bool ZQFolderFactory::OpenCursorInOtherPaneTab(int pane)
{
    const ZQFileOperator* list = GetCurrentList(pane);
    if (list == nullptr)
        return false;
    const int other = OtherPane(pane);
    const ZQPath folder = list->GetCursorPath();
    // DuplicateTab selects the new tab, so the source pane's selection is put back at the end.
    const int current = GetPane(pane)->GetCurrentIndex();
    // Copies this pane's current tab (-1) and appends it after the other pane's last tab.
    const int index = DuplicateTab(pane, -1, other, GetPane(other)->GetTabCount() - 1);
    if (index < 0)
        return false;
    ChangeFolder(other, index, folder, "", true);
    SelectTab(other, index);
    SelectTab(pane, current);
    return true;
}

bool ZQFolderFactory::OpenShortcutTarget(int pane, const ZQPath& shortcut)
{
    std::string text;
    if (!FileOperatorServices().ReadShortcutTarget(shortcut.GetText(), text))
        return false;
    const ZQPath target(text);
    // A file target opens its parent with the file's name passed along; true is returned once the
    // shortcut is read, whatever the change does.
    if (IsFolderTarget(target))
        ChangeFolderOfCurrentTab(pane, target, "", true);
    else
        ChangeFolderOfCurrentTab(pane, target.GetParent(), target.GetFileName(), true);
    return true;
}

bool ZQFolderFactory::OpenShortcut(int pane, const ZQPath& shortcut)
{
    std::string text;
    if (!FileOperatorServices().ReadShortcutTarget(shortcut.GetText(), text))
        return false;
    const ZQPath target(text);
    if (IsFolderTarget(target)) {
        ChangeFolderOfCurrentTab(pane, target, "", true);
        return true;
    }
    // A shortcut file means nothing to the host's associations: its target
    // is what opens.
    const ZQFileOperator* list = GetCurrentList(pane);
    // With no current list the working directory is left empty.
    FileOperatorServices().ShellExecuteOpen(target.GetText(), "", list ? list->GetRealPath().GetText() : "");
    return true;
}

bool ZQFolderFactory::RunControlPanelApplet(const ZQPath& directory, const ZQPath& applet)
{
    // Example: applet C:\x\a.cpl gives "shell32.dll,Control_RunDLL C:\x\a.cpl,,0", run in
    // `directory`; the launch result is not checked.
    FileOperatorServices().LaunchCommandLine("rundll32.exe", "shell32.dll,Control_RunDLL " + applet.GetText() + ",,0",
                                             directory.GetText());
    return true;
}
