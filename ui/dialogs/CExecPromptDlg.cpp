/*
 * Edits a command line and a working directory through two text boxes that DoDataExchange binds to
 * commandLine and workDirectory. A helper that needs the typed text pulls it in with
 * UpdateData(true) first, and each one that changes a field pushes the values back with
 * UpdateData(false). The history button, the up arrow and the two browse buttons each fill the
 * fields from another dialog and then return focus to the command box. OK ends through
 * ZQTypedDirectory::EndWithFolder with the typed folder.
 */
#include "ui/dialogs/CExecPromptDlg.h"

#include "common/ZQWinConstants.h"
#include "filelist/ZQCurrentDir.h"
#include "operations/ZQCommandStarterServices.h"
#include "ui/dialogs/CExecHistoryDlg.h"
#include "ui/dialogs/ZQOpenFile.h"
#include "ui/dialogs/ZQTypedDirectory.h"
#include "ui/framework/ZQDataExchange.h"
#include "workers/ZQLaunchHelpers.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

const ZQDialogTemplate kTemplate{
    CExecPromptDlg::kTemplateId,
    "ファイル名を指定して実行",
    0,
    {
        {IDC_STATIC, ZQControlKind::Static, "・実行するファイル(&F)", 0, {0, 0, 1, 3}},
        {CExecPromptDlg::kCommandEdit, ZQControlKind::Edit, "", 0, {1, 0, 1, 3}},
        {CExecPromptDlg::kBrowseProgram, ZQControlKind::Button, "参照(&R)...", 0, {1, 3}},
        {IDC_STATIC, ZQControlKind::Static, "・作業ディレクトリ(&W)", 0, {2, 0, 1, 3}},
        {CExecPromptDlg::kDirectoryEdit, ZQControlKind::Edit, "", 0, {3, 0, 1, 3}},
        {CExecPromptDlg::kBrowseDirectory, ZQControlKind::Button, "参照(&D)...", 0, {3, 3}},
        {CExecPromptDlg::kHistoryButton, ZQControlKind::Button, "[↑]実行ヒストリ(&S)...", 0, {4, 0}},
        {IDOK, ZQControlKind::Button, "OK", kStyleDefault, {4, 2}},
        {IDCANCEL, ZQControlKind::Button, "キャンセル", 0, {4, 3}},
    },
};

}  // namespace

CExecPromptDlg::CExecPromptDlg() : ZQDialog(kTemplate) {}

bool CExecPromptDlg::OnInitDialog()
{
    if (!title.empty())
        SetWindowText(title);
    // An empty working directory from the opener becomes the current directory's text before the
    // boxes are filled.
    if (workDirectory.empty())
        workDirectory = ZQCurrentDir::GetCurrentDir().GetText();
    UpdateData(false);
    FocusCommandLine();
    return false;
}

void CExecPromptDlg::DoDataExchange(ZQDataExchange& dx)
{
    DDX_Text(dx, kCommandEdit, commandLine);
    DDX_Text(dx, kDirectoryEdit, workDirectory);
}

void CExecPromptDlg::OnOK()
{
    ZQTypedDirectory::EndWithFolder(*this, workDirectory, kDirectoryEdit);
}

bool CExecPromptDlg::OnCommand(int id, int code)
{
    // Only button clicks are routed here; every other notification goes to the base class.
    if (code != BN_CLICKED)
        return ZQDialog::OnCommand(id, code);
    switch (id) {
    case kHistoryButton:
        ShowHistory();
        return true;
    case kBrowseProgram:
        BrowseProgram();
        return true;
    case kBrowseDirectory:
        BrowseDirectory();
        return true;
    default:
        return ZQDialog::OnCommand(id, code);
    }
}

bool CExecPromptDlg::PreTranslateMessage(QObject* target, QEvent* event)
{
    // The up arrow opens the history whatever the target of the key press, and the key is consumed
    // so that no control also acts on it.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Up) {
        ShowHistory();
        return true;
    }
    return ZQDialog::PreTranslateMessage(target, event);
}

void CExecPromptDlg::ShowHistory()
{
    CExecHistoryDlg dialog;
    dialog.history = history;
    // Without a history the history dialog is never shown, but focus still returns to the command
    // box.
    if (history && dialog.DoModal() == IDOK) {
        // Both fields are replaced by the chosen entry, so anything typed is overwritten.
        commandLine = dialog.resultCommand;
        workDirectory = dialog.resultDirectory;
        UpdateData(false);
    }
    FocusCommandLine();
}

void CExecPromptDlg::BrowseProgram()
{
    // The typed line is pulled in so that its unquoted text can seed the file chooser; an empty
    // choice, such as cancelling, leaves both fields as typed.
    UpdateData(true);
    ZQPath start(commandLine);
    start.Unquote();
    const std::string chosen = ChooseFileToOpen(GetWindow(), "実行するプログラムの指定",
                                                "実行ファイル|*.EXE;*.COM;*.BAT|全てのファイル|*.*||", start.GetText());
    if (chosen.empty())
        return;
    // Quoted, so that a path with blanks stays one program.
    commandLine = QuoteCommandWord(chosen);
    // The working directory follows the folder part of the chosen program's path.
    ZQPath folder(chosen);
    folder.RemoveFileName();
    workDirectory = folder.GetText();
    UpdateData(false);
    FocusCommandLine();
}

void CExecPromptDlg::BrowseDirectory()
{
    UpdateData(true);
    // An empty path back from SelectDestination keeps the old directory.
    const ZQPath chosen = CommandStarterServices().SelectDestination(ZQPath(workDirectory), "作業ディレクトリ選択");
    if (!chosen.IsEmpty()) {
        workDirectory = chosen.GetText();
        UpdateData(false);
    }
}

void CExecPromptDlg::FocusCommandLine()
{
    GotoDlgCtrl(kCommandEdit);
    // The caret goes to the end of the text without selecting anything; if the control is not a
    // QLineEdit, only the focus moves.
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(kCommandEdit)))
        edit->end(false);
}
