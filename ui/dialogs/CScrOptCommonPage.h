#pragma once
// The common page of the screen settings: the eight list colours, the
// colours per extension, the directory notations and the split direction.
// The opener fills the fields and reads them after the sheet's OK; the
// table of extension colours is edited on a copy that goes back into the
// opener's table only when the sheet is confirmed.

#include "filelist/ZQExtColorTable.h"
#include "platform/WinTypes.h"
#include "ui/framework/ZQPropertySheet.h"

#include <string>

class CScrOptCommonPage : public ZQPropertyPage {
public:
    static constexpr int kTemplateId = 126;
    static constexpr int kExtColorButton = 1465;
    static constexpr int kDefaultColorsButton = 1161;
    static constexpr int kLongNotationEdit = 1357;
    static constexpr int kShortNotationEdit = 1358;
    static constexpr int kNotations1Button = 1359;
    static constexpr int kNotations2Button = 1360;
    static constexpr int kStackedRadio = 1629;

    /// The colour buttons, in the order of the fields.
    enum Color : int { kNormal, kInfo, kBack, kDirectory, kHidden, kReadOnly, kSystem, kVirtual, kColorCount };
    static constexpr int kColorButtons[kColorCount] = {1156, 1496, 1155, 1157, 1158, 1159, 1160, 1537};
    static constexpr plat::DWORD kDefaultColors[kColorCount] = {0xFFFF,   0xFFFFFF, 0x800000, 0xFFFF00,
                                                                0xFF0000, 0x00FF00, 0xFF00FF, 0};

    CScrOptCommonPage();

    std::string longNotation;
    std::string shortNotation;
    /// 0 one pane above the other, 1 side by side; -1 until set.
    int splitRadio = -1;
    plat::DWORD colors[kColorCount] = {};
    /// The opener's table; replaced on the sheet's OK.
    ZQExtColorTable* extColors = nullptr;

    const ZQExtColorTable& GetWorkingColors() const { return m_extWorking; }

    void OnApply() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(ZQDataExchange& dx) override;
    bool OnCommand(int id, int code) override;

private:
    void ChooseColor(int which);

    ZQExtColorTable m_extWorking;
};
