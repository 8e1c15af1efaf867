/*
 * Lists the programs stored for one extension and reports which one the user picks. OnInitDialog
 * loads the extension's record and fills the list with the viewer, the editor and the numbered
 * further programs. The count of further programs is kept so that key presses can be checked
 * against it. A digit key, a double click or OK ends the dialog with the chosen row in `result`;
 * Cancel sets it to -1.
 */
#include "ui/dialogs/COpenOtherAppDlg.h"

#include "common/ZQWinConstants.h"
#include "options/ZQRegistryExt.h"

#include <QKeyEvent>
#include <QListWidget>

#include <cstdio>

namespace {

const ZQDialogTemplate kTemplate{
    COpenOtherAppDlg::kTemplateId,
    "関連付けされたアプリケーション",
    0,
    {
        {COpenOtherAppDlg::kList, ZQControlKind::ListBox, "", 0, {0, 0, 1, 2}},
        {IDOK, ZQControlKind::Button, "OK", kStyleDefault, {1, 0}},
        {IDCANCEL, ZQControlKind::Button, "キャンセル", 0, {1, 1}},
    },
};

std::string ViewerText(const ZQRegistryExt& record)
{
    switch (record.selectViewer) {
    case ZQRegistryExt::kStandard:
        return "標準テキストビューワ";
    case ZQRegistryExt::kAssociation:
        // The desktop's opener is not waited for (see the extension
        // settings): nothing to end with Shift.
        return "システムの関連付け";
    case ZQRegistryExt::kOwnProgram:
        // An own program set to end with Shift carries that note after its command.
        return record.killByShift ? record.viewer + " [Shift]で終了" : record.viewer;
    default:
        // An unknown method shows nothing after the key label.
        return {};
    }
}

std::string EditorText(const ZQRegistryExt& record)
{
    switch (record.selectEditor) {
    case ZQRegistryExt::kStandard:
        return "標準テキストエディタ";
    case ZQRegistryExt::kAssociation:
        return "システムの関連付け";
    case ZQRegistryExt::kOwnProgram:
        return record.editor;
    default:
        return {};
    }
}

// Keys 1-9, on the main block or the keypad: 1-9; anything else 0.
int DigitOf(const QKeyEvent& key)
{
    // Key_1 to Key_9 are consecutive codes, so subtracting Key_0 gives the digit: Key_3 ⇒ 3.
    return key.key() >= Qt::Key_1 && key.key() <= Qt::Key_9 ? key.key() - Qt::Key_0 : 0;
}

}  // namespace

COpenOtherAppDlg::COpenOtherAppDlg() : ZQDialog(kTemplate) {}

bool COpenOtherAppDlg::OnInitDialog()
{
    ZQRegistryExt record;
    record.Load(extension);
    auto* list = static_cast<QListWidget*>(GetDlgItem(kList));
    list->addItem(QString::fromStdString("  [Enter]         " + ViewerText(record)));
    list->addItem(QString::fromStdString("  [Shift]+[Enter] " + EditorText(record)));
    m_otherCount = static_cast<int>(record.otherApps.size());
    for (int n = 0; n < m_otherCount; ++n) {
        char number[16];
        // Numbers start at 1 to match the digit keys; an empty program still gets a blank after
        // its number.
        std::snprintf(number, sizeof number, "%1d.", n + 1);
        const std::string& program = record.otherApps[static_cast<std::size_t>(n)];
        list->addItem(QString::fromStdString(number + (program.empty() ? std::string(" ") : program)));
    }
    list->setCurrentRow(0);
    return ZQDialog::OnInitDialog();
}

bool COpenOtherAppDlg::PreTranslateMessage(QObject* target, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int digit = DigitOf(*static_cast<QKeyEvent*>(event));
        // Digits beyond the number of further programs fall through to the normal key handling.
        if (digit >= 1 && digit <= m_otherCount) {
            // Digit 1 maps to row 2, the first further program, so `result` equals the list row: 3
            // ⇒ 4.
            result = 2 + digit - 1;
            EndDialog(IDOK);
            return true;
        }
    }
    return ZQDialog::PreTranslateMessage(target, event);
}

bool COpenOtherAppDlg::OnCommand(int id, int code)
{
    if (id == kList && code == LBN_DBLCLK) {
        OnOK();
        return true;
    }
    return ZQDialog::OnCommand(id, code);
}

void COpenOtherAppDlg::OnOK()
{
    const int row = static_cast<QListWidget*>(GetDlgItem(kList))->currentRow();
    // No current row counts as the viewer, 0.
    result = row < 0 ? 0 : row;
    EndDialog(IDOK);
}

void COpenOtherAppDlg::OnCancel()
{
    result = -1;
    EndDialog(IDCANCEL);
}
