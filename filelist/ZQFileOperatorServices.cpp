#include "filelist/ZQFileOperatorServices.h"

#include "common/ZQWinConstants.h"
#include "filelist/ZQFileList.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/detail/ZQNotBuiltYet.h"

#include <atomic>

using zqfilelist::detail::SayNotBuiltYet;

namespace {

ZQFileOperatorServices g_defaults;
std::atomic<ZQFileOperatorServices*> g_installed{nullptr};

// The same text for "the feature is missing" and the answer it gives.
template <typename T>
T NotBuilt(const std::string& what, T answer)
{
    SayNotBuiltYet(what);
    return answer;
}

}  // namespace

void ZQFileOperatorServices::SetLineCursor(int, const ZQPath&, const std::string&) {}

void ZQFileOperatorServices::MoveCursorTo(const ZQPath&, const std::string&) {}

bool ZQFileOperatorServices::ReadShortcutTarget(const std::string&, std::string&)
{
    return false;
}

bool ZQFileOperatorServices::LoadExtension(const std::string&, ZQExtensionPrograms&)
{
    return false;
}

int ZQFileOperatorServices::ConfirmRegister(const std::string&, ZQExtensionPrograms&)
{
    return IDNO;
}

int ZQFileOperatorServices::OpenWithViewerOrEditor(const std::string&, const std::string&, int)
{
    return NotBuilt("テキストビューワ", 0);
}

bool ZQFileOperatorServices::OpenInEasyViewer(const std::string&, const std::string&, const std::string&, bool)
{
    return NotBuilt("ビューワの起動", false);
}

bool ZQFileOperatorServices::RunProgramWithFile(const std::string&, const std::string&, const std::string&)
{
    return NotBuilt("プログラムの起動", false);
}

bool ZQFileOperatorServices::RunWithPrompt(const std::string&, bool, const std::string&, const std::string&)
{
    return NotBuilt("プログラムの起動", false);
}

bool ZQFileOperatorServices::ShellExecuteOpen(const std::string&, const std::string&, const std::string&)
{
    return NotBuilt("関連付けによる起動", false);
}

bool ZQFileOperatorServices::LaunchCommandLine(const std::string&, const std::string&, const std::string&)
{
    return NotBuilt("コマンドラインの実行", false);
}

bool ZQFileOperatorServices::RunCommandOverMarked(const std::string&, const std::string&, const std::string&, int)
{
    return NotBuilt("マークファイルへのコマンド実行", false);
}

bool ZQFileOperatorServices::RunBatchInPrompt(const std::string&, const std::string&)
{
    return NotBuilt("バッチファイルの実行", false);
}

bool ZQFileOperatorServices::NotifyEnterKey(int, const std::string&)
{
    return NotBuilt("アドインへの通知", false);
}

void ZQFileOperatorServices::AddExecHistory(const std::string&, const std::string&) {}

bool ZQFileOperatorServices::ExecPrompt(const std::string&, std::string&, std::string&)
{
    return NotBuilt("実行ダイアログ", false);
}

int ZQFileOperatorServices::ChooseOtherApplication(const std::string&, int& selection)
{
    selection = -1;
    return NotBuilt("他のアプリケーションで開く", IDCANCEL);
}

int ZQFileOperatorServices::ShowContextMenu(void*, const std::string&, int, int, int)
{
    return NotBuilt("コンテキストメニュー", 0);
}

int ZQFileOperatorServices::PutFilesOnClipboard(std::unique_ptr<ZQFileList>, bool)
{
    return NotBuilt("クリップボード", static_cast<int>(ZQFileOperator::kFailed));
}

bool ZQFileOperatorServices::ReadClipboardFiles(std::vector<std::string>&, plat::DWORD&)
{
    return NotBuilt("クリップボード", false);
}

int ZQFileOperatorServices::DragFiles(std::unique_ptr<ZQFileList>, plat::DWORD)
{
    return NotBuilt("ドラッグ", static_cast<int>(ZQFileOperator::kFailed));
}

bool ZQFileOperatorServices::ShowProperties(const std::string&)
{
    return NotBuilt("プロパティ", false);
}

ZQFileOperatorServices& FileOperatorServices()
{
    ZQFileOperatorServices* services = g_installed.load(std::memory_order_acquire);
    return services ? *services : g_defaults;
}

ZQFileOperatorServices* SetFileOperatorServices(ZQFileOperatorServices* services)
{
    return g_installed.exchange(services, std::memory_order_acq_rel);
}
