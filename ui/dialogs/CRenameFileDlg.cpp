/*
 * Runs the rename dialog. Names are shown through ZQShownName and read back by ReadNewName, which
 * prefers a history entry that shows the same and otherwise restores the untouched bytes of the
 * previous newName. OnInitDialog fills the combo box and starts a zero-delay timer whose handler
 * selects the base name. OnOK trims a changed name, refuses an empty one unless allowed, records
 * it in the history when that is on, and closes with IDOK.
 */
#include "ui/dialogs/CRenameFileDlg.h"

#include "common/ZQWinConstants.h"
#include "common/text/ZQCaseFold.h"
#include "ui/dialogs/ZQCloseIme.h"
#include "ui/dialogs/ZQShownName.h"
#include "ui/framework/ZQDataExchange.h"

#include <QComboBox>
#include <QLineEdit>
#include <QString>

namespace {

constexpr int kCurrentEdit = 1453;
constexpr int kNewNameCombo = 1511;
constexpr int kUpperButton = 1280;
constexpr int kLowerButton = 1281;
constexpr int kSelectTimer = 1;
constexpr int kMaxNameChars = 255;

const ZQDialogTemplate kTemplate{
    CRenameFileDlg::kTemplateId,
    "ファイル名変更",
    0,
    {
        {kCurrentEdit, ZQControlKind::Edit, "", kStyleReadOnly, {0, 0, 1, 4}},
        {IDC_STATIC, ZQControlKind::Static, "▼", 0, {1, 0, 1, 4}},
        {kNewNameCombo, ZQControlKind::ComboBox, "", 0, {2, 0, 1, 4}},
        {kUpperButton, ZQControlKind::Button, "大文字(&E)", 0, {3, 0}},
        {kLowerButton, ZQControlKind::Button, "小文字(&D)", 0, {3, 1}},
        {IDOK, ZQControlKind::Button, "変更", kStyleDefault, {3, 2}},
        {IDCANCEL, ZQControlKind::Button, "キャンセル", 0, {3, 3}},
    },
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

CRenameFileDlg::CRenameFileDlg() : ZQDialog(kTemplate) {}

void CRenameFileDlg::EnableHistory()
{
    historyUsed = 1;
    history.Resize(kHistorySize);
    history.Load(kHistorySection);
}

std::string CRenameFileDlg::TrimBlanks(const std::string& text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

int CRenameFileDlg::BaseNameLength(const std::string& name)
{
    const QString text = QString::fromStdString(name);
    // The search starts at index 1, so a leading dot as in ".profile" does not end a base name.
    // The position is counted in the decoded text's units, the same ones the line edit's selection
    // uses.
    const qsizetype dot = text.indexOf(QLatin1Char('.'), 1);
    return dot > 0 ? static_cast<int>(dot) : 0;
}

bool CRenameFileDlg::OnInitDialog()
{
    SetWindowText(caption);
    // m_proposed keeps the proposed name so OnOK can tell when the user left it as it was.
    if (newName.empty())
        newName = currentName;
    m_proposed = newName;
    if (historyUsed) {
        auto* combo = static_cast<QComboBox*>(GetDlgItem(kNewNameCombo));
        for (int i = 0; i < history.GetSize(); ++i) {
            // Empty history slots are skipped.
            if (!history.GetAt(i).empty())
                combo->addItem(QString::fromStdString(ZQShownName::Show(history.GetAt(i))));
        }
    }
    ShowNames();
    ZQDialog::OnInitDialog();
    LimitText(kNewNameCombo, lengthLimit);
    SetDlgItemText(kNewNameCombo, m_newShown);
    // The combo box takes the focus with its whole text selected; the timer
    // then narrows the selection to the base name once the window is up.
    GotoDlgCtrl(kNewNameCombo);
    SetTimer(kSelectTimer, 0);
    return false;
}

void CRenameFileDlg::DoDataExchange(ZQDataExchange& dx)
{
    DDX_Text(dx, kCurrentEdit, m_currentShown);
    DDX_Text(dx, kNewNameCombo, m_newShown);
    // A name longer than 255 shown characters fails the read, so ReadNewName and OnOK stop without
    // changing newName.
    DDV_MaxChars(dx, m_newShown, kMaxNameChars);
}

void CRenameFileDlg::ShowNames()
{
    m_currentShown = ZQShownName::Show(currentName);
    m_newShown = ZQShownName::Show(newName);
}

bool CRenameFileDlg::ReadNewName()
{
    if (!UpdateData(true))
        return false;
    // A name taken from the history is that entry, whatever it holds;
    // anything else keeps the bytes of the proposed name it did not change.
    for (int i = 0; historyUsed && i < history.GetSize(); ++i) {
        // Matching is on the shown text, so of two entries that show alike, the first one wins.
        if (!history.GetAt(i).empty() && ZQShownName::Show(history.GetAt(i)) == m_newShown) {
            newName = history.GetAt(i);
            return true;
        }
    }
    // Any other text keeps the bytes of newName that it leaves unchanged.
    newName = ZQShownName::Restore(newName, m_newShown);
    return true;
}

void CRenameFileDlg::OnOK()
{
    if (!ReadNewName())
        return;
    // Blanks at either end belong to a name here: the current or proposed
    // name left as it was is kept whole, and only a name the user changed
    // is trimmed.
    const bool leftAsItWas = newName == currentName || newName == m_proposed;
    // With current "a.txt", typing " b.txt " gives "b.txt", while a current name "a.txt " left
    // untouched keeps its blank.
    const std::string trimmed = leftAsItWas ? newName : TrimBlanks(newName);
    // An empty result puts the current name back into the boxes and keeps the dialog open.
    if (trimmed.empty() && !emptyAllowed) {
        newName = currentName;
        ShowNames();
        UpdateData(false);
        return;
    }
    newName = trimmed;
    if (historyUsed && !trimmed.empty()) {
        // Removing the name first keeps a reused name from being stored twice.
        history.Remove(trimmed);
        history.Add(trimmed);
        history.Save(kHistorySection);
    }
    EndDialog(IDOK);
}

bool CRenameFileDlg::OnCommand(int id, int code)
{
    if (code == BN_CLICKED && (id == kUpperButton || id == kLowerButton)) {
        ChangeCase(id == kUpperButton);
        return true;
    }
    return ZQDialog::OnCommand(id, code);
}

void CRenameFileDlg::OnTimer(int id)
{
    if (id != kSelectTimer)
        return;
    KillTimer(kSelectTimer);
    // For "report.final.txt", the first six characters, "report", are selected. With no dot after
    // the first character, the whole text stays selected.
    const int length = BaseNameLength(newName);
    auto* combo = static_cast<QComboBox*>(GetDlgItem(kNewNameCombo));
    if (length > 0 && combo && combo->lineEdit())
        combo->lineEdit()->setSelection(0, length);
}

void CRenameFileDlg::OnDestroy()
{
    // The timer is also killed here in case the dialog closes before it fires.
    KillTimer(kSelectTimer);
    CloseIme();
}

void CRenameFileDlg::ChangeCase(bool upper)
{
    if (!ReadNewName())
        return;
    // The whole stored name changes case, extension included, and is then shown again.
    newName = upper ? ZQCaseFold::ToUpper(newName) : ZQCaseFold::ToLower(newName);
    ShowNames();
    UpdateData(false);
    GotoDlgCtrl(kNewNameCombo);
}
