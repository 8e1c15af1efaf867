/*
 * Builds the common settings page. Initialisation trims trailing blanks from the two notations and
 * copies the opener's extension colour table into m_extWorking. The exchange moves the notations,
 * capped at 13 and 7 characters, and the split radio. Button clicks edit colours, the working
 * table or the notation edits, and OnApply writes the working table back into the opener's table.
 */
#include "ui/dialogs/CScrOptCommonPage.h"

#include "common/ZQWinConstants.h"
#include "ui/dialogs/CExtColorDlg.h"
#include "ui/framework/ZQChooseColorDialog.h"
#include "ui/framework/ZQDataExchange.h"

#include <QDialog>

#include <algorithm>
#include <iterator>

namespace {

// These caps on the long and short notation match the 13 and 7 in their labels.
constexpr int kLongColumns = 13;
constexpr int kShortColumns = 7;

const ZQDialogTemplate kTemplate{
    CScrOptCommonPage::kTemplateId,
    "共通",
    0,
    {
        {IDC_STATIC, ZQControlKind::GroupBox, "色", 0, {0, 0, 5, 2}},
        {1155, ZQControlKind::Button, "背景(&B)", 0, {0, 0}},
        {1537, ZQControlKind::Button, "仮想dir背景(&V)", 0, {0, 1}},
        {1496, ZQControlKind::Button, "情報欄文字(&F)", 0, {1, 0}},
        {1156, ZQControlKind::Button, "普通ファイル(&N)", 0, {1, 1}},
        {1157, ZQControlKind::Button, "ディレクトリ(&D)", 0, {2, 0}},
        {1158, ZQControlKind::Button, "隠しファイル(&H)", 0, {2, 1}},
        {1159, ZQControlKind::Button, "リードオンリー(&R)", 0, {3, 0}},
        {1160, ZQControlKind::Button, "システム(&S)", 0, {3, 1}},
        {CScrOptCommonPage::kExtColorButton, ZQControlKind::Button, "拡張子別色設定(&E)...", 0, {4, 0}},
        {CScrOptCommonPage::kDefaultColorsButton, ZQControlKind::Button, "標準色に戻す", 0, {4, 1}},
        {IDC_STATIC, ZQControlKind::GroupBox, "ディレクトリの表記", 0, {5, 0, 3, 2}},
        {IDC_STATIC, ZQControlKind::Static, "・長(1&3文字)", 0, {5, 0}},
        {CScrOptCommonPage::kLongNotationEdit, ZQControlKind::Edit, "", 0, {5, 1}},
        {IDC_STATIC, ZQControlKind::Static, "・短(&7文字)", 0, {6, 0}},
        {CScrOptCommonPage::kShortNotationEdit, ZQControlKind::Edit, "", 0, {6, 1}},
        {CScrOptCommonPage::kNotations1Button, ZQControlKind::Button, "初期値１", 0, {7, 0}},
        {CScrOptCommonPage::kNotations2Button, ZQControlKind::Button, "初期値２", 0, {7, 1}},
        {IDC_STATIC, ZQControlKind::GroupBox, "※分割方向", 0, {8, 0, 1, 2}},
        {CScrOptCommonPage::kStackedRadio, ZQControlKind::RadioButton, "上下横分割", kStyleGroup, {8, 0}},
        {1630, ZQControlKind::RadioButton, "左右縦分割", 0, {8, 1}},
        {IDC_STATIC, ZQControlKind::Static, "※の項目は、プログラムの再起動後に有効になります", 0, {9, 0, 1, 2}},
    },
};

std::string WithoutTrailingBlanks(const std::string& text)
{
    // Example: "< Dir >  " becomes "< Dir >"; a string of only blanks becomes empty.
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

}  // namespace

CScrOptCommonPage::CScrOptCommonPage() : ZQPropertyPage(kTemplate) {}

bool CScrOptCommonPage::OnInitDialog()
{
    // The notations are trimmed before the base initialisation runs, so the edits show them
    // without their padding.
    longNotation = WithoutTrailingBlanks(longNotation);
    shortNotation = WithoutTrailingBlanks(shortNotation);
    // Without an opener table the page works on a default-constructed table, and OnApply then
    // writes nothing back.
    m_extWorking = extColors ? *extColors : ZQExtColorTable();
    return ZQPropertyPage::OnInitDialog();
}

void CScrOptCommonPage::DoDataExchange(ZQDataExchange& dx)
{
    DDX_Text(dx, kLongNotationEdit, longNotation);
    DDV_MaxChars(dx, longNotation, kLongColumns);
    DDX_Text(dx, kShortNotationEdit, shortNotation);
    DDV_MaxChars(dx, shortNotation, kShortColumns);
    DDX_Radio(dx, kStackedRadio, splitRadio);
}

bool CScrOptCommonPage::OnCommand(int id, int code)
{
    if (code != BN_CLICKED)
        return ZQPropertyPage::OnCommand(id, code);
    // A colour button is found by its position in kColorButtons, so the index into colors follows
    // the Color enum, not the layout.
    for (int which = 0; which < kColorCount; ++which) {
        if (kColorButtons[which] == id) {
            ChooseColor(which);
            return true;
        }
    }
    switch (id) {
    case kExtColorButton: {
        CExtColorDlg dialog;
        dialog.colors = &m_extWorking;
        // The extension dialog edits the working table through the pointer and is given the
        // current background colour.
        dialog.background = colors[kBack];
        dialog.DoModal();
        return true;
    }
    case kDefaultColorsButton:
        // Only the colour fields change; the notations and the extension table keep their values.
        std::copy(std::begin(kDefaultColors), std::end(kDefaultColors), colors);
        return true;
    case kNotations1Button:
        // The notation presets go straight into the edits and reach the fields only when the next
        // exchange reads them back.
        SetDlgItemText(kLongNotationEdit, "< Directory >");
        SetDlgItemText(kShortNotationEdit, "< Dir >");
        return true;
    case kNotations2Button:
        SetDlgItemText(kLongNotationEdit, "< ﾌｧｲﾙ ﾌｫﾙﾀﾞ>");
        SetDlgItemText(kShortNotationEdit, "<ﾌｫﾙﾀﾞ>");
        return true;
    default:
        return ZQPropertyPage::OnCommand(id, code);
    }
}

void CScrOptCommonPage::ChooseColor(int which)
{
    // The current colour seeds the chooser, and its result is stored in the same slot.
    colors[which] = ChooseColorDialog(colors[which], GetWindow());
}

void CScrOptCommonPage::OnApply()
{
    // Without an opener table there is nothing to replace.
    if (extColors)
        *extColors = m_extWorking;
}
