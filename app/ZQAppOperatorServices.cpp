/*
 * Answers each request of the folder objects by handing it to the part of the program that does
 * it: the folder factory and directory history for cursors, the clipboard, drag and shell-menu
 * helpers, the services object's execution history, and the launcher held by reference. Calls that
 * reach the factory or the services object look them up each time and do nothing when either is
 * gone. Launch requests that share a name with a free function call it through the global scope,
 * so the member does not call itself.
 */
#include "app/ZQAppOperatorServices.h"

#include "app/ZQAppServices.h"
#include "app/ZQLauncher.h"
#include "filelist/ZQCommandOverMarked.h"
#include "filelist/ZQFolderFactory.h"
#include "filelist/ZQFileList.h"
#include "filelist/ZQFolderFactoryServices.h"
#include "filelist/ZQHistoryDir.h"
#include "filelist/ZQMoveCursorVisitor.h"
#include "filelist/ZQPane.h"
#include "filelist/ZQVisitorPost.h"
#include "ui/shell/ZQClipboard.h"
#include "ui/views/ZQContextMenu.h"
#include "ui/shell/ZQDragData.h"
#include "ui/shell/ZQShellContextMenu.h"
#include "workers/ZQLaunchHelpers.h"

#include <QWidget>

#include <memory>
#include <utility>

void ZQAppOperatorServices::SetLineCursor(int pane, const ZQPath& folder, const std::string& name)
{
    // The cursor is stored only when the factory, the pane it shows and a history all exist; the
    // pane's current index picks the tab's line in the history.
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    ZQHistoryDir* history = FolderFactoryServices().GetHistoryDir();
    ZQPane* shown = factory ? factory->GetPane(pane) : nullptr;
    if (shown && history)
        history->SetLineCursor(pane, shown->GetCurrentIndex(), folder, name);
}

bool ZQAppOperatorServices::ReadShortcutTarget(const std::string& shortcut, std::string& target)
{
    return ReadShellLinkTarget(shortcut, target);
}

void ZQAppOperatorServices::MoveCursorTo(const ZQPath& folder, const std::string& name)
{
    // Queued for the active pane rather than applied here; the visitor carries the folder and the
    // name it needs later.
    PostFileListVisitor(kPaneActive, std::make_unique<ZQMoveCursorVisitor>(folder, name));
}

// Context menus, the clipboard and drag data.

int ZQAppOperatorServices::ShowContextMenu(void* owner, const std::string& path, int kind, int x, int y)
{
    // The owner is taken to be a QWidget; the builder's success becomes 1 and failure 0.
    return BuildContextMenu(static_cast<QWidget*>(owner), path, kind, x, y) ? 1 : 0;
}

int ZQAppOperatorServices::PutFilesOnClipboard(std::unique_ptr<ZQFileList> files, bool cut)
{
    // Ownership of the file list passes to the clipboard.
    return ZQClipboard::PutFiles(std::move(files), cut);
}

bool ZQAppOperatorServices::ReadClipboardFiles(std::vector<std::string>& paths, plat::DWORD& effect)
{
    return ZQClipboard::ReadFiles(paths, effect);
}

int ZQAppOperatorServices::DragFiles(std::unique_ptr<ZQFileList> files, plat::DWORD effects)
{
    // The file list moves into the drag, and the allowed effects pass through unchanged.
    return ZQDragData::DragFromFocus(std::move(files), effects);
}

bool ZQAppOperatorServices::ShowProperties(const std::string& path)
{
    // A shell menu object is built on the path for this one dialog and dropped when it returns.
    return ZQShellContextMenu(ZQPath(path)).ShowProperties();
}

// The services object's lists.

void ZQAppOperatorServices::AddExecHistory(const std::string& command, const std::string& directory)
{
    // Dropped without a word once the services object has shut down.
    if (ZQAppServices* services = ZQAppServices::GetExistingInstance())
        services->AddExecHistory(command, directory);
}

// Launching viewers, editors and programs.

bool ZQAppOperatorServices::LoadExtension(const std::string& extension, ZQExtensionPrograms& record)
{
    // The launcher outlives these services, as the constructor requires, so the reference is still
    // valid here.
    return m_launcher.LoadExtension(extension, record);
}

int ZQAppOperatorServices::ConfirmRegister(const std::string& extension, ZQExtensionPrograms& record)
{
    return m_launcher.ConfirmRegister(extension, record);
}

int ZQAppOperatorServices::OpenWithViewerOrEditor(const std::string& directory, const std::string& file, int)
{
    // The mode argument is not passed on to the launcher.
    return m_launcher.OpenWithViewerOrEditor(directory, file);
}

bool ZQAppOperatorServices::OpenInEasyViewer(const std::string& program, const std::string& file,
                                             const std::string& directory, bool terminate)
{
    return m_launcher.OpenInEasyViewer(program, file, directory, terminate);
}

bool ZQAppOperatorServices::RunProgramWithFile(const std::string& directory, const std::string& program,
                                               const std::string& file)
{
    return m_launcher.RunProgramWithFile(directory, program, file);
}

bool ZQAppOperatorServices::RunWithPrompt(const std::string& directory, bool prompt, const std::string& program,
                                          const std::string& file)
{
    return m_launcher.RunWithPrompt(directory, prompt, program, file);
}

bool ZQAppOperatorServices::ShellExecuteOpen(const std::string& program, const std::string& arguments,
                                             const std::string& directory)
{
    // The global-scope prefix reaches the free function of this name; without it the member would
    // call itself.
    return ::ShellExecuteOpen(program, arguments, directory);
}

bool ZQAppOperatorServices::LaunchCommandLine(const std::string& program, const std::string& arguments,
                                              const std::string& directory)
{
    // Same as above: the free launch helper, not this member.
    return ::LaunchCommandLine(program, arguments, directory);
}

bool ZQAppOperatorServices::RunCommandOverMarked(const std::string& program, const std::string& arguments,
                                                 const std::string& directory, int pane)
{
    // The free runner of commands over marked files, given the pane whose marks it uses.
    return ::RunCommandOverMarked(program, arguments, directory, pane);
}

bool ZQAppOperatorServices::RunBatchInPrompt(const std::string& command, const std::string& directory)
{
    return m_launcher.RunBatchInPrompt(command, directory);
}

bool ZQAppOperatorServices::ExecPrompt(const std::string& title, std::string& command, std::string& directory)
{
    return m_launcher.ExecPrompt(title, command, directory);
}

int ZQAppOperatorServices::ChooseOtherApplication(const std::string& extension, int& selection)
{
    return m_launcher.ChooseOtherApplication(extension, selection);
}
