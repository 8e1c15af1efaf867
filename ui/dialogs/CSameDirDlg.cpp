/*
 * Builds the directory name-clash dialog. Two read-only edits show the directory being written and
 * the one that exists, four radio buttons offer the choices, and a check box applies the answer to
 * later clashes. The base class is given the four radio ids, in choice order, and the check box
 * id. This class only adds the two paths to the exchange and supplies the captions for a move.
 */
#include "ui/dialogs/CSameDirDlg.h"

#include "common/ZQWinConstants.h"
#include "ui/dialogs/ZQShownName.h"
#include "ui/framework/ZQDataExchange.h"

namespace {

constexpr int kSourceEdit = 1331;
constexpr int kDestinationEdit = 1332;
constexpr int kApplyToAll = 1337;

const ZQDialogTemplate kTemplate{
    CSameDirDlg::kTemplateId,
    "同名のディレクトリが存在します",
    0,
    {
        {kSourceEdit, ZQControlKind::Edit, "", kStyleReadOnly, {0, 0, 1, 2}},
        {IDC_STATIC, ZQControlKind::Static, "▼", 0, {1, 0, 1, 2}},
        {kDestinationEdit, ZQControlKind::Edit, "", kStyleReadOnly, {2, 0, 1, 2}},
        {1333, ZQControlKind::RadioButton, "単純な追加コピー(&A)", kStyleGroup, {3, 0}},
        {1334, ZQControlKind::RadioButton, "コピー先ディレクトリを 消してからコピー(&D)", 0, {4, 0}},
        {1335, ZQControlKind::RadioButton, "名前を変えてコピー(&R)", 0, {3, 1}},
        {1040, ZQControlKind::RadioButton, "コピーしない(&N)", 0, {4, 1}},
        {kApplyToAll, ZQControlKind::CheckBox, "他のディレクトリも同様に処理する(&S)  （[Shift]+ボタンでも可）", 0,
         {5, 0, 1, 2}},
        {IDOK, ZQControlKind::Button, "OK", kStyleDefault, {6, 0}},
        {IDCANCEL, ZQControlKind::Button, "全てキャンセル", 0, {6, 1}},
    },
};

}  // namespace

CSameDirDlg::CSameDirDlg() : ZQNameClashDialog(kTemplate, {1333, 1334, 1335, 1040}, kApplyToAll) {}

void CSameDirDlg::DoDataExchange(ZQDataExchange& dx)
{
    ZQShownName::Exchange(dx, kSourceEdit, sourcePath);
    ZQShownName::Exchange(dx, kDestinationEdit, destinationPath);
    // The base exchange runs after the two paths and covers the radio buttons and the check box
    // whose ids it was given.
    ZQNameClashDialog::DoDataExchange(dx);
}

std::array<const char*, 4> CSameDirDlg::MoveCaptions() const
{
    // One caption per radio button, in the same order as the ids handed to the base.
    return {"単純な追加移動(&A)", "移動先ﾃﾞｨﾚｸﾄﾘを、消してから移動(&D)", "名前を変えて移動(&R)", "移動しない(&N)"};
}
