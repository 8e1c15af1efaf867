// ZQPaneCommands: running programs, the tools and the view's settings commands.

#include "ui/commands/ZQPaneCommands.h"

#include "ui/views/CFilerView.h"

#include "common/ZQFileUtil.h"
#include "common/ZQSizeText.h"
#include "common/ZQTreeProxy.h"
#include "common/ZQTypedPath.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "common/text/ZQCaseFold.h"
#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFileOperatorServices.h"
#include "filelist/ZQFolderFactory.h"
#include "platform/LastError.h"
#include "platform/ProcessApi.h"
#include "platform/Profile.h"
#include "platform/VolumeApi.h"
#include "common/commands/ZQCommandIds.h"
#include "options/ZQRegistryExt.h"
#include "platform/FileApi.h"
#include "ui/commands/ZQViewServices.h"
#include "ui/dialogs/CExecAppDlg.h"
#include "ui/dialogs/COptionExtDlg.h"
#include "ui/dialogs/CDefaultSortDlg.h"
#include "ui/dialogs/CRenameFileDlg.h"
#include "workers/EnvVars.h"
#include "workers/ZQLaunchProcess.h"
#include "ui/dialogs/CReportDlg.h"

#include <string>

namespace {

// The registered applications are read from this profile section.
constexpr char kExecuteSection[] = "Execute";

// The longest label a volume takes; 0 for one that takes none. Only FAT
// and NTFS volumes carry a label: the other file systems filed with NTFS
// here (ext4 and the other journaling ones, tmpfs, shares) do not.
int LabelLimit(const std::string& root, const plat::VolumeInformation& volume)
{
    const std::string family = plat::FileSystemFamily(root);
    // A FAT-family volume takes up to 11 characters.
    if (family == "FAT")
        return 11;
    // The name check is case-insensitive. "NTFS" gives 32, while "ext4", filed with NTFS, fails
    // the prefix check and gives 0.
    if (family == "NTFS" && ZQCaseFold::ToLower(volume.fileSystemName).starts_with("ntfs"))
        return 32;
    return 0;
}

}  // namespace

void ZQPaneCommands::RegisterRunCommands()
{
    // The application dialog opens only when there is a checked list.
    Register(kCmdRunRegisteredApp, [this](int) {
        if (m_view.CheckedList())
            ChooseRegisteredApp();
    });
    // The ten ids give application numbers 0 to 9.
    Register(kCmdRegisteredApp0, kCmdRegisteredApp9, [this](int id) {
        if (const ZQFileOperator* list = m_view.CheckedList())
            RunRegisteredApp(id - kCmdRegisteredApp0, *list);
    });
    // The execution history needs no list and does not capture this.
    Register(kCmdExecHistory, [](int) { ViewServices().ShowExecHistory(); });
    Register(kCmdRunByFileName, [this](int) {
        if (ZQFileOperator* list = m_view.CheckedList())
            list->ExecuteTargets();
    });
    Register(kCmdDosPrompt, [this](int) {
        if (const ZQFileOperator* list = m_view.CheckedList())
            OpenCommandPrompt(*list);
    });
}

void ZQPaneCommands::OpenCommandPrompt(const ZQFileOperator& list)
{
    EnvVars environment;
    PrepareEnvironment(environment);
    const std::string terminal = TerminalProgram(environment);
    // The terminal starts in the folder itself, with the environment every
    // launched program gets; the program's own current directory is no
    // part of it.
    plat::PROCESS_INFORMATION info;
    // The terminal is started with an argument list of its name alone.
    if (!LaunchArgv({terminal}, list.GetRealPath().GetText(), &info)) {
        Say("端末エミュレータ(" + terminal + ")を起動できません");
        return;
    }
    // The process handle is closed at once, and the terminal is not waited for.
    if (info.hProcess)
        plat::CloseHandle(info.hProcess);
}

void ZQPaneCommands::ChooseRegisteredApp()
{
    CExecAppDlg dialog;
    dialog.history = ViewServices().GetHistoryExec();
    if (dialog.DoModal() != IDOK)
        return;
    // The program, options and directory come from the dialog. They run over the marked items of
    // this pane.
    FileOperatorServices().RunCommandOverMarked(dialog.resultProgram, dialog.resultOptions, dialog.resultDirectory,
                                                m_pane);
}

void ZQPaneCommands::RunRegisteredApp(int number, const ZQFileOperator& list)
{
    const std::string suffix = std::to_string(number);
    // Number n reads keys "App" n, "Dir" n and "Opt" n; number 3 reads App3, Dir3 and Opt3.
    const std::string program = plat::GetProfileString(kExecuteSection, "App" + suffix);
    if (program.empty()) {
        Say("登録アプリ" + suffix + "番は登録されていません");
        return;
    }
    std::string directory = ZQTypedPath::FromStored(plat::GetProfileString(kExecuteSection, "Dir" + suffix));
    // An unset directory falls back to the listing's real path.
    if (directory.empty())
        directory = list.GetRealPath().GetText();
    const std::string options = plat::GetProfileString(kExecuteSection, "Opt" + suffix);
    FileOperatorServices().RunCommandOverMarked(program, options, directory, m_pane);
}

void ZQPaneCommands::RegisterToolCommands()
{
    Register(kCmdFileSearch, [this](int) { ViewServices().LaunchFileSearch(m_pane); });
    Register(kCmdConnectNetworkDrive, [this](int) {
        Say("ネットワークドライブの割り当てはここではできません。共有をデスクトップでマウントすると、ドライブが割り当てられます");
    });
    Register(kCmdDisconnectNetworkDrive,
             [this](int) { Say("ネットワークドライブの切断はここではできません。共有のマウントはデスクトップで解除してください"); });
    Register(kCmdDriveSortSettings, [this](int) {
        CDefaultSortDlg dialog;
        if (const ZQFileOperator* list = m_view.GetList())
            dialog.currentDirectory = list->GetPath();
        dialog.DoModal();
        // The dialog saved the default sorts itself; both panes take them now.
        for (int pane = 0; pane < 2; ++pane)
            m_factory.UpdateCurrentTab(pane);
    });
    // These five tool ids go to OnToolCommand, which needs a checked list.
    for (int tool : {kCmdTreeProgramToggle, kCmdTreeProgramActivate, kCmdDirectorySize, kCmdVolumeLabel,
                     kCmdExtensionSettings})
        Register(tool, [this](int id) { OnToolCommand(id); });
}

void ZQPaneCommands::OnToolCommand(int id)
{
    const ZQFileOperator* list = m_view.CheckedList();
    if (!list)
        return;
    switch (id) {
    case kCmdTreeProgramToggle:
    case kCmdTreeProgramActivate:
        TreeProgram(id == kCmdTreeProgramToggle, *list);
        break;
    case kCmdDirectorySize:
        ShowDirectorySize(*list);
        break;
    case kCmdVolumeLabel:
        ChangeVolumeLabel(*list);
        break;
    default:
        // The remaining id, kCmdExtensionSettings, opens the extension settings.
        ExtensionSettings(*list);
        break;
    }
}

void ZQPaneCommands::TreeProgram(bool toggle, const ZQFileOperator& list)
{
    const ZQTreeProxy tree;
    // When the tree program is running, toggle closes it and activate brings it forward. When it
    // is not running, either id starts it.
    if (tree.IsRunning()) {
        if (toggle)
            tree.Close();
        else
            tree.Activate();
        return;
    }
    if (!tree.Start(true)) {
        ZQUi().MessageBox("vexrootの起動に失敗しました", "起動失敗", MB_OK | MB_ICONERROR);
        return;
    }
    tree.Activate();
    // After a start the program is activated and sent the listing's real path.
    tree.SendDirectory(list.GetRealPath());
}

void ZQPaneCommands::ShowDirectorySize(const ZQFileOperator& list)
{
    ZQDirectorySize sum;
    std::string last;
    // The loop visits the marked targets, or only the cursor item when nothing is marked.
    for (int i = list.FirstTarget(); i < list.GetCount(); i = list.NextTarget(i)) {
        const std::string& name = list.ItemAt(i)->GetNameText();
        // The ".." entry is never counted.
        if (ZQPath(name).IsSameDirText(".."))
            continue;
        last = ZQPath::Join(list.GetRealPath(), name);
        const ZQDirectorySize size = ComputeDirectorySize(last);
        // A zero cluster size marks a failed computation. The first failure shows the path and
        // stops without a report.
        if (size.clusterSize == 0) {
            ZQUi().MessageBox("サイズの計算中にエラーが発生しました", last, MB_OK | MB_ICONERROR);
            return;
        }
        // The cluster size is taken from the latest item, while the byte counts add up over all
        // items.
        sum.clusterSize = size.clusterSize;
        sum.totalBytes += size.totalBytes;
        sum.allocatedBytes += size.allocatedBytes;
    }
    // When nothing was counted, for example only ".." was targeted, no report is shown.
    if (last.empty())
        return;
    CReportDlg report;
    report.title = "サブディレクトリの容量";
    // Only the last counted path is named, even when several were summed.
    report.AppendText("ディレクトリ：\r\n" + last + "\r\nの下にあるファイルの合計\r\n\r\n");
    report.AppendText("単純な合計         " + FormatSizeGrouped(sum.totalBytes) + " Bytes\r\n");
    report.AppendText("ディスク上の容量   " + FormatSizeGrouped(sum.allocatedBytes) + " Bytes\r\n\r\n");
    report.AppendText("１クラスタのサイズ " + FormatSizeGrouped(sum.clusterSize) + " Bytes\r\n");
    report.AppendText("(このドライブ上の小さなファイルが最低限使用する容量)\r\n");
    plat::VolumeInformation volume;
    if (plat::GetVolumeInformation(list.GetRealPath().GetRoot(), &volume) && volume.fileSystemName == "FAT32")
        report.AppendText("\r\n※FAT32では、クラスタサイズを4,096バイトに固定して計算しています\r\n");
    report.DoModal();
}

void ZQPaneCommands::ChangeVolumeLabel(const ZQFileOperator& list)
{
    const std::string root = list.GetPath().GetRoot();
    plat::VolumeInformation volume;
    // The limit is 0 when the volume information cannot be read or the file system takes no label.
    const int limit = plat::GetVolumeInformation(root, &volume) ? LabelLimit(root, volume) : 0;
    if (limit == 0) {
        Say("このドライブのボリュームラベルは変更できません");
        return;
    }
    CRenameFileDlg dialog;
    dialog.caption = "ボリュームラベルの変更";
    dialog.currentName = volume.label;
    dialog.newName = volume.label;
    dialog.lengthLimit = limit;
    // An empty label is accepted.
    dialog.emptyAllowed = 1;
    if (dialog.DoModal() != IDOK)
        return;
    if (!plat::SetVolumeLabel(root, dialog.newName)) {
        // The error is read in the statement after the failed call.
        const plat::DWORD error = plat::GetLastError();
        ZQUi().MessageBox(plat::FormatMessage(error) + "\nエラーコード：" + std::to_string(error),
                          "ボリュームラベルの変更", MB_OK | MB_ICONERROR);
        return;
    }
    // The tab is updated only after the label was set.
    m_factory.UpdateCurrentTab(m_pane);
}

void ZQPaneCommands::ExtensionSettings(const ZQFileOperator& list)
{
    // A cursor outside the listed range gives no item and an empty extension.
    const ZQFileItem* item = list.IsListedIndex(list.GetCursor()) ? list.ItemAt(list.GetCursor()) : nullptr;
    const std::string extension = item ? item->GetName().GetExtension() : std::string();
    ZQExtensionPrograms record;
    // When no record loads, the user is asked to register the extension, and Cancel stops the
    // command. Otherwise the settings dialog opens on the extension's registry name.
    if (!FileOperatorServices().LoadExtension(extension, record) &&
        FileOperatorServices().ConfirmRegister(extension, record) == IDCANCEL)
        return;
    COptionExtDlg dialog;
    dialog.initialExtension = ZQRegistryExt::NameOf(extension);
    dialog.DoModal();
}
