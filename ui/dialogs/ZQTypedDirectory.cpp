#include "ui/dialogs/ZQTypedDirectory.h"

#include "common/ZQDriveInfo.h"
#include "common/ZQFileUtil.h"
#include "common/ZQTypedPath.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQCurrentDir.h"
#include "ui/dialogs/CRenameFileDlg.h"
#include "ui/framework/ZQDialog.h"

#include <algorithm>

namespace {

/// The share of a network path is not there (Windows' ERROR_BAD_NET_NAME).
constexpr plat::DWORD kBadNetName = 67;

/// The drive one typed character stands for: 1 to 9 A to I, a letter its
/// drive; -1 for anything else.
int DriveOfCharacter(char c)
{
    if (c >= '1' && c <= '9')
        return c - '1';
    if (c >= 'a' && c <= 'z')
        return c - 'a';
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    return -1;
}

}  // namespace

ZQTypedDirectory::Outcome ZQTypedDirectory::Take(const std::string& typed, const ZQPath& base,
                                                 const std::string& caption, ZQPath& path)
{
    // A host path is taken in the program's form before its slashes could
    // be read as separators of that form.
    std::string text = ZQTypedPath::IsHostPath(typed) ? ZQTypedPath::ToProgram(typed) : typed;
    if (text.empty()) {
        // A host folder no drive holds: never fall back to the base.
        ZQUi().MessageBox("アクセスできませんでした", caption, MB_OK);
        return Outcome::kRefused;
    }
    std::replace(text.begin(), text.end(), '/', '\\');
    path = ZQPath(text);
    if (text.size() == 1 && DriveOfCharacter(text[0]) >= 0) {
        path = ZQCurrentDir::GetDriveDir(DriveOfCharacter(text[0]));
        return Outcome::kShown;
    }
    if (path.IsDriveRelative()) {
        path.ResolveDriveRelative(ZQCurrentDir::GetDriveDir(path.GetDriveIndex()).GetText());
        return Outcome::kShown;
    }
    if (!path.IsAbsolute()) {
        ZQPath applied = base;
        if (applied.Navigate(text))
            path = applied;
    }
    if (!Accepts(path, caption))
        return Outcome::kRefused;
    path.MakeRealCase();
    return Outcome::kTaken;
}

bool ZQTypedDirectory::ForStoring(std::string& folder, const std::string& caption)
{
    const std::string typed = CRenameFileDlg::TrimBlanks(folder);
    const std::string program = ZQTypedPath::ToProgram(typed);
    if (program.empty() && !typed.empty()) {
        ZQUi().MessageBox("アクセスできませんでした", caption, MB_OK);
        return false;
    }
    folder = program;
    return true;
}

void ZQTypedDirectory::EndWithFolder(ZQDialog& dialog, std::string& folder, int edit)
{
    if (!dialog.UpdateData(true))
        return;
    if (!ForStoring(folder, dialog.GetWindowText())) {
        dialog.GotoDlgCtrl(edit);
        return;
    }
    dialog.EndDialog(IDOK);
}

bool ZQTypedDirectory::Accepts(const ZQPath& path, const std::string& caption)
{
    if (path.IsDirectory() || path.IsRoot())
        return true;
    // Here a share that is not mounted reports a bad network path.
    const plat::DWORD error = path.GetLastError();
    if (error == kBadNetName || error == plat::ERROR_BAD_NETPATH) {
        if (ChangeDirectoryConnect(path.GetText()))
            return true;
        ZQUi().MessageBox("アクセスできませんでした", caption, MB_OK);
        return false;
    }
    if (path.IsFile())
        return true;
    const std::string question = "ディレクトリ \"" + path.GetText() + "\" は、存在しません。作成しますか？";
    if (ZQUi().MessageBox(question, caption, MB_YESNOCANCEL | MB_ICONQUESTION).id != IDYES)
        return false;
    if (CreateDirectoryTree(path.GetText()))
        return true;
    ZQUi().MessageBox(path.GetText(), "ディレクトリ作成失敗", MB_ICONERROR);
    return false;
}
