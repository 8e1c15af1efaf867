#pragma once
// What the folder objects ask of the running program that is built: the
// directory history keeps the cursor of each folder a pane left, a name
// made by a command gets the cursor once the pane shows it; context menus,
// the clipboard, drags and the properties dialog; files open in their
// viewers, editors and programs. The add-ins' Enter-key event keeps its
// stand-in until the add-in notifier is built (ZQCompositionRoot lists
// it). User-interface thread only.

#include "filelist/ZQFileOperatorServices.h"

class ZQLauncher;

class ZQAppOperatorServices final : public ZQFileOperatorServices {
public:
    /// `launcher` shows the viewers and the execution dialogs; it must
    /// outlive the services.
    explicit ZQAppOperatorServices(ZQLauncher& launcher) : m_launcher(launcher) {}

    /// On the pane's current tab's history line.
    void SetLineCursor(int pane, const ZQPath& folder, const std::string& name) override;
    /// Through a ZQMoveCursorVisitor posted to the current pane.
    void MoveCursorTo(const ZQPath& folder, const std::string& name) override;
    /// ReadShellLinkTarget.
    bool ReadShortcutTarget(const std::string& shortcut, std::string& target) override;

    // Context menus, the clipboard and drag data.

    /// ZQContextMenu: the program's commands with the desktop's for the item.
    int ShowContextMenu(void* owner, const std::string& path, int kind, int x, int y) override;
    /// ZQClipboard: a snapshot of the targets, rendered when asked for.
    int PutFilesOnClipboard(std::unique_ptr<ZQFileList> files, bool cut) override;
    bool ReadClipboardFiles(std::vector<std::string>& paths, plat::DWORD& effect) override;
    /// ZQDragData, from the widget that has the keyboard.
    int DragFiles(std::unique_ptr<ZQFileList> files, plat::DWORD effects) override;
    /// The properties dialog of the desktop's commands.
    bool ShowProperties(const std::string& path) override;

    // The services object's lists.

    /// First in the services object's execution history.
    void AddExecHistory(const std::string& command, const std::string& directory) override;

    // Launching viewers, editors and programs, the extension records and
    // the execution dialogs: the launcher, the workers' launch helpers and
    // the runner of commands over marked files.

    bool LoadExtension(const std::string& extension, ZQExtensionPrograms& record) override;
    int ConfirmRegister(const std::string& extension, ZQExtensionPrograms& record) override;
    int OpenWithViewerOrEditor(const std::string& directory, const std::string& file, int mode) override;
    bool OpenInEasyViewer(const std::string& program, const std::string& file, const std::string& directory,
                          bool terminate) override;
    bool RunProgramWithFile(const std::string& directory, const std::string& program,
                            const std::string& file) override;
    bool RunWithPrompt(const std::string& directory, bool prompt, const std::string& program,
                       const std::string& file) override;
    bool ShellExecuteOpen(const std::string& program, const std::string& arguments,
                          const std::string& directory) override;
    bool LaunchCommandLine(const std::string& program, const std::string& arguments,
                           const std::string& directory) override;
    bool RunCommandOverMarked(const std::string& program, const std::string& arguments, const std::string& directory,
                              int pane) override;
    bool RunBatchInPrompt(const std::string& command, const std::string& directory) override;
    bool ExecPrompt(const std::string& title, std::string& command, std::string& directory) override;
    int ChooseOtherApplication(const std::string& extension, int& selection) override;

private:
    ZQLauncher& m_launcher;
};
