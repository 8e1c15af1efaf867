/*
 * Runs the direct-input dialog: a path box that starts at the starting directory, with history,
 * jump, tree, system-folder and nine quick-jump sources. Every source goes through Take, which
 * puts the chosen directory into the box and, when select-and-close is checked or Shift is held,
 * runs OnOK at once. OnOK passes the trimmed text to ZQTypedDirectory::Take, whose outcome shows
 * the expanded path, keeps the dialog open, or ends it with `result`. An empty box opens the tree
 * dialog instead. The select-and-close preference is read at start and written back when the
 * dialog closes.
 */
#include "ui/dialogs/CSelectDirHistoryDlg.h"

#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQCurrentDir.h"
#include "options/ZQOptions.h"
#include "ui/dialogs/CRenameFileDlg.h"
#include "ui/dialogs/CSelectDirDlg.h"
#include "ui/dialogs/CSelectSystemFolderDlg.h"
#include "ui/dialogs/ZQCloseIme.h"
#include "ui/dialogs/ZQSelectDirServices.h"
#include "ui/dialogs/ZQShownName.h"
#include "ui/dialogs/ZQTypedDirectory.h"
#include "ui/framework/ZQDataExchange.h"

#include <QKeyEvent>

namespace {

using D = CSelectDirHistoryDlg;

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

// Polls the keyboard at call time, so a Shift held while a chooser closes still counts.
bool ShiftHeld()
{
    return (ZQUi().GetAsyncKeys() & MK_SHIFT) != 0;
}

}  // namespace

CSelectDirHistoryDlg::CSelectDirHistoryDlg() : ZQDialog(MakeTemplate()) {}

bool CSelectDirHistoryDlg::OnInitDialog()
{
    if (initialPath.IsEmpty())
        initialPath = ZQCurrentDir::GetCurrentDir();
    // `result` starts as the start path, and the box starts with it too.
    result = initialPath;
    typedPath = initialPath.GetText();
    selectAndClose = ZQOptions::BtnSelCloseInput ? 1 : 0;
    SetWindowText(caption);
    ZQDialog::OnInitDialog();
    SetDlgItemText(kCurrentText, ZQShownName::Show(initialPath.GetText()));
    GotoDlgCtrl(kPathEdit);
    return false;
}

void CSelectDirHistoryDlg::DoDataExchange(ZQDataExchange& dx)
{
    // The box shows mapped host characters readably and gives back the
    // bytes of the path that the user did not edit.
    if (!dx.m_bSaveAndValidate)
        m_typedShown = ZQShownName::Show(typedPath);
    DDX_Text(dx, kPathEdit, m_typedShown);
    DDV_MaxChars(dx, m_typedShown, kMaxChars);
    // Restoring against the previous typedPath keeps the original bytes of characters the user did
    // not edit.
    if (dx.m_bSaveAndValidate)
        typedPath = ZQShownName::Restore(typedPath, m_typedShown);
    DDX_Check(dx, kSelectAndClose, selectAndClose);
}

// Up and Down open the history and jump choosers; Ctrl with 1 to 9 presses a quick button, so
// plain digits are still typed into the box. This applies whichever control has focus.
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
        // A quick button without a jump item does nothing; an empty destination is dropped by
        // Take.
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
    // UpdateData runs first so the current check box state and any typed text are read before the
    // box is overwritten.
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
    // The tree opens at the start path, not at the text in the box, and uses this dialog's
    // caption.
    tree.initialPath = initialPath;
    if (tree.DoModal() == IDOK) {
        typedPath = tree.result;
        UpdateData(false);
        if (selectAndClose || ShiftHeld()) {
            OnOK();
            return;
        }
    }
    // A cancelled tree, or one taken without select-and-close, returns focus to the path box.
    GotoDlgCtrl(kPathEdit);
}

void CSelectDirHistoryDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    const std::string text = CRenameFileDlg::TrimBlanks(typedPath);
    // An empty box opens the tree dialog as the way to choose.
    if (text.empty()) {
        OnTree();
        return;
    }
    ZQPath path;
    switch (ZQTypedDirectory::Take(text, initialPath, GetWindowText(), path)) {
    // kShown puts the expanded path into the box and keeps the dialog open; kRefused changes
    // nothing.
    case ZQTypedDirectory::Outcome::kShown:
        typedPath = path.GetText();
        UpdateData(false);
        return;
    case ZQTypedDirectory::Outcome::kRefused:
        return;
    case ZQTypedDirectory::Outcome::kTaken:
        result = path;
        EndDialog(IDOK);
        return;
    }
}

void CSelectDirHistoryDlg::OnCancel()
{
    // A cancelled dialog leaves `result` empty.
    result = ZQPath();
    EndDialog(IDCANCEL);
}

void CSelectDirHistoryDlg::OnDestroy()
{
    UpdateData(true);
    // The check box value is written back even if UpdateData fails, before the input method editor
    // is closed.
    ZQOptions::BtnSelCloseInput = selectAndClose != 0;
    CloseIme();
}
