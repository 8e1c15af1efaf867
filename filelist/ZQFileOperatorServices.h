#pragma once
// What a folder object asks of the rest of the program when the user views,
// edits, executes or opens its items, or uses menus, the clipboard and
// dragging: the extension records, the launch helpers, the dialogs, the
// shell, and the panes' histories and cursors.
// Those pieces live in higher layers, whose implementation the composition
// root installs (FileOperatorServicesHook).
//
// Until one is installed: no history or cursor is kept, shortcuts are read
// with ZQShellLink and no extension has a record; every other member says
// in the status bar that it is not built yet ("テキストビューワは未実装です")
// and answers false, 0, IDCANCEL or 7 as its comment says. Paths are in
// program grammar. Members run on the user-interface thread.

#include "common/ZQHook.h"
#include "common/ZQPath.h"
#include "platform/WinTypes.h"

#include <memory>
#include <string>
#include <vector>

class ZQFileList;

/// How files of one extension are viewed and edited.
struct ZQExtensionPrograms {
    /// 0 the standard viewer, 1 the association, 2 `viewer`, 3 notify the add-ins.
    int selectViewer = 0;
    int viewerTab = 4;
    std::string viewer;
    std::string viewerOptions;
    bool killByShift = true;
    /// As selectViewer, for editing.
    int selectEditor = 1;
    std::string editor;
    std::string editorOptions;
    bool addOptionsOnEdit = false;
    /// Further programs offered by "open with another application".
    std::vector<std::string> otherApps;
};

class ZQFileOperatorServices {
public:
    virtual ~ZQFileOperatorServices() = default;

    // Histories, cursors and shortcuts.

    /// On `pane`'s current tab's history line: the newest entry's cursor
    /// name when it is `folder`, else a new entry (folder, name).
    virtual void SetLineCursor(int pane, const ZQPath& folder, const std::string& name) = 0;
    /// Puts the current pane's cursor on `name` once the pane shows `folder`.
    virtual void MoveCursorTo(const ZQPath& folder, const std::string& name) = 0;
    /// The target path of the shortcut file `shortcut`; false when it cannot
    /// be read or its target is gone.
    virtual bool ReadShortcutTarget(const std::string& shortcut, std::string& target) = 0;

    // Extension records.

    /// The record of `extension` ("" for files without one); false when none exists.
    virtual bool LoadExtension(const std::string& extension, ZQExtensionPrograms& record) = 0;
    /// Asks whether to register `extension`; on IDYES `record` is the new,
    /// saved record. IDYES, IDNO or IDCANCEL; default IDNO.
    virtual int ConfirmRegister(const std::string& extension, ZQExtensionPrograms& record) = 0;

    // Launching. None of them runs a command line through a shell.

    /// The standard text viewer on `file` (`mode`: the tab width, 0 the
    /// default); its answer, 0 when it could not be shown.
    virtual int OpenWithViewerOrEditor(const std::string& directory, const std::string& file, int mode) = 0;
    /// `program` (empty: the association) on `file`, held by the wait dialog.
    virtual bool OpenInEasyViewer(const std::string& program, const std::string& file, const std::string& directory,
                                  bool terminate) = 0;
    virtual bool RunProgramWithFile(const std::string& directory, const std::string& program,
                                    const std::string& file) = 0;
    /// `program` with `file`; with `prompt` the command line is offered for editing first.
    virtual bool RunWithPrompt(const std::string& directory, bool prompt, const std::string& program,
                               const std::string& file) = 0;
    /// Opens `program` (a document or a program) through the association.
    virtual bool ShellExecuteOpen(const std::string& program, const std::string& arguments,
                                  const std::string& directory) = 0;
    virtual bool LaunchCommandLine(const std::string& program, const std::string& arguments,
                                   const std::string& directory) = 0;
    /// `program` with the expanded `arguments` template over the marked
    /// files of `pane`.
    virtual bool RunCommandOverMarked(const std::string& program, const std::string& arguments,
                                      const std::string& directory, int pane) = 0;
    virtual bool RunBatchInPrompt(const std::string& command, const std::string& directory) = 0;
    /// The add-ins' Enter-key event; false when nobody can be told. Until
    /// the add-in notifier is built it says so and answers false.
    virtual bool NotifyEnterKey(int flags, const std::string& path);
    /// Records a launched command in the execution history.
    virtual void AddExecHistory(const std::string& command, const std::string& directory) = 0;

    // Dialogs.

    /// The command prompt: `command` and `directory` as the user edited
    /// them; false for Cancel.
    virtual bool ExecPrompt(const std::string& title, std::string& command, std::string& directory) = 0;
    /// "Open with another application" for `extension`: the dialog's answer
    /// (IDOK, IDCANCEL) and the chosen entry (0 view, 1 edit, 2 onward the
    /// extension's further programs, -1 none).
    virtual int ChooseOtherApplication(const std::string& extension, int& selection) = 0;

    // The shell.

    /// The context menu of `path` (kind 0 the folder background, 1 a file,
    /// 2 a directory) at the screen point x, y; `owner` is the QWidget the
    /// menu belongs to. 1 once the menu was shown, 0 when there was none.
    virtual int ShowContextMenu(void* owner, const std::string& path, int kind, int x, int y) = 0;
    /// Offers the targets of `files` on the clipboard; 4, or 7.
    virtual int PutFilesOnClipboard(std::unique_ptr<ZQFileList> files, bool cut) = 0;
    /// The files the clipboard offers and the effect it prefers; false when none.
    virtual bool ReadClipboardFiles(std::vector<std::string>& paths, plat::DWORD& effect) = 0;
    /// Drags the targets of `files` with the allowed effects; 4 once the
    /// drag ended, or 7.
    virtual int DragFiles(std::unique_ptr<ZQFileList> files, plat::DWORD effects) = 0;
    virtual bool ShowProperties(const std::string& path) = 0;
};

/// What answers while nothing is installed, as the header says; tests
/// derive their fakes from it.
class ZQFileOperatorServicesStandIn : public ZQFileOperatorServices {
public:
    void SetLineCursor(int pane, const ZQPath& folder, const std::string& name) override;
    void MoveCursorTo(const ZQPath& folder, const std::string& name) override;
    bool ReadShortcutTarget(const std::string& shortcut, std::string& target) override;
    bool LoadExtension(const std::string& extension, ZQExtensionPrograms& record) override;
    int ConfirmRegister(const std::string& extension, ZQExtensionPrograms& record) override;
    int OpenWithViewerOrEditor(const std::string& directory, const std::string& file, int mode) override;
    bool OpenInEasyViewer(const std::string& program, const std::string& file, const std::string& directory,
                          bool terminate) override;
    bool RunProgramWithFile(const std::string& directory, const std::string& program, const std::string& file) override;
    bool RunWithPrompt(const std::string& directory, bool prompt, const std::string& program,
                       const std::string& file) override;
    bool ShellExecuteOpen(const std::string& program, const std::string& arguments,
                          const std::string& directory) override;
    bool LaunchCommandLine(const std::string& program, const std::string& arguments,
                           const std::string& directory) override;
    bool RunCommandOverMarked(const std::string& program, const std::string& arguments, const std::string& directory,
                              int pane) override;
    bool RunBatchInPrompt(const std::string& command, const std::string& directory) override;
    void AddExecHistory(const std::string& command, const std::string& directory) override;
    bool ExecPrompt(const std::string& title, std::string& command, std::string& directory) override;
    int ChooseOtherApplication(const std::string& extension, int& selection) override;
    int ShowContextMenu(void* owner, const std::string& path, int kind, int x, int y) override;
    int PutFilesOnClipboard(std::unique_ptr<ZQFileList> files, bool cut) override;
    bool ReadClipboardFiles(std::vector<std::string>& paths, plat::DWORD& effect) override;
    int DragFiles(std::unique_ptr<ZQFileList> files, plat::DWORD effects) override;
    bool ShowProperties(const std::string& path) override;
};

/// The installed services, or the defaults.
ZQFileOperatorServices& FileOperatorServices();

ZQHook<ZQFileOperatorServices>& FileOperatorServicesHook();

/// The target path of the shortcut file `shortcut`, read with ZQShellLink;
/// false when it cannot be read.
bool ReadShellLinkTarget(const std::string& shortcut, std::string& target);
