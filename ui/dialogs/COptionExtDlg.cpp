/*
 * Edits the per-extension records stored under the profile's Extension key: a drop-down of the
 * registered names and, for the one selected, its viewer, its editor and its further programs.
 * m_record holds the selected extension's settings; ShowSelected loads it and WriteControls puts
 * it on screen. Most edits read the controls back with UpdateData and save the record at once
 * under the selected name through WriteShown, so changes stand without OK. m_writing is set while
 * the program fills the controls, so the notifications this raises are not taken as edits. New,
 * rename, delete and copy change the stored sections and the drop-down together.
 */
#include "ui/dialogs/COptionExtDlg.h"

#include "common/ZQAssociation.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "common/text/ZQCaseFold.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "ui/dialogs/CInputDlg.h"
#include "ui/dialogs/COptionInternalDlg.h"
#include "ui/dialogs/ZQOpenFile.h"
#include "ui/framework/ZQDataExchange.h"
#include "workers/ZQLaunchHelpers.h"

#include <QDialog>
#include <QComboBox>
#include <QListWidget>

#include <cstdio>

namespace {

constexpr char kPrompt[] = "拡張子を入力してください(ﾋﾟﾘｵﾄﾞ不要)";
constexpr char kProgramFilter[] = "実行ファイル|*.EXE;*.COM|全てのファイル|*.*||";

const ZQDialogTemplate kTemplate{
    COptionExtDlg::kTemplateId,
    "拡張子の設定",
    0,
    {
        {IDC_STATIC, ZQControlKind::Static, "・拡張子(&E)", 0, {0, 0}},
        {COptionExtDlg::kExtensionCombo, ZQControlKind::DropDownList, "", 0, {0, 1}},
        {COptionExtDlg::kNew, ZQControlKind::Button, "新規(&N)", 0, {0, 2}},
        {COptionExtDlg::kRename, ZQControlKind::Button, "リネーム(&R)", 0, {0, 3}},
        {COptionExtDlg::kDelete, ZQControlKind::Button, "削除(&D)", 0, {0, 4}},
        {COptionExtDlg::kCopyOther, ZQControlKind::Button, "他をコピー(&C)", 0, {0, 5}},
        {IDC_STATIC, ZQControlKind::GroupBox, "ビューワ [Enter]", 0, {1, 0, 4, 6}},
        {IDC_STATIC, ZQControlKind::Static, "処理方法", 0, {1, 0}},
        {COptionExtDlg::kViewerMethod, ZQControlKind::DropDownList, "", 0, {1, 1, 1, 2}},
        {IDC_STATIC, ZQControlKind::Static, "・この拡張子用タブ幅", 0, {1, 3}},
        {COptionExtDlg::kTabWidth, ZQControlKind::Edit, "", 0, {1, 4}},
        {IDC_STATIC, ZQControlKind::Static, "実行ファイル", 0, {2, 0}},
        {COptionExtDlg::kViewerProgram, ZQControlKind::Edit, "", 0, {2, 1, 1, 3}},
        {COptionExtDlg::kBrowseViewer, ZQControlKind::Button, "参照(&V)", 0, {2, 4}},
        {COptionExtDlg::kSystemViewer, ZQControlKind::Button, "システム", 0, {2, 5}},
        {IDC_STATIC, ZQControlKind::Static, "引数マクロ", 0, {3, 0}},
        {COptionExtDlg::kViewerMacro, ZQControlKind::Edit, "", 0, {3, 1, 1, 3}},
        {COptionExtDlg::kKillByShift, ZQControlKind::CheckBox, "[Shift]で終了させる(&S)", 0, {4, 1, 1, 2}},
        {COptionExtDlg::kForceKill, ZQControlKind::CheckBox, "強制終了", 0, {4, 3}},
        {IDC_STATIC, ZQControlKind::GroupBox, "エディタ [Shift]+[Enter]", 0, {5, 0, 4, 6}},
        {IDC_STATIC, ZQControlKind::Static, "処理方法", 0, {5, 0}},
        {COptionExtDlg::kEditorMethod, ZQControlKind::DropDownList, "", 0, {5, 1, 1, 2}},
        {IDC_STATIC, ZQControlKind::Static, "実行ファイル", 0, {6, 0}},
        {COptionExtDlg::kEditorProgram, ZQControlKind::Edit, "", 0, {6, 1, 1, 3}},
        {COptionExtDlg::kBrowseEditor, ZQControlKind::Button, "参照(X)", 0, {6, 4}},
        {COptionExtDlg::kSystemEditor, ZQControlKind::Button, "システム", 0, {6, 5}},
        {IDC_STATIC, ZQControlKind::Static, "引数マクロ", 0, {7, 0}},
        {COptionExtDlg::kEditorMacro, ZQControlKind::Edit, "", 0, {7, 1, 1, 3}},
        {COptionExtDlg::kAddOptions, ZQControlKind::CheckBox, "起動前にオプションを追加", 0, {8, 1, 1, 3}},
        {IDC_STATIC, ZQControlKind::GroupBox, "その他 [Ctrl]+[Enter]", 0, {9, 0, 3, 6}},
        {COptionExtDlg::kOtherList, ZQControlKind::ListBox, "", 0, {9, 0, 3, 4}},
        {COptionExtDlg::kAddOther, ZQControlKind::Button, "追加(&A)", 0, {9, 4}},
        {COptionExtDlg::kDeleteOther, ZQControlKind::Button, "削除", 0, {10, 4}},
        {COptionExtDlg::kVirtualFolders, ZQControlKind::Button, "仮想フォルダの使用設定...", 0, {12, 0, 1, 2}},
        {IDOK, ZQControlKind::Button, "閉じる", kStyleDefault, {12, 5}},
    },
};

const char* const kViewerMethods[] = {"zq/y標準テキストビューワ", "システムの関連付け", "開く実行ファイルを指定",
                                      "アドインに通知"};
const char* const kEditorMethods[] = {"zq/y標準テキストエディタ", "システムの関連付け", "開く実行ファイルを指定",
                                      "アドインに通知"};

std::string AlreadyRegistered(const std::string& name)
{
    return "拡張子\"" + name + "\"は、すでに登録されています";
}

}  // namespace

COptionExtDlg::COptionExtDlg() : ZQDialog(kTemplate)
{
    // A fresh record starts with tab width 8, inside the 2-16 range that the exchange checks.
    m_record.viewerTab = 8;
}

bool COptionExtDlg::IsValidName(const std::string& name)
{
    for (const char c : name) {
        // A backslash or slash would split "Extension\\name" into deeper sections; control
        // characters and DEL are refused too.
        if (c == '\\' || c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

QComboBox* COptionExtDlg::Extensions() const
{
    return static_cast<QComboBox*>(GetDlgItem(kExtensionCombo));
}

QListWidget* COptionExtDlg::OtherPrograms() const
{
    return static_cast<QListWidget*>(GetDlgItem(kOtherList));
}

std::string COptionExtDlg::SelectedName() const
{
    // An empty name stands for no selection; callers test it before saving or deleting.
    return Extensions()->currentIndex() < 0 ? std::string() : Extensions()->currentText().toStdString();
}

bool COptionExtDlg::Exists(const std::string& name) const
{
    for (int i = 0; i < Extensions()->count(); ++i) {
        // Names compare with case folded, so "TXT" counts as registered when "txt" is.
        if (ZQCaseFold::Equal(Extensions()->itemText(i).toStdString(), name))
            return true;
    }
    return false;
}

bool COptionExtDlg::OnInitDialog()
{
    plat::HKEY key = nullptr;
    // The key is created when missing; if even that fails, the dialog closes at once as cancelled.
    if (plat::RegCreateKeyEx(plat::HKEY_CURRENT_USER, plat::GetProfileAppKey() + "\\Extension", &key) !=
        plat::ERROR_SUCCESS) {
        EndDialog(IDCANCEL);
        return true;
    }
    std::string name;
    // Enumeration stops at the first index that does not succeed, the end of the subkeys included.
    for (plat::DWORD i = 0; plat::RegEnumKeyEx(key, i, &name) == plat::ERROR_SUCCESS; ++i)
        Extensions()->addItem(QString::fromStdString(name));
    plat::RegCloseKey(key);
    for (const char* method : kViewerMethods)
        static_cast<QComboBox*>(GetDlgItem(kViewerMethod))->addItem(method);
    for (const char* method : kEditorMethods)
        static_cast<QComboBox*>(GetDlgItem(kEditorMethod))->addItem(method);
    int initial = 0;
    // The last case-folded match wins; without a match the first extension is shown.
    for (int i = 0; i < Extensions()->count(); ++i) {
        if (ZQCaseFold::Equal(Extensions()->itemText(i).toStdString(), initialExtension))
            initial = i;
    }
    // With nothing registered, -1 leaves the drop-down empty, which ShowSelected treats as no
    // selection.
    Extensions()->setCurrentIndex(Extensions()->count() > 0 ? initial : -1);
    ShowSelected();
    return true;
}

void COptionExtDlg::DoDataExchange(ZQDataExchange& dx)
{
    DDX_CBIndex(dx, kViewerMethod, m_record.selectViewer);
    DDX_Text(dx, kViewerProgram, m_record.viewer);
    DDX_Text(dx, kViewerMacro, m_record.viewerOptions);
    DDX_Check(dx, kKillByShift, m_record.killByShift);
    DDX_Check(dx, kForceKill, m_record.forceKill);
    DDX_Text(dx, kTabWidth, m_record.viewerTab);
    // A width outside 2-16 makes UpdateData(true) fail, and the callers then save nothing.
    DDV_MinMaxInt(dx, m_record.viewerTab, 2, 16);
    DDX_CBIndex(dx, kEditorMethod, m_record.selectEditor);
    DDX_Text(dx, kEditorProgram, m_record.editor);
    DDX_Text(dx, kEditorMacro, m_record.editorOptions);
    DDX_Check(dx, kAddOptions, m_record.addOptOnEdit);
}

void COptionExtDlg::WriteControls()
{
    // Keeps OnCommand from saving the record while it is only half written to the controls.
    m_writing = true;
    UpdateData(false);
    OtherPrograms()->clear();
    for (const std::string& program : m_record.otherApps)
        OtherPrograms()->addItem(QString::fromStdString(program));
    m_writing = false;
}

bool COptionExtDlg::WriteShown()
{
    if (!UpdateData(true))
        return false;
    const std::string name = SelectedName();
    // Without a selection the values are read but stored nowhere.
    if (!name.empty())
        m_record.SaveAs(name);
    return true;
}

void COptionExtDlg::ShowSelected()
{
    const bool selected = Extensions()->currentIndex() >= 0;
    EnableDlgItem(kRename, selected);
    EnableDlgItem(kDelete, selected);
    if (!selected || !m_record.Load(SelectedName())) {
        // Both methods become -1, which EnableByMethod reads as nothing chosen.
        m_record.selectViewer = -1;
        m_record.selectEditor = -1;
        EnableByMethod();
        return;
    }
    // A stored -1 is shown as the first method, index 0.
    if (m_record.selectViewer == -1)
        m_record.selectViewer = 0;
    if (m_record.selectEditor == -1)
        m_record.selectEditor = 0;
    WriteControls();
    EnableByMethod();
}

void COptionExtDlg::EnableByMethod()
{
    // Without a selection both methods count as -1, so every control that depends on a method is
    // disabled.
    const int viewer = Extensions()->currentIndex() >= 0 ? m_record.selectViewer : -1;
    const int editor = Extensions()->currentIndex() >= 0 ? m_record.selectEditor : -1;
    EnableDlgItem(kTabWidth, viewer == ZQRegistryExt::kStandard);
    for (int id : {kViewerProgram, kViewerMacro, kBrowseViewer, kSystemViewer})
        EnableDlgItem(id, viewer == ZQRegistryExt::kOwnProgram);
    // The desktop's opener hands a file to a program that is no child of
    // ours and may join one already running: there is no viewer to wait
    // for or to end, so the association offers no ending with Shift.
    for (int id : {kKillByShift, kForceKill})
        EnableDlgItem(id, viewer == ZQRegistryExt::kOwnProgram);
    for (int id : {kEditorProgram, kEditorMacro, kBrowseEditor, kSystemEditor})
        EnableDlgItem(id, editor == ZQRegistryExt::kOwnProgram);
    // Options may be added for the standard editor or an own program, not for the other methods.
    EnableDlgItem(kAddOptions, editor == ZQRegistryExt::kStandard || editor == ZQRegistryExt::kOwnProgram);
    const bool selected = Extensions()->currentIndex() >= 0;
    for (int id : {kViewerMethod, kEditorMethod, kOtherList, kAddOther, kDeleteOther, kCopyOther})
        EnableDlgItem(id, selected);
}

bool COptionExtDlg::OnCommand(int id, int code)
{
    // Notifications raised while WriteControls fills the controls are dropped here.
    if (m_writing)
        return true;
    switch (id) {
    case kExtensionCombo:
        if (code == CBN_SELCHANGE)
            ShowSelected();
        return true;
    case kViewerMethod:
    case kEditorMethod:
        // The method is read first so that the enabling follows the new choice; WriteShown then
        // reads and saves it.
        if (code == CBN_SELCHANGE && UpdateData(true)) {
            EnableByMethod();
            WriteShown();
        }
        return true;
    case kViewerProgram:
    case kViewerMacro:
    case kTabWidth:
    case kEditorProgram:
    case kEditorMacro:
        // Each change in these fields saves the record at once.
        if (code == EN_CHANGE)
            WriteShown();
        return true;
    default:
        break;
    }
    if (code != BN_CLICKED)
        return ZQDialog::OnCommand(id, code);
    switch (id) {
    case kKillByShift:
    case kForceKill:
        if (UpdateData(true)) {
            // Forced end implies ending by Shift.
            if (id == kKillByShift && !m_record.killByShift)
                m_record.forceKill = 0;
            if (id == kForceKill && m_record.forceKill)
                m_record.killByShift = 1;
            WriteControls();
            WriteShown();
        }
        return true;
    case kNew:
        NewExtension();
        return true;
    case kRename:
        RenameExtension();
        return true;
    case kDelete:
        DeleteExtension();
        return true;
    case kCopyOther:
        CopyOther();
        return true;
    case kBrowseViewer:
    case kBrowseEditor:
        Browse(id == kBrowseViewer);
        return true;
    case kSystemViewer:
    case kSystemEditor:
        System(id == kSystemViewer);
        return true;
    case kAddOther:
        AddOther();
        return true;
    case kDeleteOther:
        DeleteOther();
        return true;
    case kAddOptions:
        WriteShown();
        return true;
    case kVirtualFolders: {
        // Opened modally; the record shown here is not touched.
        COptionInternalDlg folders;
        folders.DoModal();
        return true;
    }
    default:
        return ZQDialog::OnCommand(id, code);
    }
}

void COptionExtDlg::OnOK()
{
    // A value that fails the exchange keeps the dialog open.
    if (WriteShown())
        EndDialog(IDOK);
}

bool COptionExtDlg::AskName(const std::string& caption, std::string& name)
{
    CInputDlg input;
    input.caption = caption;
    input.prompt = kPrompt;
    if (input.DoModal() != IDOK)
        return false;
    name = ZQRegistryExt::NameOf(input.text);
    if (IsValidName(name))
        return true;
    // An invalid name shows the prompt as the error and counts as cancelled.
    ZQUi().MessageBox(kPrompt, caption, MB_OK | MB_ICONERROR);
    return false;
}

void COptionExtDlg::NewExtension()
{
    std::string name;
    if (!AskName("新しい拡張子", name))
        return;
    // The duplicate test folds case, like Exists.
    if (Exists(name)) {
        ZQUi().MessageBox(AlreadyRegistered(name), "新規拡張子", MB_OK);
        return;
    }
    Extensions()->addItem(QString::fromStdString(name));
    Extensions()->setCurrentIndex(Extensions()->count() - 1);
    // The new extension starts from a default record with both methods standard; WriteShown saves
    // it under the new name and ShowSelected loads it back.
    m_record = ZQRegistryExt();
    m_record.selectViewer = ZQRegistryExt::kStandard;
    m_record.selectEditor = ZQRegistryExt::kStandard;
    WriteControls();
    WriteShown();
    ShowSelected();
}

void COptionExtDlg::RenameExtension()
{
    std::string name;
    const std::string old = SelectedName();
    // The name is asked first; without a current extension nothing happens after that.
    if (!AskName("拡張子のリネーム", name) || old.empty())
        return;
    if (Exists(name)) {
        ZQUi().MessageBox(AlreadyRegistered(name), "拡張子のリネーム", MB_OK);
        return;
    }
    // The fields are read so that the record saved under the new name carries what is on screen.
    if (!UpdateData(true))
        return;
    // The new record first: a failure on the way leaves the old one.
    if (!m_record.SaveAs(name))
        return;
    // Only after the copy is stored is the old section removed and the entry renamed in place; the
    // selection, and so the loaded record, stays.
    plat::DeleteProfileSection("Extension\\" + old);
    Extensions()->setItemText(Extensions()->currentIndex(), QString::fromStdString(name));
}

void COptionExtDlg::DeleteExtension()
{
    const std::string name = SelectedName();
    if (name.empty())
        return;
    const unsigned int type = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;
    if (ZQUi().MessageBox("\"" + name + "\"の情報を削除してもよろしいですか？", "拡張子削除", type).id != IDYES)
        return;
    plat::DeleteProfileSection("Extension\\" + name);
    const int index = Extensions()->currentIndex();
    Extensions()->removeItem(index);
    // The item that moved into the old position is selected, else the first, else none: removing
    // index 2 of 3 leaves 2 items, so index 0 is selected.
    Extensions()->setCurrentIndex(index < Extensions()->count() ? index : (Extensions()->count() > 0 ? 0 : -1));
    ShowSelected();
}

void COptionExtDlg::CopyOther()
{
    std::string name;
    if (!AskName("他の拡張子の内容をコピー", name)) {
        // Cancelling reloads the shown extension, so the screen matches the store again.
        ShowSelected();
        return;
    }
    ZQRegistryExt source;
    if (!source.Load(name)) {
        ZQUi().MessageBox(name + "は、登録されていません", "未登録", MB_OK | MB_ICONERROR);
        return;
    }
    const std::string target = SelectedName();
    if (target.empty())
        return;
    // The copied record is saved under the selected name and then loaded back for display.
    source.SaveAs(target);
    ShowSelected();
}

void COptionExtDlg::Browse(bool viewer)
{
    if (!UpdateData(true))
        return;
    const std::string chosen =
        ChooseFileToOpen(GetWindow(), viewer ? "使用するビューワ" : "使用するエディタ", kProgramFilter, "");
    // With no file chosen the record stays as it is.
    if (chosen.empty())
        return;
    (viewer ? m_record.viewer : m_record.editor) = QuoteCommandWord(chosen);
    WriteControls();
    WriteShown();
}

void COptionExtDlg::System(bool viewer)
{
    if (!UpdateData(true))
        return;
    // The program associated with the selected extension; when none is found the field is cleared
    // instead of holding an empty quoted word.
    const std::string program = FindAssociatedExecutable(SelectedName());
    // Shown only: it reaches the record with the next write.
    (viewer ? m_record.viewer : m_record.editor) = program.empty() ? program : QuoteCommandWord(program);
    WriteControls();
}

void COptionExtDlg::AddOther()
{
    if (!UpdateData(true))
        return;
    // The limit is checked before the file dialog opens, so a full list never asks for a file.
    if (static_cast<int>(m_record.otherApps.size()) >= ZQRegistryExt::kMaxOtherApps) {
        char text[64];
        std::snprintf(text, sizeof text, "登録できる数は、%dまでです", ZQRegistryExt::kMaxOtherApps);
        ZQUi().MessageBox(text, "その他の実行ファイルを登録", MB_OK | MB_ICONERROR);
        return;
    }
    const std::string chosen = ChooseFileToOpen(GetWindow(), "その他の実行ファイルを登録", kProgramFilter, "");
    if (chosen.empty())
        return;
    m_record.otherApps.push_back(QuoteCommandWord(chosen));
    WriteControls();
    WriteShown();
}

void COptionExtDlg::DeleteOther()
{
    const int row = OtherPrograms()->currentRow();
    // No row, a row beyond the record's list or a failed exchange ends without asking.
    if (row < 0 || row >= static_cast<int>(m_record.otherApps.size()) || !UpdateData(true))
        return;
    const std::string& program = m_record.otherApps[static_cast<std::size_t>(row)];
    const unsigned int type = MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2;
    // Only Yes deletes; No and Cancel both keep the entry.
    if (ZQUi().MessageBox("\"" + program + "\"を削除してもよろしいですか？", "その他の実行ファイルを削除", type).id !=
        IDYES)
        return;
    // The list rows follow otherApps in order, as WriteControls fills them, so the same row index
    // erases the chosen program.
    m_record.otherApps.erase(m_record.otherApps.begin() + row);
    WriteControls();
    WriteShown();
}
