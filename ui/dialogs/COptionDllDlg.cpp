/*
 * Edits the archiver library option: a three-way load mode and one use box per library, whose bits
 * make up a single mask. OnInitDialog splits ZQOptions::ArchiverDllLibs into per-box flags through
 * kLibraries, and OnOK joins them back and writes both option values. The use boxes are enabled
 * only while the per-library mode is picked. Each configuration button, found through
 * kConfigButtons, opens its library's own dialog with a mode of its own. A button stays disabled
 * unless a usable wrapper is loaded for its library.
 */
#include "ui/dialogs/COptionDllDlg.h"

#include "archiverwrap/ZQArchiver.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "options/ZQOptions.h"
#include "ui/framework/ZQDataExchange.h"

#include <QDialog>

namespace {

// Ties one library's option bit to its use box; the position in kLibraries is also the index into
// m_use.
struct Library {
    plat::DWORD bit;
    int useBox;
};

// In the order of the seven use boxes.
constexpr Library kLibraries[7] = {
    {ZQOptions::kDllUnlha32, 1320}, {ZQOptions::kDllUnzip32, 1362}, {ZQOptions::kDllIsh32, 1365},
    {ZQOptions::kDllUnarj32j, 1386}, {ZQOptions::kDllTar32, 1387}, {ZQOptions::kDllCab32, 1458},
    {ZQOptions::kDllUnrar32, 1547},
};

// A configuration button, the library it belongs to and the mode passed to that library's dialog;
// the two ISH buttons pass 2 and 1.
struct ConfigButton {
    int id;
    plat::DWORD library;
    int mode;
};

constexpr ConfigButton kConfigButtons[] = {
    {1363, ZQOptions::kDllUnlha32, 1}, {1364, ZQOptions::kDllUnzip32, 1}, {1366, ZQOptions::kDllIsh32, 2},
    {1367, ZQOptions::kDllIsh32, 1},   {1388, ZQOptions::kDllUnarj32j, 1}, {1389, ZQOptions::kDllTar32, 1},
    {1459, ZQOptions::kDllCab32, 1},   {1548, ZQOptions::kDllUnrar32, 1},
};

const ZQDialogTemplate kTemplate{
    COptionDllDlg::kTemplateId,
    "使用するDLLとその設定",
    0,
    {
        {COptionDllDlg::kModeNone, ZQControlKind::RadioButton, "アーカイバDLLを読み込まない", kStyleGroup, {0, 0}},
        {COptionDllDlg::kModeAuto, ZQControlKind::RadioButton, "アーカイバDLL自動認識", 0, {1, 0}},
        {COptionDllDlg::kModeEach, ZQControlKind::RadioButton, "アーカイバDLL読み込み指定", 0, {2, 0}},
        {1320, ZQControlKind::CheckBox, "UNLHA32.DLLを使用する(&A)", 0, {3, 0}},
        {1362, ZQControlKind::CheckBox, "UNZIP32.DLLを使用する(&Z)", 0, {4, 0}},
        {1365, ZQControlKind::CheckBox, "ISH32.DLLを使用する(&S)", 0, {5, 0}},
        {1386, ZQControlKind::CheckBox, "UNARJ32J.DLLを使用する(&J)", 0, {6, 0}},
        {1387, ZQControlKind::CheckBox, "TAR32.DLLを使用する(&T)", 0, {7, 0}},
        {1458, ZQControlKind::CheckBox, "CAB32.DLLを使用する(&C)", 0, {8, 0}},
        {1547, ZQControlKind::CheckBox, "UNRAR32.DLLを使用する(&R)", 0, {9, 0}},
        // Each library's settings on its use box's row; ISH has two.
        {IDC_STATIC, ZQControlKind::Static, "・DLLの設定", 0, {0, 1, 1, 2}},
        {1363, ZQControlKind::Button, "UNLHA32.DLL(&H)...", 0, {3, 1}},
        {1364, ZQControlKind::Button, "UNZIP32.DLL(&F)...", 0, {4, 1}},
        {1366, ZQControlKind::Button, "ISH作成(&G)...", 0, {5, 1}},
        {1367, ZQControlKind::Button, "ISH復元(&R)...", 0, {5, 2}},
        {1388, ZQControlKind::Button, "UNARJ32J.DLL(&J)...", 0, {6, 1}},
        {1389, ZQControlKind::Button, "TAR32.DLL(&P)...", 0, {7, 1}},
        {1459, ZQControlKind::Button, "CAB32.DLL(&B)...", 0, {8, 1}},
        {1548, ZQControlKind::Button, "UNRAR32.DLL...", 0, {9, 1}},
        {IDC_STATIC, ZQControlKind::Static, "※DLLの設定は次回起動時から有効です", 0, {10, 0, 1, 3}},
        {IDOK, ZQControlKind::Button, "OK", kStyleDefault, {11, 0}},
        {IDCANCEL, ZQControlKind::Button, "キャンセル", 0, {11, 1}},
    },
};

}  // namespace

COptionDllDlg::COptionDllDlg() : ZQDialog(kTemplate) {}

ZQArchiver* COptionDllDlg::UsableWrapper(plat::DWORD library) const
{
    ZQArchiver* wrapper = wrappers ? wrappers->Find(library) : nullptr;
    // A wrapper that is found but not usable counts as absent, which keeps its button disabled.
    return wrapper && wrapper->IsUsable() ? wrapper : nullptr;
}

bool COptionDllDlg::OnInitDialog()
{
    m_mode = ZQOptions::ArchiverDllMode;
    const plat::DWORD libraries = ZQOptions::ArchiverDllLibs;
    for (int i = 0; i < 7; ++i)
        m_use[i] = (libraries & kLibraries[i].bit) ? 1 : 0;
    const bool result = ZQDialog::OnInitDialog();
    // Enabling follows the base initialisation and uses the mode just loaded from the options.
    EnableUseBoxes(m_mode == ZQOptions::kDllModeEach);
    for (const ConfigButton& button : kConfigButtons)
        EnableDlgItem(button.id, UsableWrapper(button.library) != nullptr);
    return result;
}

void COptionDllDlg::DoDataExchange(ZQDataExchange& dx)
{
    // The radio group starts at kModeNone, so m_mode is the position of the checked button in the
    // template's order.
    DDX_Radio(dx, kModeNone, m_mode);
    for (int i = 0; i < 7; ++i)
        DDX_Check(dx, kLibraries[i].useBox, m_use[i]);
}

void COptionDllDlg::EnableUseBoxes(bool enable)
{
    for (const Library& library : kLibraries)
        EnableDlgItem(library.useBox, enable);
}

bool COptionDllDlg::OnCommand(int id, int code)
{
    // A mode click only changes which use boxes are enabled; the mode itself is read on OK.
    if (code == BN_CLICKED && (id == kModeNone || id == kModeAuto || id == kModeEach)) {
        EnableUseBoxes(id == kModeEach);
        return true;
    }
    for (const ConfigButton& button : kConfigButtons) {
        if (code != BN_CLICKED || id != button.id)
            continue;
        if (ZQArchiver* wrapper = UsableWrapper(button.library)) {
            char buffer[516] = {};
            wrapper->ConfigDialog(GetWindow(), buffer, button.mode);
            // Our libraries show no window of their own, so the click would
            // otherwise pass without a sign.
            ZQUi().MessageBox(wrapper->GetDllName() + "には設定できる項目がありません", "DLLの設定",
                              MB_OK | MB_ICONINFORMATION);
        }
        // A known button is handled even without a usable wrapper, so it never reaches the base
        // handler.
        return true;
    }
    return ZQDialog::OnCommand(id, code);
}

void COptionDllDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    plat::DWORD libraries = 0;
    for (int i = 0; i < 7; ++i)
        libraries |= m_use[i] ? kLibraries[i].bit : 0;
    // A negative index, with no radio button checked, is stored as kDllModeNone.
    ZQOptions::ArchiverDllMode = m_mode < 0 ? ZQOptions::kDllModeNone : m_mode;
    ZQOptions::ArchiverDllLibs = libraries;
    EndDialog(IDOK);
}
