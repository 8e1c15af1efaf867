/*
 * Runs the text viewer's appearance dialog over a grid template. OnInitDialog copies the option
 * values into the public fields before the base initialisation runs. DoDataExchange moves only the
 * two widths through their edits, while the font description goes one way, to its label. Button
 * clicks change the font and colour fields directly: the font through a Qt font dialog, the
 * colours through ChooseColorDialog. OnOK validates the widths and writes every field back to
 * ZQOptions only when both pass; Cancel leaves the options unchanged.
 */
#include "ui/viewer/COptionTextViewer3.h"

#include "options/ZQOptions.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "ui/framework/ZQDataExchange.h"
#include "ui/framework/ZQFontSubstitution.h"
#include "ui/ZQCommonDialogs.h"

#include <QFontDialog>

#include <cstdio>

namespace {

constexpr int kFontText = 1139;
constexpr int kFontButton = 1138;
constexpr int kDefaultFontButton = 1140;
constexpr int kTextColorButton = 1246;
constexpr int kBackColorButton = 1155;
constexpr int kCtrlColorButton = 1156;
constexpr int kDefaultColorsButton = 1161;
constexpr int kLineWidthEdit = 1636;
constexpr int kTabWidthEdit = 1637;

constexpr unsigned int kMaxLineWidth = 1024;
constexpr unsigned int kMaxTabWidth = 32;

constexpr const char* kCaption = "内蔵テキストビューワ";
constexpr const char* kLineWidthRange = "１行の長さは、1～1024にしてください";
constexpr const char* kTabWidthRange = "タブ幅は、1～32にしてください";

const ZQDialogTemplate kTemplate{
    COptionTextViewer3::kTemplateId,
    "内蔵テキストビューワの設定",
    0,
    {
        {IDC_STATIC, ZQControlKind::GroupBox, "フォント名", 0, {0, 0, 2, 4}},
        {kFontText, ZQControlKind::Static, "", 0, {0, 0, 1, 4}},
        {kFontButton, ZQControlKind::Button, "フォント変更(&F)", 0, {1, 0, 1, 2}},
        {kDefaultFontButton, ZQControlKind::Button, "標準に戻す", 0, {1, 2, 1, 2}},
        {kTextColorButton, ZQControlKind::Button, "文字色(&N)", 0, {2, 0}},
        {kBackColorButton, ZQControlKind::Button, "背景色(&B)", 0, {2, 1}},
        {kCtrlColorButton, ZQControlKind::Button, "制御文字(&C)", 0, {2, 2}},
        {kDefaultColorsButton, ZQControlKind::Button, "標準色に戻す", 0, {2, 3}},
        {IDC_STATIC, ZQControlKind::Static, "・１行の文字数(&E)", 0, {3, 0, 1, 2}},
        {kLineWidthEdit, ZQControlKind::Edit, "", 0, {3, 2, 1, 2}},
        {IDC_STATIC, ZQControlKind::Static, "・標準のタブ幅(&T)", 0, {4, 0, 1, 2}},
        {kTabWidthEdit, ZQControlKind::Edit, "", 0, {4, 2, 1, 2}},
        {IDOK, ZQControlKind::Button, "OK", kStyleDefault, {5, 2}},
        {IDCANCEL, ZQControlKind::Button, "キャンセル", 0, {5, 3}},
    },
};

}  // namespace

COptionTextViewer3::COptionTextViewer3() : ZQDialog(kTemplate) {}

std::string COptionTextViewer3::DescribeFont() const
{
    char points[32];
    // For example, size 18 with face "X" gives "X 18pt.", and an italic font adds the suffix.
    std::snprintf(points, sizeof points, " %dpt.", size);
    return faceName + points + (italic ? "イタリック" : "");
}

bool COptionTextViewer3::OnInitDialog()
{
    lineWidth = ZQOptions::ColPerLine;
    tabWidth = ZQOptions::TabSize;
    faceName = ZQOptions::FontName.Get();
    size = ZQOptions::FontSize;
    weight = ZQOptions::FontWeight;
    // Any nonzero stored value counts as italic.
    italic = ZQOptions::FontItalic != 0;
    textColor = ZQOptions::ForeColor;
    backColor = ZQOptions::BackColor;
    ctrlColor = ZQOptions::CtrlColor;
    fontDescription = DescribeFont();
    return ZQDialog::OnInitDialog();
}

void COptionTextViewer3::DoDataExchange(ZQDataExchange& dx)
{
    // The font label is only ever written; reading back would overwrite the description with
    // whatever the label holds.
    if (!dx.m_bSaveAndValidate)
        DDX_Text(dx, kFontText, fontDescription);
    DDX_Text(dx, kLineWidthEdit, lineWidth);
    DDX_Text(dx, kTabWidthEdit, tabWidth);
}

bool COptionTextViewer3::OnCommand(int id, int code)
{
    // Only button clicks are handled here; every other notification, including those of the edits,
    // goes to the base.
    if (code != BN_CLICKED)
        return ZQDialog::OnCommand(id, code);
    switch (id) {
    case kFontButton:
        ChooseFont();
        return true;
    case kDefaultFontButton:
        faceName = kDefaultFace;
        italic = false;
        size = kDefaultSize;
        weight = kDefaultWeight;
        ShowFont();
        return true;
    case kTextColorButton:
        // The colour changes take effect only in the fields; nothing on the dialog shows them
        // until OK stores them.
        textColor = ChooseColorDialog(textColor, GetWindow());
        return true;
    case kBackColorButton:
        backColor = ChooseColorDialog(backColor, GetWindow());
        return true;
    case kCtrlColorButton:
        ctrlColor = ChooseColorDialog(ctrlColor, GetWindow());
        return true;
    case kDefaultColorsButton:
        textColor = kDefaultText;
        backColor = kDefaultBack;
        ctrlColor = kDefaultCtrl;
        return true;
    default:
        return ZQDialog::OnCommand(id, code);
    }
}

void COptionTextViewer3::ChooseFont()
{
    // The stored face is passed through ZQFontSubstitution first, and the size is kept at least 1,
    // since Qt refuses a point size below 1.
    QFont current(QString::fromStdString(ZQFontSubstitution::FamilyFor(faceName)));
    current.setPointSize(std::max(size, 1));
    current.setItalic(italic);
    bool ok = false;
    // The fixed-width Japanese faces here are dual-width, which a filter for
    // fixed-pitch fonts would leave out: every face is offered.
    const QFont chosen = QFontDialog::getFont(&ok, current, GetWindow(), QString(), QFontDialog::DontUseNativeDialog);
    if (!ok)
        return;
    faceName = chosen.family().toStdString();
    // pointSize() is -1 for a font set in pixels, in which case the pixel size is stored in its
    // place.
    size = chosen.pointSize() > 0 ? chosen.pointSize() : chosen.pixelSize();
    weight = chosen.weight();
    italic = chosen.italic();
    ShowFont();
}

void COptionTextViewer3::ShowFont()
{
    fontDescription = DescribeFont();
    SetDlgItemText(kFontText, fontDescription);
}

void COptionTextViewer3::OnOK()
{
    // The widths are read from their edits first; if that fails, the dialog stays open without a
    // message here.
    if (!UpdateData(true))
        return;
    // Both are read as unsigned numbers, so 0 and negative input fail.
    if (static_cast<unsigned int>(lineWidth) - 1 >= kMaxLineWidth) {
        RefuseValue(kLineWidthRange, kLineWidthEdit);
        return;
    }
    if (static_cast<unsigned int>(tabWidth) - 1 >= kMaxTabWidth) {
        RefuseValue(kTabWidthRange, kTabWidthEdit);
        return;
    }
    // Nothing is stored until both checks pass, so a refused value leaves every option as it was.
    ZQOptions::FontName.Set(faceName);
    ZQOptions::FontSize = size;
    ZQOptions::FontWeight = weight;
    ZQOptions::FontItalic = italic ? 1 : 0;
    ZQOptions::ForeColor = textColor;
    ZQOptions::BackColor = backColor;
    ZQOptions::CtrlColor = ctrlColor;
    ZQOptions::ColPerLine = lineWidth;
    ZQOptions::TabSize = tabWidth;
    EndDialog(IDOK);
}

void COptionTextViewer3::RefuseValue(const char* message, int control)
{
    // The dialog stays open after the message, with focus on the control that holds the refused
    // value.
    ZQUi().MessageBox(message, kCaption, MB_ICONERROR);
    GotoDlgCtrl(control);
}
