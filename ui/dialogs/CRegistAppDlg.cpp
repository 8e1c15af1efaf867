/*
 * Runs the application-registration dialog over its public fields. DoDataExchange copies the four
 * texts and four check boxes. The macro buttons append a "$" code built from the check boxes to
 * the options. The browse and history buttons fill the program, directory and options. A drop
 * filter on the window hands the last dropped local path to DropPath. Each handler reads the
 * controls with UpdateData(true) before changing fields and writes them back after, so text typed
 * so far is kept.
 */
#include "ui/dialogs/CRegistAppDlg.h"

#include "common/ZQFileUtil.h"
#include "common/ZQPath.h"
#include "common/ZQWinConstants.h"
#include "operations/ZQCommandStarterServices.h"
#include "platform/VolumeApi.h"
#include "shell/ZQShellLink.h"
#include "ui/dialogs/CExecHistoryDlg.h"
#include "ui/dialogs/ZQOpenFile.h"
#include "ui/dialogs/ZQTypedDirectory.h"
#include "ui/framework/ZQDataExchange.h"
#include "workers/ZQLaunchHelpers.h"

#include <QDialog>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace {

const ZQDialogTemplate kTemplate{
    CRegistAppDlg::kTemplateId,
    "アプリケーションの登録",
    0,
    {
        {IDC_STATIC, ZQControlKind::Static, "・タイトル(&T)", 0, {0, 0, 1, 4}},
        {CRegistAppDlg::kTitleEdit, ZQControlKind::Edit, "", 0, {1, 0, 1, 4}},
        {IDC_STATIC, ZQControlKind::Static, "・実行ファイル(&C)", 0, {2, 0, 1, 4}},
        {CRegistAppDlg::kProgramEdit, ZQControlKind::Edit, "", 0, {3, 0, 1, 3}},
        {CRegistAppDlg::kBrowseProgram, ZQControlKind::Button, "参照(&R)...", 0, {3, 3}},
        {IDC_STATIC, ZQControlKind::Static,
         "・作業ディレクトリ(&D) (空にすると、その時のカレントディレクトリを使います)", 0, {4, 0, 1, 4}},
        {CRegistAppDlg::kDirectoryEdit, ZQControlKind::Edit, "", 0, {5, 0, 1, 3}},
        {CRegistAppDlg::kBrowseDirectory, ZQControlKind::Button, "参照(&I)...", 0, {5, 3}},
        {IDC_STATIC, ZQControlKind::Static, "・実行オプション(&O)", 0, {6, 0, 1, 4}},
        {CRegistAppDlg::kOptionsEdit, ZQControlKind::Edit, "", 0, {7, 0, 1, 4}},
        {IDC_STATIC, ZQControlKind::GroupBox, "オプション用 マクロ追加ボタン", 0, {8, 0, 3, 4}},
        {CRegistAppDlg::kLongNames, ZQControlKind::CheckBox, "長い名前で", 0, {8, 0}},
        {CRegistAppDlg::kFullPath, ZQControlKind::CheckBox, "フルパスで", 0, {8, 1}},
        {CRegistAppDlg::kWithExtension, ZQControlKind::CheckBox, "拡張子あり", 0, {8, 2}},
        {CRegistAppDlg::kOtherPane, ZQControlKind::CheckBox, "反対窓情報", 0, {8, 3}},
        {CRegistAppDlg::kDriveMacro, ZQControlKind::Button, "カレントドライブ", 0, {9, 0}},
        {CRegistAppDlg::kPathMacro, ZQControlKind::Button, "カレントパス", 0, {9, 1}},
        {CRegistAppDlg::kFileMacro, ZQControlKind::Button, "カレントファイル", 0, {9, 2}},
        {CRegistAppDlg::kRepeatMacro, ZQControlKind::Button, "マーク連続実行", 0, {9, 3}},
        {CRegistAppDlg::kPromptMacro, ZQControlKind::Button, "オプション追加", 0, {10, 0}},
        {CRegistAppDlg::kScriptMacro, ZQControlKind::Button, "BATファイル作成", 0, {10, 1}},
        {IDOK, ZQControlKind::Button, "登録", kStyleDefault, {11, 1}},
        {IDCANCEL, ZQControlKind::Button, "キャンセル", 0, {11, 2}},
        {CRegistAppDlg::kHistory, ZQControlKind::Button, "実行ヒストリ(&H)...", 0, {11, 3}},
    },
};

// Paths dropped on the window, handed to the dialog one by one.
class DropFilter final : public QObject {
public:
    // Parented to the window, so the window deletes it; it keeps a reference to the dialog for the
    // drops it forwards.
    DropFilter(CRegistAppDlg& dialog, QObject* window) : QObject(window), m_dialog(dialog) {}

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        // Accepting a drag that carries URLs is what lets the drop arrive; other drags go on to
        // the base filter.
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto* drag = static_cast<QDropEvent*>(event);
            if (drag->mimeData()->hasUrls()) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            const QList<QUrl> urls = drop->mimeData()->urls();
            drop->acceptProposedAction();
            // Only the last URL counts: dropping a.exe and b.txt together acts as dropping b.txt
            // alone. A last URL that is not a local file is ignored, though the drop is still
            // accepted.
            if (!urls.isEmpty() && urls.back().isLocalFile())
                m_dialog.DropPath(plat::FromHost(urls.back().toLocalFile().toStdString()));
            return true;
        }
        return QObject::eventFilter(target, event);
    }

private:
    CRegistAppDlg& m_dialog;
};

}  // namespace

CRegistAppDlg::CRegistAppDlg() : ZQDialog(kTemplate) {}

bool CRegistAppDlg::OnInitDialog()
{
    // These overwrite whatever the opener put in the four check fields.
    longNames = 1;
    fullPath = 1;
    withExtension = 1;
    otherPane = 0;
    QDialog* window = GetWindow();
    window->setAcceptDrops(true);
    // The window owns the filter.
    window->installEventFilter(new DropFilter(*this, window));
    // The edit boxes refuse drops, so a drop over them goes on to the window and its filter
    // instead of into their text.
    for (int id : {kTitleEdit, kProgramEdit, kDirectoryEdit, kOptionsEdit})
        GetDlgItem(id)->setAcceptDrops(false);
    return ZQDialog::OnInitDialog();
}

void CRegistAppDlg::DoDataExchange(ZQDataExchange& dx)
{
    DDX_Text(dx, kTitleEdit, title);
    DDX_Text(dx, kProgramEdit, program);
    DDX_Text(dx, kDirectoryEdit, directory);
    DDX_Text(dx, kOptionsEdit, options);
    DDX_Check(dx, kLongNames, longNames);
    DDX_Check(dx, kFullPath, fullPath);
    DDX_Check(dx, kWithExtension, withExtension);
    DDX_Check(dx, kOtherPane, otherPane);
}

void CRegistAppDlg::OnOK()
{
    ZQTypedDirectory::EndWithFolder(*this, directory, kDirectoryEdit);
}

bool CRegistAppDlg::OnCommand(int id, int code)
{
    // Only button clicks are handled here; every other notification goes to the base class.
    if (code != BN_CLICKED)
        return ZQDialog::OnCommand(id, code);
    switch (id) {
    case kBrowseProgram:
        BrowseProgram();
        return true;
    case kBrowseDirectory:
        BrowseDirectory();
        return true;
    case kHistory:
        TakeFromHistory();
        return true;
    case kDriveMacro:
    case kPathMacro:
    case kFileMacro:
    case kRepeatMacro:
    case kPromptMacro:
    case kScriptMacro:
        AppendMacro(id);
        return true;
    default:
        return ZQDialog::OnCommand(id, code);
    }
}

void CRegistAppDlg::AppendMacro(int button)
{
    UpdateData(true);
    // The code is " $", then the modifiers in the order f, s, b, a, then the button's letter. The
    // file button with the boxes at their start values gives " $fC". The path button with long
    // names off and other pane on gives " $saP".
    std::string macro = " $";
    const bool file = button == kFileMacro || button == kRepeatMacro;
    if (file && fullPath)
        macro += 'f';
    if ((file || button == kPathMacro) && !longNames)
        macro += 's';
    if ((file || button == kPathMacro) && !withExtension)
        macro += 'b';
    // The repeat, prompt and script buttons never take the other-pane modifier; the drive button
    // can take only that one.
    if (button != kRepeatMacro && button != kPromptMacro && button != kScriptMacro && otherPane)
        macro += 'a';
    switch (button) {
    case kDriveMacro:
        macro += 'D';
        break;
    case kPathMacro:
        macro += 'P';
        break;
    case kFileMacro:
        macro += 'C';
        break;
    case kRepeatMacro:
        macro += 'M';
        break;
    case kPromptMacro:
        macro += 'O';
        break;
    // Only the script button reaches this branch, as OnCommand passes no other id here.
    default:
        macro += 'B';
        break;
    }
    // Nothing checks what the options already hold, so pressing a button twice appends the code
    // twice.
    options += macro;
    UpdateData(false);
}

void CRegistAppDlg::BrowseProgram()
{
    UpdateData(true);
    ZQPath start(program);
    // Quotes are stripped so the file dialog starts from the bare path.
    start.Unquote();
    const std::string chosen = ChooseFileToOpen(GetWindow(), "登録するｱﾌﾟﾘｹｰｼｮﾝの指定",
                                                "実行ファイル|*.EXE;*.COM;*.BAT|全てのファイル|*.*||", start.GetText());
    // An empty result leaves every field as it was.
    if (chosen.empty())
        return;
    // A title already typed is kept, but the working directory is always replaced by the chosen
    // file's folder.
    program = QuoteCommandWord(chosen);
    if (title.empty())
        title = ZQPath(chosen).GetTitle();
    directory = ZQPath(chosen).GetParent().GetText();
    UpdateData(false);
}

void CRegistAppDlg::BrowseDirectory()
{
    UpdateData(true);
    // An empty path from the selection leaves the directory unchanged.
    const ZQPath chosen = CommandStarterServices().SelectDestination(ZQPath(directory), "実行ディレクトリ選択");
    if (!chosen.IsEmpty()) {
        directory = chosen.GetText();
        UpdateData(false);
    }
}

void CRegistAppDlg::DropPath(const std::string& path)
{
    UpdateData(true);
    const ZQPath dropped(path);
    // A shortcut's file title becomes the title. An executable target replaces the program, and
    // the shortcut's working folder replaces the directory; any other target is appended to the
    // options. A shortcut that fails to load changes nothing.
    if (dropped.HasExtension("lnk")) {
        ZQShellLink link;
        if (!link.Load(dropped))
            return;
        const std::string& target = link.GetTarget().GetText();
        title = dropped.GetTitle();
        if (IsExecutableFile(target)) {
            program = QuoteCommandWord(target);
            directory = link.GetWorkingDirectory().GetText();
        } else {
            options += " " + QuoteCommandWord(target);
        }
    } else if (IsExecutableFile(path)) {
        program = QuoteCommandWord(path);
    } else if (dropped.Exists()) {
        // Apart from the options before it, and one word however it is named.
        options += (options.empty() ? "" : " ") + QuoteCommandWord(path);
    } else {
        // A path that is neither an executable nor an existing entry is taken as the working
        // directory as it stands; only a shortcut sets the title.
        directory = path;
    }
    UpdateData(false);
}

void CRegistAppDlg::TakeFromHistory()
{
    // Without a history set by the opener, the button does nothing.
    if (!history)
        return;
    CExecHistoryDlg dialog;
    dialog.history = history;
    if (dialog.DoModal() != IDOK)
        return;
    UpdateData(true);
    // The chosen command is split into program and options, and its directory replaces the working
    // directory; the title is kept.
    SplitCommandLine(dialog.resultCommand, program, options);
    directory = dialog.resultDirectory;
    UpdateData(false);
}
