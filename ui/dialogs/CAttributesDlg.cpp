/*
 * Runs the attribute dialog of four paired check boxes. DoDataExchange carries the target name,
 * the four disabled current-state boxes and the recursion box. The new-state boxes stay outside
 * it: OnInitDialog chooses two or three states for them and sets them from newState, and OnOK
 * reads them back into newState before the base OK handling. UseCurrentAttributes must be called
 * before DoModal for its choice to reach OnInitDialog.
 */
#include "ui/dialogs/CAttributesDlg.h"

#include "common/ZQWinConstants.h"
#include "ui/framework/ZQDataExchange.h"

#include <QCheckBox>

namespace {

const ZQDialogTemplate kTemplate{
    CAttributesDlg::kTemplateId,
    "ファイル属性の変更",
    0,
    {
        {CAttributesDlg::kTargetEdit, ZQControlKind::Edit, "", kStyleReadOnly, {0, 0, 1, 3}},
        {IDC_STATIC, ZQControlKind::Static, "現在", 0, {1, 1}},
        {CAttributesDlg::kNewBoxes[0], ZQControlKind::CheckBox, "読み出し専用(&R)", 0, {2, 0}},
        {CAttributesDlg::kCurrentBoxes[0], ZQControlKind::CheckBox, "", kStyleDisabled, {2, 1}},
        {CAttributesDlg::kNewBoxes[1], ZQControlKind::CheckBox, "隠しファイル(&D)", 0, {3, 0}},
        {CAttributesDlg::kCurrentBoxes[1], ZQControlKind::CheckBox, "", kStyleDisabled, {3, 1}},
        {CAttributesDlg::kNewBoxes[2], ZQControlKind::CheckBox, "システムファイル(&S)", 0, {4, 0}},
        {CAttributesDlg::kCurrentBoxes[2], ZQControlKind::CheckBox, "", kStyleDisabled, {4, 1}},
        {CAttributesDlg::kNewBoxes[3], ZQControlKind::CheckBox, "アーカイブ(&A)", 0, {5, 0}},
        {CAttributesDlg::kCurrentBoxes[3], ZQControlKind::CheckBox, "", kStyleDisabled, {5, 1}},
        {CAttributesDlg::kRecurseBox, ZQControlKind::CheckBox, "サブディレクトリ内も変更する(&T)", 0, {6, 0, 1, 3}},
        {IDOK, ZQControlKind::Button, "変更", kStyleDefault, {7, 1}},
        {IDCANCEL, ZQControlKind::Button, "キャンセル", 0, {7, 2}},
    },
};

}  // namespace

CAttributesDlg::CAttributesDlg() : ZQDialog(kTemplate) {}

void CAttributesDlg::UseCurrentAttributes()
{
    // Copying current makes each box start at the item's own state, so OK without changes sets
    // every attribute to what it already is.
    singleItem = true;
    for (int i = 0; i < kCount; ++i)
        newState[i] = current[i];
}

bool CAttributesDlg::OnInitDialog()
{
    ZQDialog::OnInitDialog();
    for (int i = 0; i < kCount; ++i) {
        // Three states only for several items, where the third state, 2, means the attribute is
        // left alone.
        if (auto* box = qobject_cast<QCheckBox*>(GetDlgItem(kNewBoxes[i])))
            box->setTristate(!singleItem);
        CheckDlgButton(kNewBoxes[i], newState[i]);
    }
    return true;
}

void CAttributesDlg::DoDataExchange(ZQDataExchange& dx)
{
    DDX_Text(dx, kTargetEdit, targetText);
    for (int i = 0; i < kCount; ++i)
        DDX_Check(dx, kCurrentBoxes[i], current[i]);
    DDX_Check(dx, kRecurseBox, recurse);
}

void CAttributesDlg::OnOK()
{
    // Read before the base OnOK, so newState holds the boxes' final states when the opener looks
    // at it.
    for (int i = 0; i < kCount; ++i)
        newState[i] = IsDlgButtonChecked(kNewBoxes[i]);
    ZQDialog::OnOK();
}
