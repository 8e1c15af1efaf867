#include "vexset/CZQConfig.h"

#include "common/KeyBind.h"
#include "common/ZQConfigProxy.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "options/ZQOptions.h"
#include "platform/LastError.h"
#include "platform/ShellFolders.h"
#include "vexset/CEditorViewerDlg.h"
#include "vexset/COptionKeyBindDlg.h"
#include "vexset/COptionOthersDlg.h"
#include "vexset/COptionTextViewerDlg.h"
#include "workers/ZQLaunchHelpers.h"

namespace {

/// Loads the options, runs `dialog` and saves the options.
template <class Dialog>
void RunWithOptions()
{
    LoadOptions();
    Dialog dialog;
    dialog.DoModal();
    SaveOptions();
}

KeyBind UnassignedTable()
{
    KeyBind keys;
    keys.Init();
    return keys;
}

/// The table with the bindings of the key file the options name; none when
/// no file is named. A file that cannot be read leaves every key
/// unassigned.
std::optional<KeyBind> LoadKeyTable()
{
    LoadOptions();
    const std::string path = ZQOptions::KeyFileName.Get().GetText();
    if (path.empty())
        return std::nullopt;
    KeyBind keys = UnassignedTable();
    keys.Load(path);
    return keys;
}

}  // namespace

void CZQConfig::ShowDefaultTextEditorDlg()
{
    RunWithOptions<CEditorViewerDlg>();
}

void CZQConfig::ShowDefaultTextViewerDlg()
{
    RunWithOptions<COptionTextViewerDlg>();
}

void CZQConfig::ShowKeyBindDlg()
{
    RunWithOptions<COptionKeyBindDlg>();
}

void CZQConfig::ShowMouseOptionDlg() {}

void CZQConfig::ShowOtherOptionsDlg()
{
    RunWithOptions<COptionOthersDlg>();
}

void CZQConfig::ShowKeyBindList()
{
    const KeyBind keys = LoadKeyTable().value_or(UnassignedTable());
    const std::string folder = plat::GetTempPath();
    const std::string list = keys.WriteKeyList(folder);
    if (list.empty()) {
        const plat::DWORD error = plat::GetLastError();
        ZQUi().MessageBox("キー一覧を書き込めませんでした。\n" + folder + "\n" + plat::FormatMessage(error),
                          ZQConfigProxy::kWindowTitle, MB_ICONWARNING);
        return;
    }
    // The system's text would speak of a missing file, though the list is
    // there: what is missing is a program for it.
    if (OpenWithAssociatedProgram(list, folder) != 0)
        ZQUi().MessageBox("キー一覧を開けるプログラムがありません。\n" + list, ZQConfigProxy::kWindowTitle, MB_ICONWARNING);
}

std::optional<std::string> CZQConfig::GetFunctionStringOf(int shift, int virtualKey)
{
    const std::optional<KeyBind> keys = LoadKeyTable();
    const KeyBindEntry* entry = keys ? keys->FindByShiftCode(shift, virtualKey) : nullptr;
    if (!entry)
        return std::nullopt;
    return KeyBind::GetCommandText(entry->command);
}

std::optional<CZQConfig::KeyCode> CZQConfig::GetKeyCodeOf(const std::string& text)
{
    const std::optional<KeyBind> keys = LoadKeyTable();
    const plat::WORD command = KeyBind::GetCommandId(text);
    const KeyBindEntry* entry = keys && command ? keys->FindLastBoundTo(command) : nullptr;
    if (!entry)
        return std::nullopt;
    return KeyCode{KeyBind::ShiftCode(entry->flags), entry->key};
}
