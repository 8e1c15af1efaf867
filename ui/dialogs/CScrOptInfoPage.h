#pragma once
// The page of one information view in the screen settings: its fixed and
// proportional fonts and its six display options. Initialisation copies
// them from the view; the sheet's OK gives them back to it.

#include "options/ZQFontSetting.h"
#include "ui/framework/ZQPropertySheet.h"

#include <string>

class ZQInfoViewTarget;

class CScrOptInfoPage : public ZQPropertyPage {
public:
    static constexpr int kTemplateId = 206;
    static constexpr int kProportionalText = 1495;
    static constexpr int kProportionalButton = 1497;
    static constexpr int kFixedText = 1498;
    static constexpr int kFixedButton = 1496;
    static constexpr int kDefaultsButton = 1502;

    CScrOptInfoPage();

    /// The view the page stands for; not owned.
    ZQInfoViewTarget* view = nullptr;
    ZQFontSetting fixedFont;
    ZQFontSetting proportionalFont;
    /// The "DrawOpt" bits.
    int options = 0;

    /// face + " %dpt." + "イタリック" when italic.
    static std::string Describe(const ZQFontSetting& font);

    void OnApply() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(ZQDataExchange& dx) override;
    bool OnCommand(int id, int code) override;

private:
    void ShowFonts();
};
