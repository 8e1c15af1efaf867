#pragma once
// The page of one file view in the screen settings, and of the
// file-information choice for the clipboard copy: which columns a line
// shows (names, attributes, time stamps, icons), the size column, the name
// and extension widths, and, for a view, its font and scroll bar. The
// opener attaches the display record (and the view, when there is one);
// the sheet's OK writes the record and gives the view its font and scroll
// bar. In reduced mode the font, icon, fixed-length, scroll-bar and
// defaults controls are hidden.

#include "options/FileInfoColumns.h"
#include "options/ZQFontSetting.h"
#include "ui/framework/ZQPropertySheet.h"

#include <string>

class ZQFilerViewTarget;

class CScrOptViewPage : public ZQPropertyPage {
public:
    static constexpr int kTemplateId = 205;
    static constexpr int kFontText = 1139;
    static constexpr int kFontButton = 1138;
    static constexpr int kIconCheck = 1512;
    static constexpr int kShortNameCheck = 1166;
    static constexpr int kAttributesCheck = 1178;
    static constexpr int kLongNameCheck = 1251;
    static constexpr int kNameWidthEdit = 1252;
    static constexpr int kAlignExtensionCheck = 1401;
    static constexpr int kExtensionWidthEdit = 1402;
    static constexpr int kFixedLengthCheck = 1598;
    static constexpr int kCreationCheck = 1170;
    static constexpr int kAccessCheck = 1171;
    static constexpr int kWriteCheck = 1172;
    static constexpr int kCreationClockCheck = 1345;
    static constexpr int kAccessClockCheck = 1347;
    static constexpr int kWriteClockCheck = 1346;
    static constexpr int kBytesRadio = 1173;
    static constexpr int kRightRadio = 1574;
    static constexpr int kDefaultsButton = 1502;

    CScrOptViewPage();

    /// The record edited; must be set before the page opens.
    FileInfoColumns* record = nullptr;
    /// The view the page stands for; null when it edits a record alone.
    ZQFilerViewTarget* view = nullptr;
    ZQFontSetting font;
    /// 0 right, 1 bottom.
    int scrollRadio = 0;
    bool reduced = false;

    /// face + " %dpt." + "斜" when italic.
    static std::string Describe(const ZQFontSetting& font);
    /// The width correction of the name and extension widths: with the
    /// extension aligned their sum stays within 7..254 and the extension
    /// width is not negative; else the name width stays within 8..255.
    static void CorrectWidths(bool alignExtension, int& nameWidth, int& extensionWidth);

    void OnApply() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(ZQDataExchange& dx) override;
    bool OnCommand(int id, int code) override;

private:
    void EnableDependents();
    /// Reads both widths and the alignment box, corrects the widths and shows them.
    void CorrectShownWidths();
    void SetDefaults();

    int m_flags[12] = {};
    int m_sizeMode = 0;
    int m_nameWidth = 0;
    int m_extensionWidth = 0;
};
