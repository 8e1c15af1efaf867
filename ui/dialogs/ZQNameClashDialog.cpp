/*
 * Runs the shared clash dialog. OnInitDialog either ends at once when apply to all is already set,
 * or picks the first offered choice and greys the others. Left and Right on a radio reach
 * SwitchColumn through PreTranslateMessage, and SwitchedChoice gives the new choice. OK reads the
 * controls back through DoDataExchange, and Shift held at that moment sets apply to all.
 */
#include "ui/dialogs/ZQNameClashDialog.h"

#include "common/ZQInputState.h"
#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "ui/framework/ZQDataExchange.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

// Starting from 0 to 3, a step of plus or minus 2 always lands in 0 to 3; (2, -2) gives 0
// directly, and only a step past either end is reflected back.
int SwitchedChoice(int choice, int step)
{
    const int moved = choice + step;
    return moved > 3 || moved < 0 ? choice - step : moved;
}

ZQNameClashDialog::ZQNameClashDialog(const ZQDialogTemplate& dialogTemplate, const std::array<int, 4>& radios,
                                     int applyToAllId)
    : ZQDialog(dialogTemplate), m_radios(radios), m_applyToAllId(applyToAllId)
{
}

bool ZQNameClashDialog::OnInitDialog()
{
    if (applyToAll) {
        EndDialog(IDOK);
        return false;
    }
    choice = 0;
    // Skips choices not offered, but stops at 3 even when 3 is not offered either, so choice never
    // goes past the last radio.
    while (choice < 3 && !IsChoiceOffered(choice))
        ++choice;
    PrepareTexts();
    // The base initialisation is where the controls get written, so choice and the prepared texts
    // must be set before it; the captions and enabling come after it.
    const bool focus = ZQDialog::OnInitDialog();
    const std::array<const char*, 4> captions = MoveCaptions();
    for (std::size_t i = 0; i < m_radios.size(); ++i) {
        if (moveWording)
            SetDlgItemText(m_radios[i], captions[i]);
        EnableDlgItem(m_radios[i], IsChoiceOffered(static_cast<int>(i)));
    }
    ZQUi().Beep(MB_ICONQUESTION);
    return focus;
}

void ZQNameClashDialog::DoDataExchange(ZQDataExchange& dx)
{
    DDX_Radio(dx, m_radios[0], choice);
    DDX_Check(dx, m_applyToAllId, applyToAll);
}

bool ZQNameClashDialog::PreTranslateMessage(QObject* target, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !IsChoiceRadio(target))
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Left && key != Qt::Key_Right)
        return false;
    // The columns are two choices apart, so Right adds 2 and Left subtracts 2; the key is consumed
    // even when SwitchColumn refuses the move.
    SwitchColumn(key == Qt::Key_Right ? 2 : -2);
    return true;
}

void ZQNameClashDialog::OnOK()
{
    if (!UpdateData(true))
        return;
    // Shift read here, at the click, as the system reports it now.
    if (IsShiftDown())
        applyToAll = 1;
    EndDialog(IDOK);
}

bool ZQNameClashDialog::IsChoiceRadio(const QObject* target) const
{
    return std::any_of(m_radios.begin(), m_radios.end(), [&](int id) { return GetDlgItem(id) == target; });
}

void ZQNameClashDialog::SwitchColumn(int step)
{
    // Reads the radios first, so a check the user just clicked is the starting point; a target
    // that is not offered leaves the check where it is.
    if (!UpdateData(true) || !IsChoiceOffered(SwitchedChoice(choice, step)))
        return;
    choice = SwitchedChoice(choice, step);
    UpdateData(false);
    // The focus follows the check, so that Space does not put it back.
    if (choice >= 0 && choice < static_cast<int>(m_radios.size()))
        GotoDlgCtrl(m_radios[static_cast<std::size_t>(choice)]);
}
