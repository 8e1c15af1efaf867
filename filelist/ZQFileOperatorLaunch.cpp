// Viewing, editing, executing and opening the items of a folder, their
// context menu and properties: which program or helper each case goes to.
// Everything here runs on the user-interface thread on a live folder.

#include "filelist/ZQFileOperator.h"

#include "options/ZQOptions.h"
#include "common/ZQFileUtil.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQCommandOverMarked.h"
#include "filelist/ZQFileOperatorServices.h"
#include "workers/ZQLaunchHelpers.h"

#include <optional>

namespace {

// The choices of an extension record's viewer and editor.
constexpr int kStandardProgram = 0;
constexpr int kAssociation = 1;
constexpr int kOwnProgram = 2;
constexpr int kNotifyAddins = 3;

// The kinds of context menu.
constexpr int kBackgroundMenu = 0;
constexpr int kFileMenu = 1;
constexpr int kDirectoryMenu = 2;

// This is the result of LookUpRecord: kFound means record is usable, kNone means no record exists
// and no offer was made, kDeclined means the user answered No, and kCancelled covers any other
// answer.
enum class RecordLookup { kFound, kNone, kDeclined, kCancelled };

// The record of the file's extension; without one, and with "ExtAuto" on,
// the user is offered to register the extension.
RecordLookup LookUpRecord(const std::string& path, ZQExtensionPrograms& record)
{
    ZQFileOperatorServices& services = FileOperatorServices();
    const std::string extension = ZQPath(path).GetExtension();
    // A stored record wins, and the offer to register is made only when no record exists and
    // ZQOptions::ExtAuto is set.
    if (services.LoadExtension(extension, record))
        return RecordLookup::kFound;
    if (!ZQOptions::ExtAuto)
        return RecordLookup::kNone;
    // IDYES counts as found, so the caller uses whatever record holds after ConfirmRegister.
    switch (services.ConfirmRegister(extension, record)) {
    case IDYES:
        return RecordLookup::kFound;
    case IDNO:
        return RecordLookup::kDeclined;
    default:
        return RecordLookup::kCancelled;
    }
}

std::string QuotedPath(const std::string& path)
{
    return QuoteCommandWord(path);
}

// A record program's options, or the file's own path protected from the
// macro expansion.
std::string ProgramOptions(const std::string& options, const std::string& path)
{
    // Empty options stand for the file itself. Its path is quoted as one command word and then
    // passed through EscapeDollar. Non-empty options, macros included, pass through untouched.
    return options.empty() ? EscapeDollar(QuotedPath(path)) : options;
}

}  // namespace

bool ZQFileOperator::ViewTargets()
{
    const int cursor = GetCursor();
    // Only the cursor item is viewed, not the marked items. A check at read level refuses only
    // write-locked items.
    if (!IsValidIndex(cursor) || !CheckTargetLock(cursor, kReadLevel, "閲覧"))
        return false;
    ChangeCurrentDirectory();
    RememberCursor(GetRealPath(), GetCursorName());
    const std::string path = ItemPath(cursor);
    ZQFileOperatorServices& services = FileOperatorServices();
    ZQExtensionPrograms record;
    // With no record, the shell's open verb handles the file. If the user declined to register,
    // the text viewer opens it on tab 0. If the user cancelled, nothing happens.
    switch (LookUpRecord(path, record)) {
    case RecordLookup::kNone:
        return services.ShellExecuteOpen(path, "", GetRealPath());
    case RecordLookup::kDeclined:
        return services.OpenWithViewerOrEditor(GetRealPath(), path, 0) != 0;
    case RecordLookup::kCancelled:
        return false;
    case RecordLookup::kFound:
        break;
    }
    return ViewWithRecord(record, path);
}

bool ZQFileOperator::ViewWithRecord(const ZQExtensionPrograms& record, const std::string& path)
{
    ZQFileOperatorServices& services = FileOperatorServices();
    const std::string directory = GetRealPath();
    // selectViewer picks the route. A value of 0 opens the text viewer on viewerTab. A value of 1
    // uses the association, or the easy viewer when killByShift is set. A value of 2 runs the
    // record's own program. A value of 3 notifies add-ins with code 0. Any other value falls back
    // to the easy viewer or RunProgramWithFile.
    switch (record.selectViewer) {
    case kStandardProgram:
        return services.OpenWithViewerOrEditor(directory, path, record.viewerTab) != 0;
    case kAssociation:
        if (record.killByShift)
            return services.OpenInEasyViewer("", path, directory, false);
        return services.ShellExecuteOpen(path, "", directory);
    case kOwnProgram: {
        std::string options = ProgramOptions(record.viewerOptions, path);
        if (record.killByShift)
            options += " $S ";
        // Success is reported whatever RunCommandOverMarked returns.
        services.RunCommandOverMarked(record.viewer, options, directory, GetPane());
        return true;
    }
    case kNotifyAddins:
        return services.NotifyEnterKey(0, path);
    default:
        if (record.killByShift)
            services.OpenInEasyViewer("", path, directory, false);
        else
            services.RunProgramWithFile(directory, "", path);
        return true;
    }
}

bool ZQFileOperator::EditTargets()
{
    const int cursor = GetCursor();
    // The call is refused when FirstTarget equals GetCount, meaning there are no targets, or when
    // the cursor item fails the change-level check. Because the operation name is empty, the
    // refusal reads as 操作.
    if (FirstTarget() == GetCount() || !IsValidIndex(cursor) || !CheckTargetLock(cursor, kChangeLevel, ""))
        return false;
    ChangeCurrentDirectory();
    // The targets are edited one at a time, and directories are skipped. A cancelled registration
    // offer ends the whole loop. A missing or declined record sends only that file to the shell's
    // open verb.
    for (const int index : TargetIndexes()) {
        const ZQFileItem& item = *ItemAt(index);
        if (item.IsDirectory())
            continue;
        RememberCursor(GetRealPath(), item.GetNameText());
        const std::string path = ItemPath(index);
        ZQExtensionPrograms record;
        const RecordLookup found = LookUpRecord(path, record);
        if (found == RecordLookup::kCancelled)
            return false;
        if (found != RecordLookup::kFound) {
            FileOperatorServices().ShellExecuteOpen(path, "", GetRealPath());
            continue;
        }
        // nullopt means the loop moves on to the next target. Any value ends the loop and becomes
        // the result, so the association choice and the own-program choice stop after the first
        // file.
        if (const std::optional<bool> stopped = EditWithRecord(record, path))
            return *stopped;
    }
    return true;
}

std::optional<bool> ZQFileOperator::EditWithRecord(const ZQExtensionPrograms& record, const std::string& path)
{
    ZQFileOperatorServices& services = FileOperatorServices();
    const std::string directory = GetRealPath();
    switch (record.selectEditor) {
    case kStandardProgram:
        services.RunWithPrompt(directory, record.addOptionsOnEdit, ZQOptions::Editor.Get(), path);
        return std::nullopt;
    case kAssociation:
        return services.ShellExecuteOpen(path, "", directory);
    case kOwnProgram: {
        // The program gets every target at once through the template.
        std::string options = ProgramOptions(record.editorOptions, path);
        // addOptionsOnEdit appends $O to the template here, while for the other choices it is
        // handed to RunWithPrompt.
        if (record.addOptionsOnEdit)
            options += " $O ";
        return services.RunCommandOverMarked(record.editor, options, directory, GetPane());
    }
    case kNotifyAddins:
        services.NotifyEnterKey(1, path);
        return std::nullopt;
    default:
        services.RunWithPrompt(directory, record.addOptionsOnEdit, "", path);
        return std::nullopt;
    }
}

int ZQFileOperator::ViewWithTextViewer()
{
    const int cursor = GetCursor();
    if (!IsValidIndex(cursor) || !CheckTargetLock(cursor, kReadLevel, "閲覧"))
        return 0;
    ChangeCurrentDirectory();
    RememberCursor(GetRealPath(), GetCursorName());
    // This call always uses the text viewer on tab 0 and ignores extension records. It answers 0
    // when the cursor is invalid or write-locked.
    return FileOperatorServices().OpenWithViewerOrEditor(GetRealPath(), ItemPath(cursor), 0);
}

bool ZQFileOperator::EditWithTextEditor(const std::string& program)
{
    ZQFileOperatorServices& services = FileOperatorServices();
    const std::string editor = program.empty() ? ZQOptions::Editor.Get() : program;
    const std::string directory = GetRealPath();
    ChangeCurrentDirectory();
    // With no targets, the editor is launched with no file, and the remembered cursor name is
    // empty.
    if (FirstTarget() == GetCount()) {
        RememberCursor(GetRealPath(), "");
        services.LaunchCommandLine(editor, "", directory);
        return true;
    }
    for (const int index : TargetIndexes()) {
        // Each target is checked at change level just before it is opened. A refusal stops the
        // loop, and the files opened before it stay open.
        if (!CheckTargetLock(index, kChangeLevel, "編集"))
            return false;
        const std::string file = QuotedPath(ItemPath(index));
        // Without AddOptionOnEdit, the line "editor file" is recorded in the history and launched
        // directly. With it, the user may edit the command and its directory first. Cancelling
        // abandons the remaining targets, and the edited line is split back into a program and its
        // arguments.
        if (!ZQOptions::AddOptionOnEdit) {
            services.AddExecHistory(editor + " " + file, directory);
            services.LaunchCommandLine(editor, file, directory);
            continue;
        }
        std::string command = editor + " " + file;
        std::string workDirectory = directory;
        if (!services.ExecPrompt("", command, workDirectory))
            return false;
        services.AddExecHistory(command, workDirectory);
        std::string editedProgram;
        std::string arguments;
        SplitCommandLine(command, editedProgram, arguments);
        services.LaunchCommandLine(editedProgram, arguments, workDirectory);
    }
    return true;
}

bool ZQFileOperator::RunCommand(const std::string& program, const std::string& arguments,
                                const std::string& directory)
{
    RememberCursor(GetRealPath(), "");
    return FileOperatorServices().LaunchCommandLine(program, arguments, directory);
}

bool ZQFileOperator::ExecuteTargets()
{
    ChangeCurrentDirectory();
    RememberCursor(GetRealPath(), GetCursorName());
    // The prompt starts with the cursor item, or with the folder itself when the cursor is not on
    // a listed item. The text is quoted if needed and ends with a space, ready for arguments.
    ZQPath target = IsListedIndex(GetCursor()) ? ZQPath(ItemPath(GetCursor())) : GetRealPath();
    target.QuoteIfNeeded();
    std::string command = target.GetText() + " ";
    std::string directory = GetRealPath();
    ZQFileOperatorServices& services = FileOperatorServices();
    if (!services.ExecPrompt("ファイル名を指定して実行", command, directory))
        return false;
    std::string program;
    std::string arguments;
    SplitCommandLine(command, program, arguments);
    ZQPath bare(program);
    bare.Unquote();
    // The extension test uses the unquoted name. A batch file is rejoined before it runs: program
    // a.bat with argument x becomes "a.bat x", and a.bat alone is used when there are no
    // arguments.
    if (bare.HasExtension("BAT"))
        return services.RunBatchInPrompt(arguments.empty() ? program : program + " " + arguments, directory);
    return RunCommand(program, arguments, directory);
}

bool ZQFileOperator::OpenWithOtherApplication()
{
    const int cursor = GetCursor();
    if (!IsValidIndex(cursor) || !CheckTargetLock(cursor, kReadLevel, ""))
        return false;
    ChangeCurrentDirectory();
    const ZQFileItem& item = *ItemAt(cursor);
    if (item.IsDirectory())
        return true;
    RememberCursor(GetRealPath(), item.GetNameText());
    const std::string path = ItemPath(cursor);
    const std::string extension = ZQPath(path).GetExtension();
    ZQFileOperatorServices& services = FileOperatorServices();
    // A selection of 0 views, 1 edits, and 2 or more indexes otherApps from 0, so 4 runs
    // otherApps[2] when that entry exists. A dialog answer other than IDOK returns true with
    // nothing done, and a negative selection returns false.
    int selection = -1;
    if (services.ChooseOtherApplication(extension, selection) != IDOK)
        return true;
    if (selection < 0)
        return false;
    if (selection == 0)
        return ViewTargets();
    if (selection == 1)
        return EditTargets();
    ZQExtensionPrograms record;
    const auto other = static_cast<std::size_t>(selection - 2);
    if (services.LoadExtension(extension, record) && other < record.otherApps.size())
        services.RunWithPrompt(GetRealPath(), false, record.otherApps[other], path);
    return true;
}

int ZQFileOperator::ShowItemMenu(void* owner, int index, int x, int y)
{
    if (!CheckTargetLock(index, kReadLevel, ""))
        return 0;
    std::string path = GetRealPath();
    int kind = kBackgroundMenu;
    // A listed item gets the file menu or the directory menu on the path that ItemOrParentPath
    // gives. Any other index gets the background menu on the folder's real path.
    if (IsListedIndex(index)) {
        const ZQFileItem& item = *ItemAt(index);
        RememberCursor(GetRealPath(), item.GetNameText());
        path = ItemOrParentPath(index);
        kind = item.IsDirectory() ? kDirectoryMenu : kFileMenu;
    } else {
        RememberCursor(GetRealPath(), "");
    }
    return FileOperatorServices().ShowContextMenu(owner, path, kind, x, y);
}

bool ZQFileOperator::ShowProperties(bool folderItself)
{
    std::string path = GetRealPath();
    // The folder's own properties are shown when folderItself is set or when the cursor is not on
    // a listed item.
    if (!folderItself && IsListedIndex(GetCursor()))
        path = ItemOrParentPath(GetCursor());
    // The tab's history holds folders: the item asked about is where the
    // cursor stands in this one, never an entry of its own.
    RememberCursor(GetRealPath(), GetCursorName());
    return FileOperatorServices().ShowProperties(path);
}
