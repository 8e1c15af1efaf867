#pragma once
// What the folder objects ask of the running program that is built: the
// directory history keeps the cursor of each folder a pane left, and a
// name made by a command gets the cursor once the pane shows it; context
// menus, the clipboard, drags and the properties dialog. The
// members it does not override keep their stand-ins, which say in the
// status bar what is not built yet (ZQCompositionRoot lists them).
// User-interface thread only.

#include "filelist/ZQFileOperatorServices.h"

class ZQAppOperatorServices final : public ZQFileOperatorServices {
public:
    /// On the pane's current tab's history line.
    void SetLineCursor(int pane, const ZQPath& folder, const std::string& name) override;
    /// Through a ZQMoveCursorVisitor posted to the current pane.
    void MoveCursorTo(const ZQPath& folder, const std::string& name) override;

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
};
