/*
 * Builds the page for one information view. When a view is set, initialisation copies its fonts
 * and display options. The exchange maps each option bit to a check box, and the font buttons open
 * a chooser and refresh the two descriptions. OnApply hands fonts and options back to the view.
 */
#include "ui/dialogs/CScrOptInfoPage.h"

#include "common/ZQWinConstants.h"
#include "ui/dialogs/ZQScreenViewTargets.h"
#include "ui/framework/ZQChooseFontDialog.h"
#include "ui/framework/ZQDataExchange.h"

#include <QDialog>

#include <cstdlib>

namespace {

/// The option boxes and the bit each one stands for.
struct OptionBox {
    int id;
    int bit;
};
// Each entry pairs a check box with the one options bit it sets or clears.
constexpr OptionBox kOptionBoxes[] = {
    {1499, 0x01}, {1505, 0x20}, {1598, 0x08}, {1600, 0x10}, {1501, 0x04}, {1500, 0x02},
};
/// Long and short names and two-line time stamps.
constexpr int kDefaultOptions = 0x08 | 0x10 | 0x02;
constexpr int kDefaultHeight = 12;

const ZQDialogTemplate kTemplate{
    CScrOptInfoPage::kTemplateId,
    "情報欄",
    0,
    {
        {IDC_STATIC, ZQControlKind::Static, "・プロポーショナルフォント", 0, {0, 0, 1, 2}},
        {CScrOptInfoPage::kProportionalText, ZQControlKind::Static, "", 0, {1, 0}},
        {CScrOptInfoPage::kProportionalButton, ZQControlKind::Button, "フォント変更", 0, {1, 1}},
        {IDC_STATIC, ZQControlKind::Static, "・固定幅フォント", 0, {2, 0, 1, 2}},
        {CScrOptInfoPage::kFixedText, ZQControlKind::Static, "", 0, {3, 0}},
        {CScrOptInfoPage::kFixedButton, ZQControlKind::Button, "フォント変更", 0, {3, 1}},
        {1499, ZQControlKind::CheckBox, "空き容量を単位表示", 0, {4, 0, 1, 2}},
        {1505, ZQControlKind::CheckBox, "マークファイルの合計容量を単位表示", 0, {5, 0, 1, 2}},
        {1598, ZQControlKind::CheckBox, "長いファイル名を表示", 0, {6, 0, 1, 2}},
        {1600, ZQControlKind::CheckBox, "短いファイル名を表示", 0, {7, 0, 1, 2}},
        {1501, ZQControlKind::CheckBox, "ファイルサイズを単位表示", 0, {8, 0, 1, 2}},
        {1500, ZQControlKind::CheckBox, "タイムスタンプを２行表示", 0, {9, 0, 1, 2}},
        {CScrOptInfoPage::kDefaultsButton, ZQControlKind::Button, "標準に戻す(&R)", 0, {10, 1}},
    },
};

// Only face, height and weight are set; every other field keeps the ZQFontSetting default.
ZQFontSetting DefaultFont(const char* face)
{
    ZQFontSetting font;
    font.logFont.lfFaceName = face;
    font.logFont.lfHeight = kDefaultHeight;
    font.logFont.lfWeight = 200;
    return font;
}

}  // namespace

CScrOptInfoPage::CScrOptInfoPage() : ZQPropertyPage(kTemplate) {}

std::string CScrOptInfoPage::Describe(const ZQFontSetting& font)
{
    // The absolute height is shown, so a negative lfHeight still reads as a positive size.
    // Example: height 12, not italic, gives the face followed by " 12pt.".
    std::string text = font.logFont.lfFaceName + " " + std::to_string(std::abs(font.logFont.lfHeight)) + "pt.";
    if (font.logFont.lfItalic)
        text += "イタリック";
    return text;
}

bool CScrOptInfoPage::OnInitDialog()
{
    // Without a view the page shows whatever the opener left in the fields.
    if (view) {
        fixedFont = view->GetFixedFont();
        proportionalFont = view->GetProportionalFont();
        options = view->GetDrawOptions();
    }
    // ShowFonts runs after the base initialisation, once the controls exist.
    const bool focus = ZQPropertyPage::OnInitDialog();
    ShowFonts();
    return focus;
}

void CScrOptInfoPage::ShowFonts()
{
    SetDlgItemText(kProportionalText, Describe(proportionalFont));
    SetDlgItemText(kFixedText, Describe(fixedFont));
}

void CScrOptInfoPage::DoDataExchange(ZQDataExchange& dx)
{
    for (const OptionBox& box : kOptionBoxes) {
        // Example: with options 0x0A, the boxes for 0x08 and 0x02 are checked. Reading back an
        // unchecked box clears its bit, and bits with no box are kept.
        int checked = (options & box.bit) ? 1 : 0;
        DDX_Check(dx, box.id, checked);
        options = checked ? (options | box.bit) : (options & ~box.bit);
    }
}

bool CScrOptInfoPage::OnCommand(int id, int code)
{
    if (code != BN_CLICKED)
        return ZQPropertyPage::OnCommand(id, code);
    switch (id) {
    case kProportionalButton:
        // The description is refreshed whether or not the chooser changed the font.
        ChooseFontDialog(proportionalFont, false, GetWindow());
        ShowFonts();
        return true;
    case kFixedButton:
        ChooseFontDialog(fixedFont, true, GetWindow());
        ShowFonts();
        return true;
    case kDefaultsButton:
        fixedFont = DefaultFont("ＭＳ ゴシック");
        proportionalFont = DefaultFont("ＭＳ Ｐゴシック");
        options = kDefaultOptions;
        // Pushes the default options into the check boxes. The fonts are not part of the exchange,
        // so ShowFonts refreshes them.
        UpdateData(false);
        ShowFonts();
        return true;
    default:
        return ZQPropertyPage::OnCommand(id, code);
    }
}

void CScrOptInfoPage::OnApply()
{
    // Without a view the settings are dropped.
    if (view)
        view->Apply(fixedFont, proportionalFont, options);
}
