/*
 * Maps the low six bits of the option VFolder onto six check boxes. OnInitDialog splits the bits
 * into m_checks before calling the base OnInitDialog. DoDataExchange pairs entry n with box
 * kBitControls[n]. OnOK reads the boxes back and stores the value, leaving the higher bits
 * untouched.
 */
#include "ui/dialogs/COptionInternalDlg.h"

#include "common/ZQWinConstants.h"
#include "options/ZQOptions.h"
#include "ui/framework/ZQDataExchange.h"

namespace {

// The check box of each bit, from bit 0 on.
constexpr int kBitControls[6] = {1588, 1598, 1600, 1601, 1602, 1644};

const ZQDialogTemplate kTemplate{
    COptionInternalDlg::kTemplateId,
    "仮想フォルダの使用設定",
    0,
    {
        {1588, ZQControlKind::CheckBox, "LZH書庫直視を使用する(&LZH)", 0, {0, 0, 1, 2}},
        {1598, ZQControlKind::CheckBox, "ファイルトレイを使用する(&FTR)", 0, {1, 0, 1, 2}},
        {1600, ZQControlKind::CheckBox, "ZIP書庫直視を使用する(&ZIP)", 0, {2, 0, 1, 2}},
        {1601, ZQControlKind::CheckBox, "TAR/TGZ/tar.gz/rpm/deb書庫直視を使用する(&TAR・・・)", 0, {3, 0, 1, 2}},
        {1602, ZQControlKind::CheckBox, "CAB書庫直視を使用する(&CAB)", 0, {4, 0, 1, 2}},
        {1644, ZQControlKind::CheckBox, "jar, war, earファイル直視を使用する(&Jar,war,ear)", 0, {5, 0, 1, 2}},
        {IDOK, ZQControlKind::Button, "OK", kStyleDefault, {6, 0}},
        {IDCANCEL, ZQControlKind::Button, "キャンセル", 0, {6, 1}},
    },
};

}  // namespace

COptionInternalDlg::COptionInternalDlg() : ZQDialog(kTemplate) {}

bool COptionInternalDlg::OnInitDialog()
{
    const plat::DWORD bits = ZQOptions::VFolder;
    // Bit n goes to m_checks[n]: for VFolder 0x25, the boxes of bits 0, 2 and 5 start checked.
    for (int bit = 0; bit < 6; ++bit)
        m_checks[bit] = (bits >> bit) & 1;
    return ZQDialog::OnInitDialog();
}

void COptionInternalDlg::DoDataExchange(ZQDataExchange& dx)
{
    for (int bit = 0; bit < 6; ++bit)
        DDX_Check(dx, kBitControls[bit], m_checks[bit]);
}

void COptionInternalDlg::OnOK()
{
    // A failed read of the boxes leaves the dialog open and the option unchanged.
    if (!UpdateData(true))
        return;
    // Bits above the six boxes are kept as they were.
    plat::DWORD bits = ZQOptions::VFolder & ~plat::DWORD{0x3F};
    // A checked box n sets bit n: boxes 0 and 5 checked over an old value 0x140 give 0x140 | 0x21
    // = 0x161.
    for (int bit = 0; bit < 6; ++bit)
        bits |= m_checks[bit] ? plat::DWORD{1} << bit : 0;
    ZQOptions::VFolder = bits;
    EndDialog(IDOK);
}
