#pragma once
// The launch helpers that show a window: the standard viewer (the built-in
// one, or the external viewer held by the wait dialog), programs run with
// a file with or without the command prompt, the execution dialogs, and
// the extension records as the folder objects take them. The program's
// services object hands its launching members to these.
// User-interface thread.

#include "filelist/ZQFileOperatorServices.h"

#include <QPointer>
#include <QWidget>

#include <string>

class ZQLauncher {
public:
    /// The window the viewer and the dialogs belong to; null: none.
    void SetMainWindow(QWidget* window);

    /// The standard viewer on `file`: the built-in viewer with "DefaultInEx"
    /// 0 (which may hand the file to the standard editor at its line),
    /// else the external viewer, held by the wait dialog with
    /// "ExKillByShift". The viewer's answer: 1 shown, 0 not.
    int OpenWithViewerOrEditor(const std::string& directory, const std::string& file);
    /// `program` (empty: the desktop's association, which is not waited
    /// for) on `file`, held by the wait dialog; OK there ends the viewer,
    /// at once with `terminate`, else politely. False when it did not start.
    bool OpenInEasyViewer(const std::string& program, const std::string& file, const std::string& directory,
                          bool terminate);
    bool RunProgramWithFile(const std::string& directory, const std::string& program, const std::string& file);
    /// `program` with `file`; with `prompt` the command line is offered
    /// for editing first (Cancel: false).
    bool RunWithPrompt(const std::string& directory, bool prompt, const std::string& program,
                       const std::string& file);
    /// `command` in the user's terminal emulator.
    bool RunBatchInPrompt(const std::string& command, const std::string& directory);

    bool ExecPrompt(const std::string& title, std::string& command, std::string& directory);
    int ChooseOtherApplication(const std::string& extension, int& selection);

    bool LoadExtension(const std::string& extension, ZQExtensionPrograms& record);
    int ConfirmRegister(const std::string& extension, ZQExtensionPrograms& record);

private:
    QPointer<QWidget> m_mainWindow;
};
