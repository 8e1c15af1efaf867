/*
 * Runs the drive chooser. ExistingDrives reads the logical-drive mask, DriveEntries turns each
 * drive into a line, and OnInitDialog lists the lines, keeping the drive of each line in m_drives.
 * A double click, OK or a drive key all end in Choose, which sets result to that drive and closes
 * with IDOK.
 */
#include "ui/dialogs/CChangeDriveDlg.h"

#include "common/ZQDriveInfo.h"
#include "common/ZQWinConstants.h"
#include "platform/VolumeApi.h"

#include <QKeyEvent>
#include <QListWidget>

namespace {

const ZQDialogTemplate kTemplate{
    CChangeDriveDlg::kTemplateId,
    "ドライブ変更",
    0,
    {
        {CChangeDriveDlg::kList, ZQControlKind::ListBox, "", 0, {0, 0, 1, 2}},
        {IDOK, ZQControlKind::Button, "OK", kStyleDefault, {1, 0}},
        {IDCANCEL, ZQControlKind::Button, "キャンセル", 0, {1, 1}},
    },
};

std::vector<int> ExistingDrives()
{
    std::vector<int> drives;
    const plat::DWORD mask = plat::GetLogicalDrives();
    // Bit n of the mask is drive n, with A as bit 0: a mask of 0b101 gives drives 0 and 2, that is
    // A and C.
    for (int drive = 0; drive < 26; ++drive) {
        if (mask & (plat::DWORD{1} << drive))
            drives.push_back(drive);
    }
    return drives;
}

/// The drive a key chooses: 1 to 9 (the keypad too) A to I, a letter its
/// drive; -1 for any other key or with Ctrl or Alt held.
int DriveOfKey(const QKeyEvent& key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return -1;
    const int code = key.key();
    // Key 1 gives drive 0 (A) and key 9 gives drive 8 (I).
    if (code >= Qt::Key_1 && code <= Qt::Key_9)
        return code - Qt::Key_1;
    if (code >= Qt::Key_A && code <= Qt::Key_Z)
        return code - Qt::Key_A;
    return -1;
}

}  // namespace

CChangeDriveDlg::CChangeDriveDlg() : ZQDialog(kTemplate) {}

std::vector<std::string> CChangeDriveDlg::DriveEntries()
{
    std::vector<std::string> entries;
    for (int drive : ExistingDrives()) {
        const ZQPath root(drive);
        const char letter = static_cast<char>('A' + drive);
        entries.push_back(std::string("[-") + letter + "-]  " + DriveDescription(root.GetText()));
    }
    return entries;
}

bool CChangeDriveDlg::OnInitDialog()
{
    m_drives = ExistingDrives();
    auto* list = static_cast<QListWidget*>(GetDlgItem(kList));
    const std::vector<std::string> entries = DriveEntries();
    // Stays at the first line when result's drive is not listed.
    int selected = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        list->addItem(QString::fromStdString(entries[i]));
        if (m_drives[i] == result.GetDriveIndex())
            selected = static_cast<int>(i);
    }
    // Row -1 leaves nothing selected when no drive exists.
    list->setCurrentRow(entries.empty() ? -1 : selected);
    ZQDialog::OnInitDialog();
    GotoDlgCtrl(kList);
    return false;
}

void CChangeDriveDlg::OnOK()
{
    const int row = static_cast<QListWidget*>(GetDlgItem(kList))->currentRow();
    // Without a selected line, OK does nothing and the dialog stays open.
    if (row < 0 || row >= static_cast<int>(m_drives.size()))
        return;
    Choose(m_drives[row]);
}

bool CChangeDriveDlg::OnCommand(int id, int code)
{
    if (id == kList && code == LBN_DBLCLK) {
        OnOK();
        return true;
    }
    return ZQDialog::OnCommand(id, code);
}

bool CChangeDriveDlg::PreTranslateMessage(QObject*, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int drive = DriveOfKey(*static_cast<QKeyEvent*>(event));
    // Other keys, and any key pressed with Ctrl or Alt, are not consumed here.
    if (drive < 0)
        return false;
    Choose(drive);
    return true;
}

void CChangeDriveDlg::Choose(int drive)
{
    // result becomes the root of that drive; for example, 2 gives "C:\".
    result.SetDrive(drive);
    EndDialog(IDOK);
}
