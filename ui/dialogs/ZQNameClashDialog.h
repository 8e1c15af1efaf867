#pragma once
// What the same-file and same-directory dialogs share: four choices in two
// columns of radios (0 and 1 on the left, 2 and 3 on the right), Left and
// Right switching columns, the apply-to-all check box that Shift held at OK
// also sets, and a dialog that does not show at all once apply to all is
// set, so the choice made earlier stands for every later clash.
//
// The opener fills the public fields (on any thread), runs DoModal on the
// user-interface thread and reads `choice` and `applyToAll` after IDOK.

#include "ui/framework/ZQDialog.h"

#include <array>

class ZQNameClashDialog : public ZQDialog {
public:
    /// Answer: 0 to 3 as the radios stand, -1 before the dialog ran.
    int choice = -1;
    /// Non-zero: every later clash of the command takes the same choice.
    int applyToAll = 0;
    /// Non-zero: the radios speak of moving.
    int moveWording = 0;

protected:
    /// `radios` are the four choice radios in choice order; `applyToAllId`
    /// is the check box.
    ZQNameClashDialog(const ZQDialogTemplate& dialogTemplate, const std::array<int, 4>& radios, int applyToAllId);

    /// Ends at once with IDOK when apply to all is set; otherwise the first
    /// choice offered, the controls written, PrepareTexts, the move
    /// captions, the choices not offered greyed, and the question beep.
    bool OnInitDialog() override;
    void DoDataExchange(ZQDataExchange& dx) override;
    bool PreTranslateMessage(QObject* target, QEvent* event) override;
    /// Reads the controls and ends with IDOK; Shift held sets apply to all.
    void OnOK() override;

    /// Fills the texts the dialog builds itself, before they are written.
    virtual void PrepareTexts() {}
    /// The four radio captions that speak of moving, in choice order.
    virtual std::array<const char*, 4> MoveCaptions() const = 0;
    /// Whether `choice` can work for this clash; one that cannot is greyed
    /// and never chosen.
    virtual bool IsChoiceOffered(int /*choice*/) const { return true; }

private:
    bool IsChoiceRadio(const QObject* target) const;
    /// Left (-2) and Right (+2) between the columns; the other column's
    /// radio of the same row, unless it is not offered.
    void SwitchColumn(int step);

    std::array<int, 4> m_radios;
    int m_applyToAllId;
};

/// Where a choice goes with Left (-2) or Right (+2): a step that leaves
/// 0 to 3 goes the other way instead. (3, +2) ⇒ 1; (0, -2) ⇒ 2; (1, +2) ⇒ 3.
int SwitchedChoice(int choice, int step);
