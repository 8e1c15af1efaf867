/*
 * Builds the editor-settings dialog from a static control template. It loads the editor, jump
 * option and full-path flag into members and moves them to and from the controls through
 * DoDataExchange. Button clicks fill the jump edit: choosing a program looks up its preset, the
 * macro buttons append a token picked by a check box, and the preset list copies a stored
 * template. OK reads the controls and writes the three values back.
 */
#include "vexset/CEditorViewerDlg.h"

#include "common/ZQPath.h"
#include "common/ZQWinConstants.h"
#include "common/text/ZQCaseFold.h"
#include "options/ZQOptions.h"
#include "ui/dialogs/ZQOpenFile.h"
#include "ui/framework/ZQDataExchange.h"
#include "vexset/ZQDialogFrame.h"

#include <QDialog>
#include <QComboBox>

namespace {

using D = CEditorViewerDlg;

constexpr char kProgramFilter[] = "実行ファイル|*.EXE;*.COM|全てのファイル|*.*||";
constexpr char kChooseTitle[] = "使用するエディタの指定";

// The ids here must match the header constants, since OnCommand, DoDataExchange and GetDlgItem
// find controls by them.
const ZQDialogTemplate kTemplate{
    D::kTemplateId,
    "標準テキストエディタの設定",
    0,
    {
        {IDC_STATIC, ZQControlKind::Static, "・使用するエディタ(&E)", 0, {0, 0, 1, 4}},
        {D::kEditorEdit, ZQControlKind::Edit, "", 0, {1, 0, 1, 3}},
        {D::kBrowseButton, ZQControlKind::Button, "参照(&D)...", 0, {1, 3}},
        {D::kFullPathCheck, ZQControlKind::CheckBox, "エディタにフルパスでファイルを渡す", 0, {2, 0, 1, 4}},
        {IDC_STATIC, ZQControlKind::GroupBox, "内蔵テキストビューワからエディタを起動するとき", 0, {3, 0, 5, 4}},
        {IDC_STATIC, ZQControlKind::Static, "・ジャンプオプション", 0, {3, 0, 1, 4}},
        {D::kJumpEdit, ZQControlKind::Edit, "", 0, {4, 0, 1, 4}},
        {D::kLineButton, ZQControlKind::Button, "行番号", 0, {5, 0}},
        {D::kColumnButton, ZQControlKind::Button, "桁番号", 0, {5, 1}},
        {D::kCountFromOneCheck, ZQControlKind::CheckBox, "１から数える", 0, {5, 2, 1, 2}},
        {D::kFileNameButton, ZQControlKind::Button, "ファイル名", 0, {6, 0}},
        {D::kLongNameCheck, ZQControlKind::CheckBox, "長いファイル名", 0, {6, 2, 1, 2}},
        {IDC_STATIC, ZQControlKind::Static,
         "エディタを選んでもオプションが決まらないときは、下の一覧から選べます", 0, {7, 0, 1, 4}},
        {IDC_STATIC, ZQControlKind::Static, "登録済みエディタのオプション", 0, {8, 0, 1, 4}},
        {D::kPresetCombo, ZQControlKind::DropDownList, "", 0, {9, 0, 1, 3}},
        {D::kUsePresetButton, ZQControlKind::Button, "このエディタのオプションを使用", 0, {9, 3}},
        {IDOK, ZQControlKind::Button, "OK", kStyleDefault, {10, 2}},
        {IDCANCEL, ZQControlKind::Button, "キャンセル", 0, {10, 3}},
    },
};

}  // namespace

CEditorViewerDlg::CEditorViewerDlg() : ZQDialog(kTemplate) {}

// Built fresh on each call; the combo's indexes refer to the copy in m_presets, so this order is
// the list order.
std::vector<EditorPreset> CEditorViewerDlg::BuildPresets()
{
    return {
        {"AK32.EXE", "akira32 II", "/L$R $lF"},
        {"", "Boon Editor", "$lF+$1R.$1C"},
        {"DANA.EXE", "Dana Ver.1.10～", "/J$1R:$1C $lF"},
        {"EMEDITOR.EXE", "EmEditor", "/l $1R $lF"},
        {"VIM32.EXE", "JVim 3.0", "+$1R $lF"},
        {"HMX.exe", "Hmx", "/J$1R $lF"},
        {"K2Editor.exe", "K2Editor", "/j$1R $lF"},
        {"miw.exe", "Mifes for Windows", "$lF+$1R"},
        {"moped.exe", "Moped Editor", "/J$1R $lF"},
        {"NotePP.exe", "Note++", "/J$1R $lF"},
        {"QXW32.EXE", "QX エディタ", "$lF,$1R,$1C"},
        {"space.exe", "Space editor", "/J$R $IF"},
        {"TeraPad.exe", "TeraPad", "/j=$1R $lF"},
        {"VIVI.EXE", "Vivi", "/line=$R $lF"},
        {"", "WZ Editor Ver.1.0", "$lF --J$1R,$1C"},
        {"wzeditor.exe", "WZ Editor Ver.2.0～", "$lF /J$1R,$0C"},
        {"sakura.exe", "サクラエディタ", "$lF -Y=$1R"},
        {"hidemaru.exe", "秀丸エディタ", "/k$0R:$0C $lF"},
    };
}

std::string CEditorViewerDlg::JumpTemplateFor(const std::string& program)
{
    // Only the file name is compared, so "T:\bin\Foo.EXE" is looked up as "Foo.EXE"; an empty name
    // returns before any preset is tried.
    const std::string name = ZQPath(program).GetFileName();
    if (name.empty())
        return {};
    for (const EditorPreset& preset : BuildPresets())
        if (ZQCaseFold::Equal(preset.fileName, name))
            return preset.jumpTemplate;
    return {};
}

bool CEditorViewerDlg::OnInitDialog()
{
    editor = ZQOptions::Editor.Get();
    jumpOption = ZQOptions::EditorJump.Get();
    // The stored flag is reduced to 0 or 1 for the check box; the count and name checks always
    // start checked.
    fullPath = ZQOptions::EditorFullPath != 0 ? 1 : 0;
    countFromOne = 1;
    longName = 1;
    m_presets = BuildPresets();
    if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(kPresetCombo))) {
        combo->clear();
        for (const EditorPreset& preset : m_presets)
            combo->addItem(QString::fromStdString(preset.displayName));
        // No preset is selected at first, so UsePreset does nothing until one is picked.
        combo->setCurrentIndex(-1);
    }
    ZQDialogFrame::Fix(*GetWindow());
    return ZQDialog::OnInitDialog();
}

void CEditorViewerDlg::DoDataExchange(ZQDataExchange& dx)
{
    DDX_Text(dx, kEditorEdit, editor);
    DDX_Check(dx, kFullPathCheck, fullPath);
    DDX_Text(dx, kJumpEdit, jumpOption);
    DDX_Check(dx, kCountFromOneCheck, countFromOne);
    DDX_Check(dx, kLongNameCheck, longName);
}

bool CEditorViewerDlg::OnCommand(int id, int code)
{
    // Only button clicks are handled here; every other notification goes to the base dialog.
    if (code != BN_CLICKED)
        return ZQDialog::OnCommand(id, code);
    switch (id) {
    case kBrowseButton:
        ChooseEditor();
        return true;
    case kLineButton:
        AppendMacro("$1R", "$0R", kCountFromOneCheck);
        return true;
    case kColumnButton:
        AppendMacro("$1C", "$0C", kCountFromOneCheck);
        return true;
    case kFileNameButton:
        AppendMacro("$lF", "$sF", kLongNameCheck);
        return true;
    case kUsePresetButton:
        UsePreset();
        return true;
    default:
        return ZQDialog::OnCommand(id, code);
    }
}

void CEditorViewerDlg::ChooseEditor()
{
    ZQPath current(GetDlgItemText(kEditorEdit));
    // The edit may hold a quoted path: it is unquoted for the chooser, and the choice is quoted
    // again when needed.
    current.Unquote();
    const std::string chosen = ChooseFileToOpen(GetWindow(), kChooseTitle, kProgramFilter, current.GetText());
    // Cancelling the chooser leaves both edits unchanged.
    if (chosen.empty())
        return;
    ZQPath quoted(chosen);
    quoted.QuoteIfNeeded();
    SetDlgItemText(kEditorEdit, quoted.GetText());
    // The jump edit is overwritten, with an empty string when the chosen program has no preset.
    if (!ZQPath(chosen).GetFileName().empty())
        SetDlgItemText(kJumpEdit, JumpTemplateFor(chosen));
}

void CEditorViewerDlg::AppendMacro(const char* fromOne, const char* fromZero, int check)
{
    // What was typed stays: the controls are read before the macro goes on.
    if (!UpdateData(true))
        return;
    // With "/J" typed and count-from-one checked, the line button gives "/J$1R"; unchecked it
    // gives "/J$0R".
    jumpOption += IsDlgButtonChecked(check) ? fromOne : fromZero;
    SetDlgItemText(kJumpEdit, jumpOption);
}

void CEditorViewerDlg::UsePreset()
{
    const auto* combo = qobject_cast<QComboBox*>(GetDlgItem(kPresetCombo));
    const int index = combo ? combo->currentIndex() : -1;
    // An index of -1 from no selection, or a missing combo, returns without change.
    if (index < 0 || index >= static_cast<int>(m_presets.size()))
        return;
    SetDlgItemText(kJumpEdit, m_presets[static_cast<std::size_t>(index)].jumpTemplate);
}

void CEditorViewerDlg::OnOK()
{
    // A failed exchange keeps the dialog open and stores nothing.
    if (!UpdateData(true))
        return;
    EndDialog(IDOK);
    ZQOptions::Editor.Set(editor);
    ZQOptions::EditorJump.Set(jumpOption);
    ZQOptions::EditorFullPath = fullPath;
}
