/*
 * Stands in for the file operator's outside services: cursor moves, shortcut and extension
 * lookups, dialogs, program launches, clipboard and drag. Each call is recorded as a line in
 * calls, and the answer comes from public fields the test fills in beforehand. The constructor
 * installs this object through FileOperatorServicesHook, and the destructor reinstalls the object
 * Install returned, so nested instances must end in reverse order. The launch-style methods share
 * Launch, which records the call and answers launchResult. CallsOf and Launches filter the
 * recorded lines once the code under test has run.
 */
#pragma once
// A ZQFileOperatorServices for tests: every call is recorded as one line
// ("ShellExecuteOpen(T:\d\a.txt|args|T:\d)") and answers what the test set.
// Installs itself for its lifetime and puts back what was there before.

#include "common/ZQWinConstants.h"
#include "filelist/ZQFileList.h"
#include "filelist/ZQFileOperatorServices.h"
#include "workers/ZQLaunchHelpers.h"
#include "workers/ZQLaunchProcess.h"

#include <map>
#include <string>
#include <vector>

class ZQRecordingOperatorServices final : public ZQFileOperatorServicesStandIn {
public:
    ZQRecordingOperatorServices() : m_previous(FileOperatorServicesHook().Install(this)) {}
    ~ZQRecordingOperatorServices() override { FileOperatorServicesHook().Install(m_previous); }
    ZQRecordingOperatorServices(const ZQRecordingOperatorServices&) = delete;
    ZQRecordingOperatorServices& operator=(const ZQRecordingOperatorServices&) = delete;

    // What the calls answer.
    std::map<std::string, std::string> shortcuts;
    // Keyed by the extension string exactly as it is passed to LoadExtension. A missing key makes
    // LoadExtension return false and leaves the caller's record as it was.
    std::map<std::string, ZQExtensionPrograms> records;
    // ConfirmRegister returns this value. Only IDYES also copies registered into the caller's
    // record.
    int registerAnswer = IDNO;
    ZQExtensionPrograms registered;
    // Returned by every method that goes through Launch, and by RunWithPrompt unless startPrograms
    // is set.
    bool launchResult = true;
    // OpenWithViewerOrEditor returns this whatever directory, file or mode it gets.
    int viewerAnswer = 1;
    /// ExecPrompt: false cancels; a non-empty text replaces the command.
    bool promptOk = true;
    std::string promptCommand;
    // ChooseOtherApplication returns this and writes otherAppSelection to its out parameter
    // whatever the answer is.
    int otherAppAnswer = IDOK;
    int otherAppSelection = 0;
    // ShowContextMenu returns this whatever the path, kind or position.
    int menuResult = 1;
    // ReadClipboardFiles copies this list out. An empty list makes it return false, though
    // clipboardEffect is still written.
    std::vector<std::string> clipboardPaths;
    plat::DWORD clipboardEffect = 0;
    /// The target count of the last list handed over (clipboard, drag).
    int handedTargets = -1;
    /// RunWithPrompt starts the program on the file, as the program's
    /// launcher does without the prompt.
    bool startPrograms = false;

    // Every recorded call in call order, in the form name(arg|arg|...). ReadShortcutTarget is the
    // one override that adds no line.
    std::vector<std::string> calls;

    void SetLineCursor(int pane, const ZQPath& folder, const std::string& name) override
    {
        // folder goes into the string list through ZQPath's implicit conversion to std::string.
        Record("SetLineCursor", {std::to_string(pane), folder, name});
    }
    void MoveCursorTo(const ZQPath& folder, const std::string& name) override
    {
        Record("MoveCursorTo", {folder, name});
    }
    // Answers only from shortcuts and records nothing. On a miss, target keeps its old value.
    bool ReadShortcutTarget(const std::string& shortcut, std::string& target) override
    {
        const auto found = shortcuts.find(shortcut);
        if (found == shortcuts.end())
            return false;
        target = found->second;
        return true;
    }
    bool LoadExtension(const std::string& extension, ZQExtensionPrograms& record) override
    {
        Record("LoadExtension", {extension});
        const auto found = records.find(extension);
        if (found == records.end())
            return false;
        record = found->second;
        return true;
    }
    int ConfirmRegister(const std::string& extension, ZQExtensionPrograms& record) override
    {
        Record("ConfirmRegister", {extension});
        if (registerAnswer == IDYES)
            record = registered;
        return registerAnswer;
    }
    int OpenWithViewerOrEditor(const std::string& directory, const std::string& file, int mode) override
    {
        Record("OpenWithViewerOrEditor", {directory, file, std::to_string(mode)});
        return viewerAnswer;
    }
    bool OpenInEasyViewer(const std::string& program, const std::string& file, const std::string& directory,
                          bool terminate) override
    {
        return Launch("OpenInEasyViewer", {program, file, directory, terminate ? "1" : "0"});
    }
    bool RunProgramWithFile(const std::string& directory, const std::string& program,
                            const std::string& file) override
    {
        return Launch("RunProgramWithFile", {directory, program, file});
    }
    bool RunWithPrompt(const std::string& directory, bool prompt, const std::string& program,
                       const std::string& file) override
    {
        const bool answer = Launch("RunWithPrompt", {directory, prompt ? "1" : "0", program, file});
        // The call is recorded either way. With startPrograms set, the answer becomes
        // LaunchProcess's result for the program followed by the quoted file, run in directory.
        // The prompt flag plays no part in that launch.
        return startPrograms ? LaunchProcess(program + " " + QuoteCommandWord(file), directory, nullptr) : answer;
    }
    bool ShellExecuteOpen(const std::string& program, const std::string& arguments,
                          const std::string& directory) override
    {
        return Launch("ShellExecuteOpen", {program, arguments, directory});
    }
    bool LaunchCommandLine(const std::string& program, const std::string& arguments,
                           const std::string& directory) override
    {
        return Launch("LaunchCommandLine", {program, arguments, directory});
    }
    bool RunCommandOverMarked(const std::string& program, const std::string& arguments, const std::string& directory,
                              int pane) override
    {
        return Launch("RunCommandOverMarked", {program, arguments, directory, std::to_string(pane)});
    }
    bool RunBatchInPrompt(const std::string& command, const std::string& directory) override
    {
        return Launch("RunBatchInPrompt", {command, directory});
    }
    bool NotifyEnterKey(int flags, const std::string& path) override
    {
        return Launch("NotifyEnterKey", {std::to_string(flags), path});
    }
    void AddExecHistory(const std::string& command, const std::string& directory) override
    {
        Record("AddExecHistory", {command, directory});
    }
    bool ExecPrompt(const std::string& title, std::string& command, std::string& directory) override
    {
        Record("ExecPrompt", {title, command, directory});
        // Only a confirmed prompt with a non-empty promptCommand rewrites command. directory is
        // recorded but never changed.
        if (promptOk && !promptCommand.empty())
            command = promptCommand;
        return promptOk;
    }
    int ChooseOtherApplication(const std::string& extension, int& selection) override
    {
        Record("ChooseOtherApplication", {extension});
        selection = otherAppSelection;
        return otherAppAnswer;
    }
    // The window argument is unnamed and does not appear in the recorded line.
    int ShowContextMenu(void*, const std::string& path, int kind, int x, int y) override
    {
        Record("ShowContextMenu", {path, std::to_string(kind), std::to_string(x), std::to_string(y)});
        return menuResult;
    }
    int PutFilesOnClipboard(std::unique_ptr<ZQFileList> files, bool cut) override
    {
        Record("PutFilesOnClipboard", {cut ? "cut" : "copy"});
        // The list is owned by the unique_ptr parameter and freed when the method returns, so only
        // its target count survives. The fixed return value does not depend on the list.
        handedTargets = TargetCount(*files);
        return 4;
    }
    bool ReadClipboardFiles(std::vector<std::string>& paths, plat::DWORD& effect) override
    {
        // Records an empty argument list, so the line reads "ReadClipboardFiles()".
        Record("ReadClipboardFiles", {});
        paths = clipboardPaths;
        effect = clipboardEffect;
        return !clipboardPaths.empty();
    }
    int DragFiles(std::unique_ptr<ZQFileList> files, plat::DWORD effects) override
    {
        Record("DragFiles", {std::to_string(effects)});
        handedTargets = TargetCount(*files);
        return 4;
    }
    bool ShowProperties(const std::string& path) override { return Launch("ShowProperties", {path}); }

    /// The calls whose line starts with `prefix`, in order.
    std::vector<std::string> CallsOf(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& call : calls) {
            // rfind at position 0 tests for a prefix. Appending "(" makes only whole names match,
            // so the prefix "Launch" does not pick up "LaunchCommandLine(...)".
            if (call.rfind(prefix + "(", 0) == 0)
                found.push_back(call);
        }
        return found;
    }
    /// The calls that start a program or open a file, in order.
    std::vector<std::string> Launches() const
    {
        std::vector<std::string> found;
        for (const std::string& call : calls) {
            // Each line is checked against every name. Because "(" ends each name, no name with
            // "(" is a prefix of another, so a line is pushed at most once.
            for (const char* name : {"OpenWithViewerOrEditor", "OpenInEasyViewer", "RunProgramWithFile",
                                     "RunWithPrompt", "ShellExecuteOpen", "LaunchCommandLine",
                                     "RunCommandOverMarked", "RunBatchInPrompt", "NotifyEnterKey"}) {
                if (call.rfind(std::string(name) + "(", 0) == 0)
                    found.push_back(call);
            }
        }
        return found;
    }

private:
    // Joins the arguments with "|" and wraps them in name(...). For example, MoveCursorTo with
    // {T:\d, a.txt} gives "MoveCursorTo(T:\d|a.txt)", and no arguments give "name()".
    void Record(const std::string& name, const std::vector<std::string>& arguments)
    {
        std::string line = name + "(";
        for (std::size_t i = 0; i < arguments.size(); ++i)
            line += (i ? "|" : "") + arguments[i];
        calls.push_back(line + ")");
    }
    bool Launch(const std::string& name, const std::vector<std::string>& arguments)
    {
        Record(name, arguments);
        return launchResult;
    }
    // Uses the same walk as counting marked targets: from FirstTarget through NextTarget while the
    // index is below GetCount.
    static int TargetCount(const ZQFileList& list)
    {
        int count = 0;
        for (int index = list.FirstTarget(); index < list.GetCount(); index = list.NextTarget(index))
            ++count;
        return count;
    }

    // Holds what Install returned at construction; the destructor installs it again.
    ZQFileOperatorServices* m_previous = nullptr;
};
