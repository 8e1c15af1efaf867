#pragma once
// What the folder objects ask of the running program that is built: the
// directory history keeps the cursor of each folder a pane left, a name
// made by a command gets the cursor once the pane shows it, and files open
// in their viewers, editors and programs. The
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
};
