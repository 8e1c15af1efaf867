/*
 * Supplies ZQFileOperatorServicesStandIn, which answers while no higher layer has installed its
 * own services through the hook. It also supplies the two accessors to that hook. The cursor and
 * history members do nothing, and ReadShortcutTarget reads the link with ZQShellLink.
 * LoadExtension and ConfirmRegister answer as if no record exists and the user declined. The
 * remaining members go through NotBuilt, which names the missing feature and returns a fixed
 * answer. Callers reach whichever object the hook currently holds through FileOperatorServices().
 */
#include "filelist/ZQFileOperatorServices.h"

#include "common/ZQWinConstants.h"
#include "filelist/ZQFileList.h"
#include "filelist/ZQFileOperator.h"
#include "shell/ZQShellLink.h"

namespace {

// The same text for "the feature is missing" and the answer it gives.
template <typename T>
T NotBuilt(const std::string& what, T answer)
{
    // Passes `what` to SayNotBuiltYet and then hands back `answer` unchanged, so each member
    // states its feature and its failure value in one call.
    SayNotBuiltYet(what);
    return answer;
}

ZQFileOperatorServicesStandIn g_standIn;
// The hook starts out holding g_standIn under this name. Both have static storage in this file, so
// the default object exists whenever the hook falls back to it.
ZQHook<ZQFileOperatorServices> g_hook("ZQFileOperatorServices", g_standIn);

}  // namespace

void ZQFileOperatorServicesStandIn::SetLineCursor(int, const ZQPath&, const std::string&) {}

void ZQFileOperatorServicesStandIn::MoveCursorTo(const ZQPath&, const std::string&) {}

bool ZQFileOperatorServicesStandIn::ReadShortcutTarget(const std::string& shortcut, std::string& target)
{
    return ReadShellLinkTarget(shortcut, target);
}

bool ReadShellLinkTarget(const std::string& shortcut, std::string& target)
{
    ZQShellLink link;
    // On a failed load `target` is left as the caller passed it.
    if (!link.Load(shortcut))
        return false;
    target = link.GetTarget().GetText();
    return true;
}

bool ZQFileOperatorServicesStandIn::LoadExtension(const std::string&, ZQExtensionPrograms&)
{
    // No extension has a record here, so `record` keeps whatever the caller put in it.
    return false;
}

int ZQFileOperatorServicesStandIn::ConfirmRegister(const std::string&, ZQExtensionPrograms&)
{
    // IDNO is the default the header gives, the same as the user declining registration.
    return IDNO;
}

int ZQFileOperatorServicesStandIn::OpenWithViewerOrEditor(const std::string&, const std::string&, int)
{
    return NotBuilt("テキストビューワ", 0);
}

bool ZQFileOperatorServicesStandIn::OpenInEasyViewer(const std::string&, const std::string&, const std::string&, bool)
{
    return NotBuilt("ビューワの起動", false);
}

bool ZQFileOperatorServicesStandIn::RunProgramWithFile(const std::string&, const std::string&, const std::string&)
{
    return NotBuilt("プログラムの起動", false);
}

bool ZQFileOperatorServicesStandIn::RunWithPrompt(const std::string&, bool, const std::string&, const std::string&)
{
    return NotBuilt("プログラムの起動", false);
}

bool ZQFileOperatorServicesStandIn::ShellExecuteOpen(const std::string&, const std::string&, const std::string&)
{
    return NotBuilt("関連付けによる起動", false);
}

bool ZQFileOperatorServicesStandIn::LaunchCommandLine(const std::string&, const std::string&, const std::string&)
{
    return NotBuilt("コマンドラインの実行", false);
}

bool ZQFileOperatorServicesStandIn::RunCommandOverMarked(const std::string&, const std::string&, const std::string&, int)
{
    return NotBuilt("マークファイルへのコマンド実行", false);
}

bool ZQFileOperatorServicesStandIn::RunBatchInPrompt(const std::string&, const std::string&)
{
    return NotBuilt("バッチファイルの実行", false);
}

// Defined on the base class rather than as an override, so any implementation that does not
// override it reports the missing notifier and answers false.
bool ZQFileOperatorServices::NotifyEnterKey(int, const std::string&)
{
    return NotBuilt("アドインへの通知", false);
}

void ZQFileOperatorServicesStandIn::AddExecHistory(const std::string&, const std::string&) {}

bool ZQFileOperatorServicesStandIn::ExecPrompt(const std::string&, std::string&, std::string&)
{
    return NotBuilt("実行ダイアログ", false);
}

int ZQFileOperatorServicesStandIn::ChooseOtherApplication(const std::string&, int& selection)
{
    // Set before the report, so a caller that looks only at `selection` still sees that no entry
    // was chosen.
    selection = -1;
    return NotBuilt("他のアプリケーションで開く", IDCANCEL);
}

int ZQFileOperatorServicesStandIn::ShowContextMenu(void*, const std::string&, int, int, int)
{
    return NotBuilt("コンテキストメニュー", 0);
}

int ZQFileOperatorServicesStandIn::PutFilesOnClipboard(std::unique_ptr<ZQFileList>, bool)
{
    // The list passed in is owned by the parameter and is destroyed when this returns.
    return NotBuilt("クリップボード", static_cast<int>(ZQFileOperator::kFailed));
}

bool ZQFileOperatorServicesStandIn::ReadClipboardFiles(std::vector<std::string>&, plat::DWORD&)
{
    return NotBuilt("クリップボード", false);
}

int ZQFileOperatorServicesStandIn::DragFiles(std::unique_ptr<ZQFileList>, plat::DWORD)
{
    return NotBuilt("ドラッグ", static_cast<int>(ZQFileOperator::kFailed));
}

bool ZQFileOperatorServicesStandIn::ShowProperties(const std::string&)
{
    return NotBuilt("プロパティ", false);
}

ZQFileOperatorServices& FileOperatorServices()
{
    return g_hook.Get();
}

ZQHook<ZQFileOperatorServices>& FileOperatorServicesHook()
{
    return g_hook;
}
