#pragma once
// Edits the appearance of the built-in text viewer: its font, its three
// colours, the characters per display line and the tab width. It works on
// the "TextViewer" option values in memory and stores them on OK; saving
// them is the opener's business. Opened by the viewer's settings menu and
// by the configuration program.
//
// User-interface thread only.

#include "platform/WinTypes.h"
#include "ui/framework/ZQDialog.h"

#include <string>

class COptionTextViewer3 : public ZQDialog {
public:
    static constexpr int kTemplateId = 194;

    static constexpr const char* kDefaultFace = "ＭＳ ゴシック";
    static constexpr int kDefaultSize = 18;
    static constexpr int kDefaultWeight = 200;
    static constexpr plat::DWORD kDefaultText = 0xFFFFFF;
    static constexpr plat::DWORD kDefaultBack = 0x800000;
    static constexpr plat::DWORD kDefaultCtrl = 0xFFFF;

    COptionTextViewer3();

    /// The font as the dialog shows it: face, " %dpt." with the size, and
    /// "イタリック" when italic.
    std::string fontDescription;
    int lineWidth = 80;
    int tabWidth = 4;
    std::string faceName;
    int size = kDefaultSize;
    int weight = kDefaultWeight;
    bool italic = false;
    plat::DWORD textColor = kDefaultText;
    plat::DWORD backColor = kDefaultBack;
    plat::DWORD ctrlColor = kDefaultCtrl;

    /// The description of the font fields.
    std::string DescribeFont() const;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(ZQDataExchange& dx) override;
    bool OnCommand(int id, int code) override;
    void OnOK() override;

private:
    void ChooseFont();
    void ShowFont();
    void RefuseValue(const char* message, int control);
};
