/*
 * Implements the dialog for the remaining settings. kCheckOptions pairs each check box with its
 * option, and m_checks holds their values at the same indices, so OnInitDialog, DoDataExchange and
 * StoreOptions all walk one table. OnOK takes the controls' values, converts a host path, and
 * makes sure the settings directory exists. Only then does it close the dialog, store the values
 * in the options and save the options, in that order.
 */
#include "vexset/COptionOthersDlg.h"

#include "common/ZQFileUtil.h"
#include "common/ZQTypedPath.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "options/ZQOptions.h"
#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "ui/framework/ZQDataExchange.h"
#include "vexset/ZQChooseFolder.h"
#include "vexset/ZQDialogFrame.h"

#include <atomic>
#include <cstddef>
#include <iterator>

#include <QDialog>

namespace {

using D = COptionOthersDlg;

constexpr char kChooseTitle[] = "設定ファイルを置くディレクトリ";
constexpr char kCreateQuestion[] = "は存在しません。作成しますか？";
constexpr char kCannotCreate[] = "を作成できません。";

/// The check boxes and the options they stand for, in the order of
/// COptionOthersDlg::m_checks. "UseCrntDirOpen" is a number, the others
/// switches.
struct CheckOption {
    // The check box's control id, which DoDataExchange pairs with m_checks at the same index.
    int id;
    // Null only for the UseCrntDirOpen box, whose option is stored as a number and is handled
    // apart in OnInitDialog and StoreOptions.
    std::atomic<bool>* option;
};

// The order must match m_checks. The static_assert in OnInitDialog checks only the count, not the
// order.
const CheckOption kCheckOptions[] = {
    {D::kForbid2ndInstCheck, &ZQOptions::Forbid2ndInst},
    {D::kUseCrntDirOpenCheck, nullptr},
    {D::kCursorLoopCheck, &ZQOptions::CursorLoop},
    {D::kShowHiddenFileCheck, &ZQOptions::ShowHiddenFile},
    {D::kExtAutoCheck, &ZQOptions::ExtAuto},
    {D::kAddOptionOnEditCheck, &ZQOptions::AddOptionOnEdit},
    {D::kHistoryViewAppCheck, &ZQOptions::HistoryViewApp},
    {D::kHistoryEditAppCheck, &ZQOptions::HistoryEditApp},
    {D::kFepCheck, &ZQOptions::FEP},
    {D::kExpandPaneCheck, &ZQOptions::ExpandPane},
    {D::kSafeDelCheck, &ZQOptions::SafeDel},
};

const ZQDialogTemplate kTemplate{
    D::kTemplateId,
    "その他の設定 zq/y",
    0,
    {
        {D::kForbid2ndInstCheck, ZQControlKind::CheckBox, "２重起動を禁止する", 0, {0, 0, 1, 2}},
        {D::kUseCrntDirOpenCheck, ZQControlKind::CheckBox, "起動時の作業ディレクトリをカレントにする", 0, {1, 0, 1, 2}},
        {D::kCursorLoopCheck, ZQControlKind::CheckBox, "カーソル移動をループさせる", 0, {2, 0, 1, 2}},
        {D::kShowHiddenFileCheck, ZQControlKind::CheckBox, "隠しファイルを表示する", 0, {3, 0, 1, 2}},
        {D::kExtAutoCheck, ZQControlKind::CheckBox, "拡張子の確認付き自動登録をする", 0, {4, 0, 1, 2}},
        {D::kAddOptionOnEditCheck, ZQControlKind::CheckBox, "[E]強制編集時に、オプションを追加する", 0, {5, 0, 1, 2}},
        {D::kHistoryViewAppCheck, ZQControlKind::CheckBox, "閲覧用に起動したアプリも実行ﾋｽﾄﾘに入れる", 0, {0, 2, 1, 2}},
        {D::kHistoryEditAppCheck, ZQControlKind::CheckBox, "編集用に起動したアプリも実行ﾋｽﾄﾘに入れる", 0, {1, 2, 1, 2}},
        {D::kFepCheck, ZQControlKind::CheckBox, "漢字変換を制御する", 0, {2, 2, 1, 2}},
        {D::kExpandPaneCheck, ZQControlKind::CheckBox, "カーソルのある窓を大きくする", 0, {3, 2, 1, 2}},
        {D::kSafeDelCheck, ZQControlKind::CheckBox, "削除確認のデフォルトを「いいえ」にする", 0, {4, 2, 1, 2}},
        {IDC_STATIC, ZQControlKind::GroupBox, "ｺﾋﾟｰ先などのディレクトリ選択", 0, {6, 0, 3, 2}},
        {D::kSelectDirTreeRadio, ZQControlKind::RadioButton, "ツリー", kStyleGroup, {7, 0, 1, 2}},
        {D::kSelectDirInputRadio, ZQControlKind::RadioButton, "直接入力+ヒストリ", 0, {8, 0, 1, 2}},
        {IDC_STATIC, ZQControlKind::GroupBox, "[Enter]ｷｰでのBATファイルの扱い", 0, {6, 2, 3, 2}},
        {D::kBatAsExecRadio, ZQControlKind::RadioButton, "実行ファイル扱い", kStyleGroup, {7, 2, 1, 2}},
        {D::kBatAsTextRadio, ZQControlKind::RadioButton, "テキストファイル扱い", 0, {8, 2, 1, 2}},
        {IDC_STATIC, ZQControlKind::GroupBox, "全てマークの動作", 0, {9, 0, 3, 2}},
        {D::kMarkFilesRadio, ZQControlKind::RadioButton, "ファイルのみ", kStyleGroup, {10, 0, 1, 2}},
        {D::kMarkFilesAndDirsRadio, ZQControlKind::RadioButton, "ファイル+ディレクトリ", 0, {11, 0, 1, 2}},
        {IDC_STATIC, ZQControlKind::Static, "・設定ファイルディレクトリ", 0, {12, 0, 1, 4}},
        {D::kConfigDirEdit, ZQControlKind::Edit, "", 0, {13, 0, 1, 3}},
        {D::kBrowseButton, ZQControlKind::Button, "参照(&R)...", 0, {13, 3}},
        {IDOK, ZQControlKind::Button, "OK", kStyleDefault, {14, 2}},
        {IDCANCEL, ZQControlKind::Button, "キャンセル", 0, {14, 3}},
    },
};

// A missing or unreadable path gives INVALID_FILE_ATTRIBUTES, which is ruled out before the
// directory bit is tested.
bool IsDirectory(const std::string& path)
{
    const plat::DWORD attributes = plat::GetFileAttributes(path);
    return attributes != plat::INVALID_FILE_ATTRIBUTES && (attributes & plat::FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

COptionOthersDlg::COptionOthersDlg() : ZQDialog(kTemplate) {}

bool COptionOthersDlg::OnInitDialog()
{
    // Fails to compile when the table and m_checks differ in length.
    static_assert(std::size(kCheckOptions) == std::size(decltype(m_checks){}));
    for (std::size_t i = 0; i < std::size(kCheckOptions); ++i) {
        const std::atomic<bool>* option = kCheckOptions[i].option;
        // Any nonzero UseCrntDirOpen shows as checked.
        m_checks[i] = option ? (option->load() ? 1 : 0) : (ZQOptions::UseCrntDirOpen != 0 ? 1 : 0);
    }
    // Each radio value is the index within its pair, so 1 stands for the second button, for
    // example direct input for SelectDir.
    m_selectDir = ZQOptions::SelectDir ? 1 : 0;
    m_batAsText = ZQOptions::BatAsExecOrText ? 1 : 0;
    m_markFileDir = ZQOptions::MarkFileDir ? 1 : 0;
    configDir = ZQOptions::ConfigDir.Get().GetText();
    ZQDialogFrame::Fix(*GetWindow());
    return ZQDialog::OnInitDialog();
}

void COptionOthersDlg::DoDataExchange(ZQDataExchange& dx)
{
    for (std::size_t i = 0; i < std::size(kCheckOptions); ++i)
        DDX_Check(dx, kCheckOptions[i].id, m_checks[i]);
    // DDX_Radio is given the first button's id; its value counts from that button.
    DDX_Radio(dx, kSelectDirTreeRadio, m_selectDir);
    DDX_Radio(dx, kBatAsExecRadio, m_batAsText);
    DDX_Radio(dx, kMarkFilesRadio, m_markFileDir);
    DDX_Text(dx, kConfigDirEdit, configDir);
}

bool COptionOthersDlg::OnCommand(int id, int code)
{
    if (id == kBrowseButton && code == BN_CLICKED) {
        ChooseConfigDir();
        return true;
    }
    return ZQDialog::OnCommand(id, code);
}

void COptionOthersDlg::ChooseConfigDir()
{
    // Copies the edit into configDir so the folder chooser starts from what is typed; when the
    // copy fails, nothing is chosen.
    if (!UpdateData(true))
        return;
    const std::string chosen = ChooseFolder(GetWindow(), kChooseTitle, configDir);
    if (!chosen.empty())
        SetDlgItemText(kConfigDirEdit, chosen);
}

void COptionOthersDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    // A host path ("/home/me/zqy", "~/zqy") is taken in the program's form.
    const std::string typed = ZQTypedPath::ToProgram(configDir);
    // An empty conversion means the text is not a host path, so it is used as typed.
    const std::string dir = typed.empty() ? configDir : typed;
    if (!ConfirmConfigDir(dir)) {
        GotoDlgCtrl(kConfigDirEdit);
        return;
    }
    // Runs only once the directory is known to exist. The dialog ends first, then the values go
    // into the options and the options are saved.
    EndDialog(IDOK);
    StoreOptions(dir);
    SaveOptions();
}

bool COptionOthersDlg::ConfirmConfigDir(const std::string& dir)
{
    if (IsDirectory(dir))
        return true;
    const std::string quoted = "\"" + dir + "\"";
    // Any answer but Yes returns false, so the dialog stays open with nothing created.
    if (ZQUi().MessageBox(quoted + kCreateQuestion, kCaption, MB_YESNO | MB_ICONQUESTION).id != IDYES)
        return false;
    // The last error is cleared so that a failure which sets none shows no reason line.
    plat::SetLastError(0);
    if (CreateDirectoryTree(dir))
        return true;
    const plat::DWORD error = plat::GetLastError();
    // An error of 0 adds no text, so the message then names only the directory.
    const std::string why = error ? "\n" + plat::FormatMessage(error) : std::string();
    ZQUi().MessageBox(quoted + kCannotCreate + why, kCaption, MB_ICONHAND);
    return false;
}

void COptionOthersDlg::StoreOptions(const std::string& dir)
{
    for (std::size_t i = 0; i < std::size(kCheckOptions); ++i) {
        if (kCheckOptions[i].option)
            *kCheckOptions[i].option = m_checks[i] != 0;
        else
            ZQOptions::UseCrntDirOpen = m_checks[i] != 0 ? 1 : 0;
    }
    // Index 1 becomes true; for example, choosing direct input stores SelectDir as true.
    ZQOptions::SelectDir = m_selectDir == 1;
    ZQOptions::BatAsExecOrText = m_batAsText == 1;
    ZQOptions::MarkFileDir = m_markFileDir == 1;
    ZQOptions::ConfigDir.Set(ZQPath(dir));
}
