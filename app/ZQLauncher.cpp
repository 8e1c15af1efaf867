/*
 * Builds the command lines of the viewer, editor and file programs and starts them. Each start may
 * be recorded in the execution history first, depending on an option, and a failed start shows the
 * last error in the error box. The wait dialog holds an external viewer until the user ends it.
 * The dialogs run modally and change the caller's references only on their success answers. The
 * guarded main-window pointer reads null once the window is gone.
 */
#include "app/ZQLauncher.h"

#include "common/ZQCommandArgv.h"
#include "common/ZQPath.h"
#include "common/ZQWinConstants.h"
#include "options/ZQOptions.h"
#include "options/ZQRegistryExt.h"
#include "platform/ChangeApi.h"
#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "ui/views/ZQViewServices.h"
#include "ui/dialogs/CEasyViewDlg.h"
#include "ui/dialogs/CExecPromptDlg.h"
#include "ui/dialogs/COpenOtherAppDlg.h"
#include "ui/viewer/ZQBuiltInViewer.h"
#include "workers/EnvVars.h"
#include "workers/ZQLaunchHelpers.h"
#include "workers/ZQLaunchProcess.h"

namespace {

// How long a viewer asked to end is given before the wait dialog's caller
// goes on.
constexpr plat::DWORD kViewerEndMs = 2000;

// EditAtLine passes true, so a jump to the editor is always recorded, while the other callers go
// by their history options.
void AddHistory(bool wanted, const std::string& command, const std::string& directory)
{
    if (wanted)
        FileOperatorServices().AddExecHistory(command, directory);
}

// Starts `command`; a failure is reported. The process handle, when asked
// for, is the caller's.
bool Launch(const std::string& command, const std::string& directory, plat::HANDLE* process = nullptr)
{
    // On a failed start the last error is read at once, before any other call can change it, and
    // the handle is not touched.
    plat::PROCESS_INFORMATION info;
    if (!LaunchProcess(command, directory, &info)) {
        LaunchErrorBox(plat::GetLastError());
        return false;
    }
    if (process)
        *process = info.hProcess;
    else if (info.hProcess)
        plat::CloseHandle(info.hProcess);
    return true;
}

// The viewer asked the editor for the file at `line`.
bool EditAtLine(const std::string& directory, std::string file, int line)
{
    // With "EditorFullPath", a relative file name is joined onto `directory` before ExpandMacros
    // puts it and the line into the jump template.
    const std::string editor = ZQOptions::Editor.Get();
    if (ZQOptions::EditorFullPath && !ZQPath(file).IsAbsolute())
        file = ZQPath::Join(directory, file);
    const std::string command =
        editor + " " + ExpandMacros(ZQOptions::EditorJump.Get(), FileArgument(editor, file), line);
    AddHistory(true, command, directory);
    return Launch(command, directory);
}

// A file named by the caller as a path goes in as one word; arguments a
// template made (several words, quoted already) go in as they are.
std::string ViewerArguments(const std::string& program, const std::string& file)
{
    // Trailing spaces would make the existence test fail even for a real file. Either way, the
    // returned text has them removed.
    std::string text = file;
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    if (plat::GetFileAttributes(text) != plat::INVALID_FILE_ATTRIBUTES)
        return FileArgument(program, text);
    return text;
}

// The two numeric flags become bools by a test against zero, so any nonzero stored value counts as
// true.
ZQExtensionPrograms ProgramsOf(const ZQRegistryExt& record)
{
    ZQExtensionPrograms programs;
    programs.selectViewer = record.selectViewer;
    programs.viewerTab = record.viewerTab;
    programs.viewer = record.viewer;
    programs.viewerOptions = record.viewerOptions;
    programs.killByShift = record.killByShift != 0;
    programs.selectEditor = record.selectEditor;
    programs.editor = record.editor;
    programs.editorOptions = record.editorOptions;
    programs.addOptionsOnEdit = record.addOptOnEdit != 0;
    programs.otherApps = record.otherApps;
    return programs;
}

}  // namespace

void ZQLauncher::SetMainWindow(QWidget* window)
{
    m_mainWindow = window;
}

int ZQLauncher::OpenWithViewerOrEditor(const std::string& directory, const std::string& file)
{
    if (ZQOptions::DefaultInEx == 0) {
        const ZQViewerAnswer answer = ViewWithBuiltInViewer(m_mainWindow, file);
        // A shown viewer that asked for the editor returns 0 when the editor fails to start. Every
        // other answer passes through unchanged.
        if (answer.result == 1 && answer.editRequested && !EditAtLine(directory, file, answer.editLine))
            return 0;
        return answer.result;
    }
    const std::string viewer = ZQOptions::ExTextViewer.Get();
    if (ZQOptions::ExKillByShift)
        return OpenInEasyViewer(viewer, file, directory, false) ? 1 : 0;
    return RunProgramWithFile(directory, viewer, file) ? 1 : 0;
}

bool ZQLauncher::OpenInEasyViewer(const std::string& program, const std::string& file, const std::string& directory,
                                  bool terminate)
{
    if (program.empty()) {
        // The desktop hands the file to a program that is no child of
        // ours: there is nothing to wait for.
        return ShellExecuteOpen(file, "", directory);
    }
    // The history is written before the start, so a command that fails to start is still recorded.
    const std::string command = program + " " + ViewerArguments(program, file);
    AddHistory(ZQOptions::HistoryViewApp, command, directory);
    plat::HANDLE process = nullptr;
    if (!Launch(command, directory, &process))
        return false;
    // OK ends the viewer only when there is a handle, and then waits at most kViewerEndMs for it
    // to go. With any other answer the viewer keeps running.
    CEasyViewDlg wait;
    wait.process = process;
    if (wait.DoModal() == IDOK && process) {
        if (terminate)
            plat::TerminateProcess(process, 0);
        else
            plat::CloseProcessPolitely(process);
        plat::WaitForSingleObject(process, kViewerEndMs);
    }
    // Focus returns to the main window after any dialog answer. The handle taken from Launch is
    // closed here on every path after a successful start.
    if (m_mainWindow)
        m_mainWindow->activateWindow();
    if (process)
        plat::CloseHandle(process);
    return true;
}

bool ZQLauncher::RunProgramWithFile(const std::string& directory, const std::string& program, const std::string& file)
{
    const std::string command = program + " " + FileArgument(program, file);
    AddHistory(ZQOptions::HistoryViewApp, command, directory);
    return Launch(command, directory);
}

bool ZQLauncher::RunWithPrompt(const std::string& directory, bool prompt, const std::string& program,
                               const std::string& file)
{
    // An empty `directory` becomes the folder part of `file`.
    std::string workDirectory = directory;
    if (workDirectory.empty()) {
        ZQPath folder(file);
        folder.RemoveFileName();
        workDirectory = folder.GetText();
    }
    std::string command = program + " " + FileArgument(program, file);
    // The prompt gets the command with a space appended, ready for more arguments. Cancel returns
    // false before anything is recorded or started. OK may change both the command and the working
    // directory.
    if (prompt) {
        command += " ";
        if (!ExecPrompt("", command, workDirectory))
            return false;
    }
    AddHistory(ZQOptions::HistoryEditApp, command, workDirectory);
    return Launch(command, workDirectory);
}

bool ZQLauncher::RunBatchInPrompt(const std::string& command, const std::string& directory)
{
    // The terminal is chosen from the prepared environment. The command is expanded with that same
    // environment, then split, and each word becomes its own argument after "-e".
    EnvVars environment;
    PrepareEnvironment(environment);
    std::vector<std::string> argv{TerminalProgram(environment), "-e"};
    for (const std::string& word : CommandLineToArgv(environment.Expand(command)))
        argv.push_back(word);
    plat::PROCESS_INFORMATION info;
    if (!LaunchArgv(argv, directory, &info)) {
        LaunchErrorBox(plat::GetLastError());
        return false;
    }
    if (info.hProcess)
        plat::CloseHandle(info.hProcess);
    return true;
}

bool ZQLauncher::ExecPrompt(const std::string& title, std::string& command, std::string& directory)
{
    // The caller's command and directory change only when the dialog answers OK.
    CExecPromptDlg dialog;
    dialog.title = title;
    dialog.history = ViewServices().GetHistoryExec();
    dialog.SetCommandLine(command);
    dialog.SetWorkDirectory(directory);
    if (dialog.DoModal() != IDOK)
        return false;
    command = dialog.commandLine;
    directory = dialog.workDirectory;
    return true;
}

// `selection` is written even on cancel, so callers must check the returned answer before using
// it.
int ZQLauncher::ChooseOtherApplication(const std::string& extension, int& selection)
{
    COpenOtherAppDlg dialog;
    dialog.extension = extension;
    const int answer = dialog.DoModal();
    selection = dialog.result;
    return answer;
}

// `record` stays untouched when nothing is stored for the extension.
bool ZQLauncher::LoadExtension(const std::string& extension, ZQExtensionPrograms& record)
{
    ZQRegistryExt stored;
    if (!stored.Load(extension))
        return false;
    record = ProgramsOf(stored);
    return true;
}

int ZQLauncher::ConfirmRegister(const std::string& extension, ZQExtensionPrograms& record)
{
    // Only a Yes answer copies the fresh record's programs into `record`. The answer is returned
    // in every case.
    ZQRegistryExt fresh;
    fresh.extension = ZQRegistryExt::NameOf(extension);
    const int answer = fresh.ConfirmRegister();
    if (answer == IDYES)
        record = ProgramsOf(fresh);
    return answer;
}
