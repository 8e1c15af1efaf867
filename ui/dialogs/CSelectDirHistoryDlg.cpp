#include "ui/dialogs/CSelectDirHistoryDlg.h"

#include "common/ZQDriveInfo.h"
#include "common/ZQFileUtil.h"
#include "common/ZQTypedPath.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQCurrentDir.h"
#include "options/ZQOptions.h"
#include "ui/dialogs/CRenameFileDlg.h"
#include "ui/dialogs/CSelectDirDlg.h"
#include "ui/dialogs/CSelectSystemFolderDlg.h"
#include "ui/dialogs/ZQCloseIme.h"
#include "ui/dialogs/ZQSelectDirServices.h"
#include "ui/framework/ZQDataExchange.h"

#include <QKeyEvent>

#include <algorithm>

namespace {

using D = CSelectDirHistoryDlg;

/// The share of a network path is not there (Windows' ERROR_BAD_NET_NAME).
constexpr plat::DWORD kBadNetName = 67;

ZQDialogTemplate MakeTemplate()
{
    ZQDialogTemplate result{D::kTemplateId, "直接入力", 0, {}};
    auto& controls = result.controls;
    controls.push_back({IDC_STATIC, ZQControlKind::Static, "・カレント", 0, {0, 0, 1, 2}});
    controls.push_back({D::kCurrentText, ZQControlKind::Static, "", 0, {0, 2, 1, 7}});
    controls.push_back({D::kPathEdit, ZQControlKind::Edit, "", 0, {1, 0, 1, 9}});
    controls.push_back({D::kHistoryButton, ZQControlKind::Button, "[↑] ヒストリーから選択(&R)", 0, {2, 0, 1, 3}});
    controls.push_back({D::kJumpButton, ZQControlKind::Button, "[↓] ジャンプDIRから選択(&F)", 0, {2, 3, 1, 3}});
    controls.push_back({D::kTreeButton, ZQControlKind::Button, "ツリー(&T)", 0, {2, 6, 1, 2}});
    controls.push_back({D::kSystemButton, ZQControlKind::Button, "システム(&S)", 0, {2, 8}});
    controls.push_back({IDC_STATIC, ZQControlKind::Static, "・よく使うディレクトリ(&D)", 0, {3, 0, 1, 9}});
    for (int n = 0; n < 9; ++n)
        controls.push_back({D::kQuickButton1 + n, ZQControlKind::Button, "&" + std::to_string(n + 1), 0, {4, n}});
    controls.push_back({D::kSelectAndClose, ZQControlKind::CheckBox, "下のボタンで選択も行なって閉じる", 0,
                        {5, 0, 1, 6}});
    controls.push_back({IDOK, ZQControlKind::Button, "OK", kStyleDefault, {6, 5, 1, 2}});
    controls.push_back({IDCANCEL, ZQControlKind::Button, "キャンセル", 0, {6, 7, 1, 2}});
    return result;
}

bool ShiftHeld()
{
    return (ZQUi().GetAsyncKeys() & MK_SHIFT) != 0;
}

/// The drive one typed character stands for: 1 to 9 A to I, a letter its
/// drive; -1 for anything else.
int DriveOfCharacter(char c)
{
    if (c >= '1' && c <= '9')
        return c - '1';
    if (c >= 'a' && c <= 'z')
        return c - 'a';
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    return -1;
}

}  // namespace

CSelectDirHistoryDlg::CSelectDirHistoryDlg() : ZQDialog(MakeTemplate()) {}

bool CSelectDirHistoryDlg::OnInitDialog()
{
    if (initialPath.IsEmpty())
        initialPath = ZQCurrentDir::GetCurrentDir();
    result = initialPath;
    typedPath = initialPath.GetText();
    selectAndClose = ZQOptions::BtnSelCloseInput ? 1 : 0;
    SetWindowText(caption);
    ZQDialog::OnInitDialog();
    SetDlgItemText(kCurrentText, initialPath.GetText());
    GotoDlgCtrl(kPathEdit);
    return false;
}

void CSelectDirHistoryDlg::DoDataExchange(ZQDataExchange& dx)
{
    DDX_Text(dx, kPathEdit, typedPath);
    DDV_MaxChars(dx, typedPath, kMaxChars);
    DDX_Check(dx, kSelectAndClose, selectAndClose);
}

bool CSelectDirHistoryDlg::PreTranslateMessage(QObject*, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    const bool ctrl = (key.modifiers() & Qt::ControlModifier) != 0;
    if (key.key() == Qt::Key_Down && !ctrl) {
        OnCommand(kJumpButton, BN_CLICKED);
        return true;
    }
    if (key.key() == Qt::Key_Up && !ctrl) {
        OnCommand(kHistoryButton, BN_CLICKED);
        return true;
    }
    if (ctrl && key.key() >= Qt::Key_1 && key.key() <= Qt::Key_9) {
        OnCommand(kQuickButton1 + (key.key() - Qt::Key_1), BN_CLICKED);
        return true;
    }
    return false;
}

bool CSelectDirHistoryDlg::OnCommand(int id, int code)
{
    if (code != BN_CLICKED)
        return ZQDialog::OnCommand(id, code);
    if (id >= kQuickButton1 && id < kQuickButton1 + 9) {
        std::string title;
        std::string destination;
        if (SelectDirServices().ReadJumpItem(id - kQuickButton1, title, destination))
            Take(destination);
        return true;
    }
    switch (id) {
    case kTreeButton:
        OnTree();
        return true;
    case kSystemButton: {
        CSelectSystemFolderDlg system;
        if (system.DoModal() == IDOK)
            Take(system.result.GetText());
        return true;
    }
    case kJumpButton:
        Take(SelectDirServices().ChooseJumpDirectory());
        return true;
    case kHistoryButton:
        Take(SelectDirServices().ChooseHistoryDirectory());
        return true;
    default:
        return ZQDialog::OnCommand(id, code);
    }
}

void CSelectDirHistoryDlg::Take(const std::string& directory)
{
    if (directory.empty() || !UpdateData(true))
        return;
    typedPath = directory;
    UpdateData(false);
    if (selectAndClose || ShiftHeld())
        OnOK();
    else
        GotoDlgCtrl(kPathEdit);
}

void CSelectDirHistoryDlg::OnTree()
{
    if (!UpdateData(true))
        return;
    CSelectDirDlg tree;
    tree.caption = GetWindowText();
    tree.initialPath = initialPath;
    if (tree.DoModal() == IDOK) {
        typedPath = tree.result;
        UpdateData(false);
        if (selectAndClose || ShiftHeld()) {
            OnOK();
            return;
        }
    }
    GotoDlgCtrl(kPathEdit);
}

void CSelectDirHistoryDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    const std::string text = CRenameFileDlg::TrimBlanks(typedPath);
    if (text.empty()) {
        OnTree();
        return;
    }
    // A host path is taken in the program's form before its slashes could
    // be read as separators of that form.
    std::string typed = ZQTypedPath::IsHostPath(text) ? ZQTypedPath::ToProgram(text) : text;
    std::replace(typed.begin(), typed.end(), '/', '\\');
    ZQPath path(typed);
    if (typed.size() == 1 && DriveOfCharacter(typed[0]) >= 0) {
        typedPath = ZQCurrentDir::GetDriveDir(DriveOfCharacter(typed[0])).GetText();
        UpdateData(false);
        return;
    }
    if (path.IsDriveRelative()) {
        path.ResolveDriveRelative(ZQCurrentDir::GetDriveDir(path.GetDriveIndex()).GetText());
        typedPath = path.GetText();
        UpdateData(false);
        return;
    }
    if (!path.IsAbsolute()) {
        ZQPath applied = initialPath;
        if (applied.Navigate(typed))
            path = applied;
    }
    if (!Accepts(path))
        return;
    path.MakeRealCase();
    result = path;
    EndDialog(IDOK);
}

bool CSelectDirHistoryDlg::Accepts(const ZQPath& path)
{
    if (path.IsDirectory() || path.IsRoot())
        return true;
    const std::string caption = GetWindowText();
    // Here a share that is not mounted reports a bad network path.
    const plat::DWORD error = path.GetLastError();
    if (error == kBadNetName || error == plat::ERROR_BAD_NETPATH) {
        if (ChangeDirectoryConnect(path.GetText()))
            return true;
        ZQUi().MessageBox("アクセスできませんでした", caption, MB_OK);
        return false;
    }
    if (path.IsFile())
        return true;
    const std::string question = "ディレクトリ \"" + path.GetText() + "\" は、存在しません。作成しますか？";
    if (ZQUi().MessageBox(question, caption, MB_YESNOCANCEL | MB_ICONQUESTION).id != IDYES)
        return false;
    if (CreateDirectoryTree(path.GetText()))
        return true;
    ZQUi().MessageBox(path.GetText(), "ディレクトリ作成失敗", MB_ICONERROR);
    return false;
}

void CSelectDirHistoryDlg::OnCancel()
{
    result = ZQPath();
    EndDialog(IDCANCEL);
}

void CSelectDirHistoryDlg::OnDestroy()
{
    UpdateData(true);
    ZQOptions::BtnSelCloseInput = selectAndClose != 0;
    CloseIme();
}
