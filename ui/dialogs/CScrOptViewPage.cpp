/*
 * Builds the file-display page for one record of file-info columns and one view. Initialisation
 * unpacks the record's flag bits into one int per check box and, when a view is set, reads the
 * scroll side and font from it. The exchange moves these working values, and OnApply packs them
 * back into the record and passes the font and scroll side to the view. EnableDependents keeps the
 * dependent controls in step with their boxes, and the width edits are corrected whenever they
 * lose focus.
 */
#include "ui/dialogs/CScrOptViewPage.h"

#include "common/ZQWinConstants.h"
#include "ui/dialogs/ZQScreenViewTargets.h"
#include "ui/framework/ZQChooseFontDialog.h"
#include "ui/framework/ZQDataExchange.h"

#include <QDialog>

#include <QWidget>

#include <cstdlib>
#include <iterator>

namespace {

/// The flag boxes and the record bit each one stands for; every other bit
/// of the record's flags is dropped on OK.
struct FlagBox {
    int id;
    int bit;
};
// The index into this table is also the index into m_flags, so the order here fixes which slot
// each box uses.
constexpr FlagBox kFlagBoxes[] = {
    {CScrOptViewPage::kIconCheck, 0x800},          {CScrOptViewPage::kShortNameCheck, 0x2},
    {CScrOptViewPage::kAttributesCheck, 0x10},     {CScrOptViewPage::kLongNameCheck, 0x4},
    {CScrOptViewPage::kAlignExtensionCheck, 0x8},  {CScrOptViewPage::kFixedLengthCheck, 0x2000},
    {CScrOptViewPage::kCreationCheck, 0x20},       {CScrOptViewPage::kCreationClockCheck, 0x100},
    {CScrOptViewPage::kAccessCheck, 0x40},         {CScrOptViewPage::kAccessClockCheck, 0x400},
    {CScrOptViewPage::kWriteCheck, 0x80},          {CScrOptViewPage::kWriteClockCheck, 0x200},
};
constexpr int kFlagCount = static_cast<int>(std::size(kFlagBoxes));
constexpr int kFontLabel = 1601;
constexpr int kScrollGroup = 1609;

const ZQDialogTemplate kTemplate{
    CScrOptViewPage::kTemplateId,
    "ファイル表示",
    0,
    {
        {kFontLabel, ZQControlKind::Static, "・固定幅フォント", 0, {0, 0}},
        {CScrOptViewPage::kFontText, ZQControlKind::Static, "", 0, {0, 1}},
        {CScrOptViewPage::kFontButton, ZQControlKind::Button, "フォント変更(&F)", 0, {0, 2}},
        {CScrOptViewPage::kIconCheck, ZQControlKind::CheckBox, "アイコンの表示", 0, {1, 0}},
        {CScrOptViewPage::kShortNameCheck, ZQControlKind::CheckBox, "短いファイル名を表示(&S)", 0, {1, 1}},
        {CScrOptViewPage::kAttributesCheck, ZQControlKind::CheckBox, "ファイル属性を表示(&T)", 0, {1, 2}},
        {CScrOptViewPage::kLongNameCheck, ZQControlKind::CheckBox, "長いファイル名を表示(&L)", 0, {2, 0}},
        {IDC_STATIC, ZQControlKind::Static, "･表示を許す、ファイル名の文字数", 0, {2, 1}},
        {CScrOptViewPage::kNameWidthEdit, ZQControlKind::Edit, "", 0, {2, 2}},
        {CScrOptViewPage::kAlignExtensionCheck, ZQControlKind::CheckBox, "拡張子を揃える(&E)", 0, {3, 0}},
        {IDC_STATIC, ZQControlKind::Static, "･表示を許す拡張子文字数", 0, {3, 1}},
        {CScrOptViewPage::kExtensionWidthEdit, ZQControlKind::Edit, "", 0, {3, 2}},
        {CScrOptViewPage::kFixedLengthCheck, ZQControlKind::CheckBox, "長さ固定(&F)", 0, {4, 0}},
        {CScrOptViewPage::kCreationCheck, ZQControlKind::CheckBox, "作成時刻(&C)", 0, {5, 0}},
        {CScrOptViewPage::kCreationClockCheck, ZQControlKind::CheckBox, "時:分:秒も表示", 0, {5, 1}},
        {CScrOptViewPage::kAccessCheck, ZQControlKind::CheckBox, "最終アクセス(&A)", 0, {6, 0}},
        {CScrOptViewPage::kAccessClockCheck, ZQControlKind::CheckBox, "時:分:秒も表示", 0, {6, 1}},
        {CScrOptViewPage::kWriteCheck, ZQControlKind::CheckBox, "最終更新(&W)", 0, {7, 0}},
        {CScrOptViewPage::kWriteClockCheck, ZQControlKind::CheckBox, "時:分:秒も表示", 0, {7, 1}},
        {IDC_STATIC, ZQControlKind::GroupBox, "ファイルサイズ", 0, {8, 0, 1, 3}},
        {CScrOptViewPage::kBytesRadio, ZQControlKind::RadioButton, "Byte(&B)", kStyleGroup, {8, 0}},
        {1176, ZQControlKind::RadioButton, "単位自動(&U)", 0, {8, 1}},
        {1177, ZQControlKind::RadioButton, "表示なし(&N)", 0, {8, 2}},
        {kScrollGroup, ZQControlKind::GroupBox, "スクロールバー", 0, {9, 0, 1, 3}},
        {CScrOptViewPage::kRightRadio, ZQControlKind::RadioButton, "右端", kStyleGroup, {9, 0}},
        {1575, ZQControlKind::RadioButton, "下端", 0, {9, 1}},
        {CScrOptViewPage::kDefaultsButton, ZQControlKind::Button, "標準に戻す", 0, {10, 2}},
    },
};

}  // namespace

CScrOptViewPage::CScrOptViewPage() : ZQPropertyPage(kTemplate) {}

std::string CScrOptViewPage::Describe(const ZQFontSetting& font)
{
    // This matches the info page's description, but italic is marked with a single character.
    // Example: height -18 shows "18pt.".
    std::string text = font.logFont.lfFaceName + " " + std::to_string(std::abs(font.logFont.lfHeight)) + "pt.";
    if (font.logFont.lfItalic)
        text += "斜";
    return text;
}

void CScrOptViewPage::CorrectWidths(bool alignExtension, int& nameWidth, int& extensionWidth)
{
    // With extensions aligned, the extension width is moved so the sum of both widths stays within
    // 7 to 254, and it never goes below 0. Example: name 3, extension 2 gives extension 4; name
    // 250, extension 10 gives extension 4.
    if (alignExtension) {
        if (nameWidth + extensionWidth < 7)
            extensionWidth = 7 - nameWidth;
        else if (nameWidth + extensionWidth >= 255)
            extensionWidth = 254 - nameWidth;
        if (extensionWidth < 0)
            extensionWidth = 0;
    } else if (nameWidth < 8) {
        nameWidth = 8;
    } else if (nameWidth >= 256) {
        nameWidth = 255;
    }
}

bool CScrOptViewPage::OnInitDialog()
{
    // Without a record the page starts from a default FileInfoColumns, and OnApply later writes
    // nothing.
    const FileInfoColumns shown = record ? *record : FileInfoColumns();
    for (int i = 0; i < kFlagCount; ++i)
        m_flags[i] = (shown.FileInfo & kFlagBoxes[i].bit) ? 1 : 0;
    m_sizeMode = shown.FileSize;
    m_nameWidth = shown.LongNameMax;
    m_extensionWidth = shown.ExtNameMax;
    if (view) {
        // Radio index 1 is the bottom scroll bar, matching the order kRightRadio, then 1575.
        scrollRadio = view->IsScrollBarAtBottom() ? 1 : 0;
        font = view->GetFont();
    }
    const bool focus = ZQPropertyPage::OnInitDialog();
    SetDlgItemText(kFontText, Describe(font));
    // In a reduced page these controls are hidden. They stay in the exchange, so the icon and
    // fixed-length bits and the scroll side are still read back on OK.
    if (reduced) {
        for (int id : {kFontLabel, kFontText, kFontButton, kIconCheck, kFixedLengthCheck, kScrollGroup, kRightRadio,
                       1575, kDefaultsButton})
            if (QWidget* control = GetDlgItem(id))
                control->hide();
    }
    // EnableDependents reads the check boxes, so it runs after the base initialisation.
    EnableDependents();
    return focus;
}

void CScrOptViewPage::DoDataExchange(ZQDataExchange& dx)
{
    for (int i = 0; i < kFlagCount; ++i)
        DDX_Check(dx, kFlagBoxes[i].id, m_flags[i]);
    DDX_Radio(dx, kBytesRadio, m_sizeMode);
    DDX_Text(dx, kNameWidthEdit, m_nameWidth);
    // A width outside the FileInfoColumns limits fails validation on OK.
    DDV_MinMaxInt(dx, m_nameWidth, FileInfoColumns::kLongNameMin, FileInfoColumns::kLongNameMax);
    DDX_Text(dx, kExtensionWidthEdit, m_extensionWidth);
    DDV_MinMaxInt(dx, m_extensionWidth, FileInfoColumns::kExtNameMin, FileInfoColumns::kExtNameMax);
    DDX_Radio(dx, kRightRadio, scrollRadio);
}

void CScrOptViewPage::EnableDependents()
{
    // The width edits and the alignment and fixed-length boxes need long names; the extension
    // width also needs alignment; each clock box needs its own time box.
    const bool longNames = IsDlgButtonChecked(kLongNameCheck);
    EnableDlgItem(kNameWidthEdit, longNames);
    EnableDlgItem(kAlignExtensionCheck, longNames);
    EnableDlgItem(kFixedLengthCheck, longNames);
    EnableDlgItem(kExtensionWidthEdit, longNames && IsDlgButtonChecked(kAlignExtensionCheck));
    EnableDlgItem(kCreationClockCheck, IsDlgButtonChecked(kCreationCheck));
    EnableDlgItem(kAccessClockCheck, IsDlgButtonChecked(kAccessCheck));
    EnableDlgItem(kWriteClockCheck, IsDlgButtonChecked(kWriteCheck));
}

void CScrOptViewPage::CorrectShownWidths()
{
    // A width that is not a number yet is left for OK to refuse.
    const std::string name = GetDlgItemText(kNameWidthEdit);
    const std::string extension = GetDlgItemText(kExtensionWidthEdit);
    char* end = nullptr;
    // strtol stops at the first non-digit, so a leftover character or an empty edit leaves both
    // edits as typed. Example: "12a" leaves them alone.
    int nameWidth = static_cast<int>(std::strtol(name.c_str(), &end, 10));
    if (name.empty() || *end)
        return;
    int extensionWidth = static_cast<int>(std::strtol(extension.c_str(), &end, 10));
    if (extension.empty() || *end)
        return;
    // The corrected values are written back even when they are unchanged.
    CorrectWidths(IsDlgButtonChecked(kAlignExtensionCheck), nameWidth, extensionWidth);
    SetDlgItemText(kNameWidthEdit, std::to_string(nameWidth));
    SetDlgItemText(kExtensionWidthEdit, std::to_string(extensionWidth));
}

void CScrOptViewPage::SetDefaults()
{
    // The default font starts from a fresh setting, so italic and any other fields of the old font
    // are dropped.
    font = ZQFontSetting();
    font.logFont.lfFaceName = "ＭＳ ゴシック";
    font.logFont.lfHeight = 18;
    font.logFont.lfWeight = 200;
    SetDlgItemText(kFontText, Describe(font));
    // The widths go only into the edits and reach the fields on the next exchange.
    SetDlgItemText(kNameWidthEdit, "24");
    SetDlgItemText(kExtensionWidthEdit, "5");
    // The icon box keeps its state.
    for (int id : {kShortNameCheck, kAttributesCheck, kFixedLengthCheck, kCreationCheck, kAccessCheck,
                   kCreationClockCheck, kAccessClockCheck, kWriteClockCheck})
        CheckDlgButton(id, 0);
    for (int id : {kLongNameCheck, kAlignExtensionCheck, kWriteCheck})
        CheckDlgButton(id, 1);
    // The radios are set one by one: the right scroll bar and the automatic size unit are chosen,
    // and the others are cleared.
    CheckDlgButton(kRightRadio, 1);
    CheckDlgButton(1575, 0);
    CheckDlgButton(kBytesRadio, 0);
    CheckDlgButton(1176, 1);
    CheckDlgButton(1177, 0);
    EnableDependents();
}

bool CScrOptViewPage::OnCommand(int id, int code)
{
    // Correction runs when either width edit loses focus, so the width rules apply as soon as the
    // user leaves the field.
    if (code == EN_KILLFOCUS && (id == kNameWidthEdit || id == kExtensionWidthEdit)) {
        CorrectShownWidths();
        return true;
    }
    if (code != BN_CLICKED)
        return ZQPropertyPage::OnCommand(id, code);
    switch (id) {
    case kCreationCheck:
    case kAccessCheck:
    case kWriteCheck:
    case kLongNameCheck:
    case kIconCheck:
        EnableDependents();
        return true;
    case kAlignExtensionCheck:
        EnableDependents();
        // Turning alignment on may move the extension width to fit the sum rule; turning it off
        // leaves the widths as they are.
        if (IsDlgButtonChecked(kAlignExtensionCheck))
            CorrectShownWidths();
        return true;
    case kFontButton:
        ChooseFontDialog(font, true, GetWindow());
        SetDlgItemText(kFontText, Describe(font));
        return true;
    case kDefaultsButton:
        SetDefaults();
        return true;
    default:
        return ZQPropertyPage::OnCommand(id, code);
    }
}

void CScrOptViewPage::OnApply()
{
    if (!record)
        return;
    int flags = 0;
    for (int i = 0; i < kFlagCount; ++i)
        if (m_flags[i])
            flags |= kFlagBoxes[i].bit;
    record->FileInfo = flags;
    // The size radio index is stored directly as the record's FileSize.
    record->FileSize = m_sizeMode;
    record->LongNameMax = m_nameWidth;
    record->ExtNameMax = m_extensionWidth;
    // The view is updated only together with a record; without a view, the record still changes.
    if (view)
        view->Apply(font, scrollRadio == 1);
}
