/*
 * Edits a copy of the caller's extension-to-colour table in a list box that draws each extension
 * in its colour. Add, Remove and ChangeColor each change m_working and then rebuild the whole list
 * with Fill, reselecting a nearby row. The caller's table is read only at init and written only on
 * OK, so Cancel leaves it untouched.
 */
#include "ui/dialogs/CExtColorDlg.h"

#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "ui/dialogs/CInputDlg.h"
#include "ui/framework/CColStrListBox.h"
#include "ui/framework/ZQChooseColorDialog.h"

#include <QDialog>

namespace {

constexpr plat::DWORD kNewColor = 0xFFFFFF;

const ZQDialogTemplate kTemplate{
    CExtColorDlg::kTemplateId,
    "拡張子別色分けの設定",
    0,
    {
        {CExtColorDlg::kListId, ZQControlKind::ColorListBox, "", 0, {0, 0, 4, 1}},
        {CExtColorDlg::kAddButton, ZQControlKind::Button, "拡張子追加(&A)", 0, {0, 1}},
        {CExtColorDlg::kRemoveButton, ZQControlKind::Button, "拡張子削除(&D)", 0, {1, 1}},
        {CExtColorDlg::kColorButton, ZQControlKind::Button, "色変更(&C)...", 0, {2, 1}},
        {IDOK, ZQControlKind::Button, "OK", kStyleDefault, {4, 0}},
        {IDCANCEL, ZQControlKind::Button, "キャンセル", 0, {4, 1}},
    },
};

}  // namespace

CExtColorDlg::CExtColorDlg() : ZQDialog(kTemplate) {}

CColStrListBox* CExtColorDlg::List() const
{
    return dynamic_cast<CColStrListBox*>(GetDlgItem(kListId));
}

bool CExtColorDlg::OnInitDialog()
{
    List()->SetBackground(background);
    // Without a caller's table, editing starts from a default-constructed ZQExtColorTable.
    m_working = colors ? *colors : ZQExtColorTable();
    Fill(0);
    return ZQDialog::OnInitDialog();
}

void CExtColorDlg::Fill(int row)
{
    CColStrListBox* list = List();
    list->ResetContent();
    // Rows follow the order GetColors yields, so after an add or a remove the same row number may
    // name another extension.
    for (const auto& [extension, color] : m_working.GetColors())
        list->SetColor(list->AddString(extension), color);
    if (list->count() > 0)
        list->setCurrentRow(row >= 0 && row < list->count() ? row : 0);
}

std::string CExtColorDlg::Selected() const
{
    const CColStrListBox* list = List();
    // A current row of -1 means nothing is selected; callers treat the empty result as nothing to
    // do.
    return list->currentRow() >= 0 ? list->GetText(list->currentRow()) : std::string();
}

bool CExtColorDlg::OnCommand(int id, int code)
{
    if (code == BN_CLICKED && id == kAddButton)
        Add();
    else if (code == BN_CLICKED && id == kRemoveButton)
        Remove();
    else if ((code == BN_CLICKED && id == kColorButton) || (code == LBN_DBLCLK && id == kListId))
        ChangeColor();
    else
        return ZQDialog::OnCommand(id, code);
    return true;
}

void CExtColorDlg::Add()
{
    CInputDlg input;
    input.caption = "拡張子別色設定";
    input.prompt = "新しい拡張子を入力してください";
    if (input.DoModal() != IDOK)
        return;
    // The table keeps extensions ignoring case: "TXT" is "txt".
    std::uint32_t known = 0;
    // A true result means the extension is already in the table; the duplicate is refused with a
    // message and the table stays unchanged.
    if (m_working.GetExtColor(input.text, known)) {
        ZQUi().MessageBox("\"" + input.text + "\"は、既に登録されています", "", MB_OK);
        return;
    }
    // Each new extension starts with kNewColor until its colour is changed.
    m_working.SetExtColor(input.text, kNewColor);
    Fill(List()->currentRow());
}

void CExtColorDlg::Remove()
{
    const std::string extension = Selected();
    if (extension.empty())
        return;
    const std::string question = "拡張子\"" + extension + "\"の色設定を削除してもよろしいですか？";
    // The default button is the second one, and only Yes removes the extension.
    if (ZQUi().MessageBox(question, "拡張子の削除", MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2).id != IDYES)
        return;
    m_working.RemoveExtColor(extension);
    Fill(List()->currentRow());
}

void CExtColorDlg::ChangeColor()
{
    const std::string extension = Selected();
    if (extension.empty())
        return;
    // The row is taken before the colour dialog opens, so that Fill can reselect the same line
    // afterwards.
    const int row = List()->currentRow();
    std::uint32_t color = 0;
    m_working.GetExtColor(extension, color);
    // Whatever ChooseColorDialog returns is stored, so its return value on cancel decides whether
    // the colour changes.
    m_working.SetExtColor(extension, ChooseColorDialog(color, GetWindow()));
    Fill(row);
}

void CExtColorDlg::OnOK()
{
    if (colors)
        *colors = m_working;
    EndDialog(IDOK);
}
