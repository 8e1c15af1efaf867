/*
 * Tests the screen settings sheet against fake targets. Two info views and two filer views keep
 * whatever the sheet applies and count how often it does so. Each FileInfoColumns record carries a
 * file list page's columns and widths. Fill wires these in, along with the default colours, one
 * extension colour for "txt" and the directory notations. The tests cover page titles for
 * side-by-side and stacked panes, the width corrections, OK applying every page, Cancel applying
 * nothing, the defaults buttons and the reduced file information sheet.
 */
#include "ui/dialogs/COptionScreenSheet.h"

#include "common/ZQWinConstants.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/ui/ZQModalDriver.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"
#include "ui/dialogs/ZQScreenViewTargets.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFocusEvent>
#include <QLineEdit>

namespace {

// Returns the stored fonts and options and overwrites them on Apply, counting the calls so a test
// can tell OK from Cancel.
class FakeInfoView final : public ZQInfoViewTarget {
public:
    ZQFontSetting GetFixedFont() const override { return fixed; }
    ZQFontSetting GetProportionalFont() const override { return proportional; }
    int GetDrawOptions() const override { return options; }
    void Apply(const ZQFontSetting& f, const ZQFontSetting& p, int o) override
    {
        fixed = f;
        proportional = p;
        options = o;
        ++applied;
    }
    ZQFontSetting fixed;
    ZQFontSetting proportional;
    int options = 0x0A;
    int applied = 0;
};

// Same pattern as FakeInfoView for a file list: font and scroll-bar placement are stored on Apply,
// and applied counts the calls.
class FakeFilerView final : public ZQFilerViewTarget {
public:
    ZQFontSetting GetFont() const override { return font; }
    bool IsScrollBarAtBottom() const override { return bottom; }
    void Apply(const ZQFontSetting& f, bool b) override
    {
        font = f;
        bottom = b;
        ++applied;
    }
    ZQFontSetting font;
    bool bottom = true;
    int applied = 0;
};

class COptionScreenSheetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    COptionScreenSheetTest()
    {
        // Only pane 0 gets fonts. A filer font of height -16 is shown as 16pt, so the sign of the
        // height does not reach the displayed size.
        infoViews[0].fixed.logFont.lfFaceName = "ＭＳ ゴシック";
        infoViews[0].fixed.logFont.lfHeight = 12;
        infoViews[0].fixed.logFont.lfItalic = 1;
        filerViews[0].font.logFont.lfFaceName = "IPAGothic";
        filerViews[0].font.logFont.lfHeight = -16;
        // This single extension colour lets the cancel test remove "txt" and see the table emptied
        // only in the sheet's working copy.
        extColors.SetExtColor("txt", 0xFF);
    }

    /// Fills `sheet` as the frame does.
    void Fill(COptionScreenSheet& sheet)
    {
        std::copy(std::begin(CScrOptCommonPage::kDefaultColors), std::end(CScrOptCommonPage::kDefaultColors),
                  sheet.common.colors);
        sheet.common.extColors = &extColors;
        sheet.common.longNotation = "< Directory >";
        sheet.common.shortNotation = "< Dir > ";
        sheet.common.splitRadio = 1;
        // Each pane's pages point at that pane's own fakes, so checks on index 0 and index 1 never
        // see each other's changes.
        for (int pane = 0; pane < 2; ++pane) {
            sheet.info[pane].view = &infoViews[pane];
            sheet.view[pane].view = &filerViews[pane];
            sheet.view[pane].record = &records[pane];
        }
    }

    ZQScriptedUiService ui;
    FakeInfoView infoViews[2];
    FakeFilerView filerViews[2];
    FileInfoColumns records[2];
    ZQExtColorTable extColors;
};

TEST_F(COptionScreenSheetTest, PageTitlesFollowWhereThePanesSit)
{
    for (bool stacked : {false, true}) {
        SCOPED_TRACE(stacked);
        COptionScreenSheet sheet(stacked);
        Fill(sheet);
        WhenShown(sheet, [&] {
            std::vector<std::string> titles;
            for (int i = 0; i < sheet.GetPageCount(); ++i)
                titles.push_back(sheet.GetPageTitle(i));
            // The common page comes first, then the two info pages and the two file list pages.
            // Each pair is named by pane placement: left and right when side by side, top and
            // bottom when stacked.
            const std::vector<std::string> expected =
                stacked ? std::vector<std::string>{"共通", "情報欄(上)", "情報欄(下)", "ファイルリスト(上)", "ファイルリスト(下)"}
                        : std::vector<std::string>{"共通", "情報欄(左)", "情報欄(右)", "ファイルリスト(左)", "ファイルリスト(右)"};
            EXPECT_EQ(titles, expected);
            EXPECT_EQ(sheet.GetWindowText(), "画面表示設定");
            Click(sheet, IDCANCEL);
        });
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    }
}

TEST_F(COptionScreenSheetTest, WidthCorrections)
{
    struct Row {
        bool align;
        int name, extension, wantName, wantExtension;
    };
    // With alignment on, an extension width of 2 or 10 becomes 4 while 0 and 5 stay, and a name
    // width of 260 is not cut. With alignment off, a name width of 3 is raised to 8 and 300 is cut
    // to 255, while an extension width of 300 is left alone.
    const Row rows[] = {
        {true, 3, 2, 3, 4},     {true, 250, 10, 250, 4}, {true, 260, 0, 260, 0},
        {true, 10, 5, 10, 5},   {false, 3, 2, 8, 2},     {false, 300, 9, 255, 9},
        {false, 20, 300, 20, 300},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.name) + "," + std::to_string(row.extension));
        int name = row.name;
        int extension = row.extension;
        CScrOptViewPage::CorrectWidths(row.align, name, extension);
        EXPECT_EQ(name, row.wantName);
        EXPECT_EQ(extension, row.wantExtension);
    }
}

TEST_F(COptionScreenSheetTest, OkAppliesEveryPageAndTheColourTable)
{
    COptionScreenSheet sheet(false);
    Fill(sheet);
    // The starting widths 3 and 2 lie below what OK accepts, which the refused first OK below
    // relies on.
    records[0].FileInfo = 0x4 | 0x8 | 0x4000;
    records[0].LongNameMax = 3;
    records[0].ExtNameMax = 2;
    WhenShown(sheet, [&] {
        CScrOptCommonPage& common = sheet.common;
        // The trailing space of "< Dir > " is not shown in the edit.
        EXPECT_EQ(common.GetDlgItemText(CScrOptCommonPage::kShortNotationEdit), "< Dir >");
        // The second notations button replaces both notations; the short one is checked after OK.
        Click(common, CScrOptCommonPage::kNotations2Button);
        EXPECT_EQ(common.GetDlgItemText(CScrOptCommonPage::kLongNotationEdit), "< ﾌｧｲﾙ ﾌｫﾙﾀﾞ>");
        // The stacked radio turns splitRadio from 1 into 0, as checked after OK.
        Click(common, CScrOptCommonPage::kStackedRadio);
        // The handler is armed before the click that opens the colour chooser. The chosen blue
        // 0x80 is stored as 0x800000, with blue in the high byte as in a Win32 COLORREF.
        WhenModalShows([](QWidget& window) {
            auto* chooser = qobject_cast<QColorDialog*>(&window);
            ASSERT_NE(chooser, nullptr);
            chooser->setCurrentColor(QColor(0, 0, 0x80));
            chooser->accept();
        });
        Click(common, 1155);
        EXPECT_EQ(common.colors[CScrOptCommonPage::kBack], 0x800000u);

        CScrOptInfoPage& info = sheet.info[0];
        sheet.SetActivePage(1);
        EXPECT_EQ(info.GetDlgItemText(CScrOptInfoPage::kFixedText), "ＭＳ ゴシック 12pt.イタリック");
        // After OK, the options are expected to rise from 0x0A to 0x0B, so this check box adds the
        // lowest bit.
        info.CheckDlgButton(1499, 1);
        CScrOptViewPage& view = sheet.view[0];
        EXPECT_EQ(view.GetDlgItemText(CScrOptViewPage::kFontText), "IPAGothic 16pt.");
        EXPECT_EQ(view.IsDlgButtonChecked(1575), 1);
        // The width edit loses its focus: with the extension aligned, 3 and 2 become 3 and 4.
        sheet.SetActivePage(3);
        QFocusEvent out(QEvent::FocusOut);
        // The focus-out event is sent straight to the name width edit, which runs the page's
        // correction without moving focus.
        QApplication::sendEvent(view.GetDlgItem(CScrOptViewPage::kNameWidthEdit), &out);
        EXPECT_EQ(view.GetDlgItemText(CScrOptViewPage::kExtensionWidthEdit), "4");
        // The widths are still below the range: OK refuses and stays.
        ui.QueueAnswer(IDOK);
        Click(sheet, IDOK);
        EXPECT_TRUE(sheet.GetWindow()->isVisible());
        // A name width of 20 with the corrected extension width of 4 passes, and this OK closes
        // the sheet.
        view.SetDlgItemText(CScrOptViewPage::kNameWidthEdit, "20");
        Click(sheet, IDOK);
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(sheet.common.longNotation, "< ﾌｧｲﾙ ﾌｫﾙﾀﾞ>");
    EXPECT_EQ(sheet.common.shortNotation, "<ﾌｫﾙﾀﾞ>");
    EXPECT_EQ(sheet.common.splitRadio, 0);
    // An applied count of exactly 1 shows that OK applies each page once.
    EXPECT_EQ(infoViews[0].applied, 1);
    EXPECT_EQ(infoViews[0].options, 0x0B);
    EXPECT_EQ(filerViews[0].applied, 1);
    EXPECT_TRUE(filerViews[0].bottom);
    // Only the page's bits stay in the record.
    EXPECT_EQ(records[0].FileInfo, 0x4 | 0x8);
    EXPECT_EQ(records[0].LongNameMax, 20);
    EXPECT_EQ(records[0].ExtNameMax, 4);
}

TEST_F(COptionScreenSheetTest, CancelChangesNothingAndTheColourTableWaitsForOk)
{
    // The sheet is stacked, and pane 1 is the one changed and then cancelled.
    COptionScreenSheet sheet(true);
    Fill(sheet);
    const FileInfoColumns before = records[1];
    WhenShown(sheet, [&] {
        // "txt" removed in the colour dialog, which closes with OK.
        ui.QueueAnswer(IDYES);
        // The queued IDYES answers the question raised inside the colour dialog by its first
        // click.
        WhenModalShows([](QWidget& window) {
            ControlOf<QAbstractButton>(window, 1194)->click();
            ControlOf<QAbstractButton>(window, IDOK)->click();
        });
        Click(sheet.common, CScrOptCommonPage::kExtColorButton);
        // The removal shows only in the sheet's working copy; extColors, the table passed in by
        // Fill, keeps "txt".
        EXPECT_TRUE(sheet.common.GetWorkingColors().IsEmpty());
        EXPECT_FALSE(extColors.IsEmpty());
        // The defaults pressed on both pane-1 pages are then dropped by Cancel, so nothing is
        // applied and the record's bits are unchanged.
        Click(sheet.view[1], CScrOptViewPage::kDefaultsButton);
        Click(sheet.info[1], CScrOptInfoPage::kDefaultsButton);
        Click(sheet, IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_FALSE(extColors.IsEmpty());
    EXPECT_EQ(infoViews[1].applied, 0);
    EXPECT_EQ(filerViews[1].applied, 0);
    EXPECT_EQ(records[1].FileInfo, before.FileInfo);
}

TEST_F(COptionScreenSheetTest, DefaultsButtonsAndTheReducedPage)
{
    COptionScreenSheet sheet(false);
    Fill(sheet);
    // Of these bits, only 0x800 survives the defaults button; the others are replaced by 0x4, 0x8
    // and 0x80, as checked after OK.
    records[1].FileInfo = 0x800 | 0x2 | 0x10 | 0x20 | 0x100;
    WhenShown(sheet, [&] {
        CScrOptViewPage& view = sheet.view[1];
        // The defaults give an 18pt font, widths 24 and 5, the icon on, the short name off and the
        // right radio on.
        Click(view, CScrOptViewPage::kDefaultsButton);
        EXPECT_EQ(view.GetDlgItemText(CScrOptViewPage::kFontText), "ＭＳ ゴシック 18pt.");
        EXPECT_EQ(view.GetDlgItemText(CScrOptViewPage::kNameWidthEdit), "24");
        EXPECT_EQ(view.GetDlgItemText(CScrOptViewPage::kExtensionWidthEdit), "5");
        EXPECT_EQ(view.IsDlgButtonChecked(CScrOptViewPage::kIconCheck), 1);
        EXPECT_EQ(view.IsDlgButtonChecked(CScrOptViewPage::kShortNameCheck), 0);
        EXPECT_EQ(view.IsDlgButtonChecked(CScrOptViewPage::kRightRadio), 1);
        EXPECT_EQ(view.IsDlgButtonChecked(1176), 1);
        EXPECT_FALSE(view.GetDlgItem(CScrOptViewPage::kCreationClockCheck)->isEnabled());
        Click(sheet.common, CScrOptCommonPage::kDefaultColorsButton);
        Click(sheet.info[1], CScrOptInfoPage::kDefaultsButton);
        EXPECT_EQ(sheet.info[1].GetDlgItemText(CScrOptInfoPage::kProportionalText), "ＭＳ Ｐゴシック 12pt.");
        Click(sheet, IDOK);
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(records[1].FileInfo, 0x800 | 0x4 | 0x8 | 0x80);
    EXPECT_EQ(records[1].FileSize, 1);
    EXPECT_FALSE(filerViews[1].bottom);
    // The default font height is stored as a positive 18.
    EXPECT_EQ(filerViews[1].font.logFont.lfHeight, 18);
    // The info page defaults give options 0x1A.
    EXPECT_EQ(infoViews[1].options, 0x08 | 0x10 | 0x02);

    FileInfoColumns chosen;
    // This single-page sheet edits the given record. Its page answers to CScrOptViewPage's ids,
    // with the font, icon, layout and defaults controls hidden and the column checks kept.
    CSelectFileInfoSheet select(&chosen);
    WhenShown(select, [&] {
        EXPECT_EQ(select.GetPageTitle(0), "ファイル情報");
        EXPECT_EQ(select.GetWindowText(), "ファイル情報選択");
        for (int id : {1601, CScrOptViewPage::kFontText, CScrOptViewPage::kFontButton, CScrOptViewPage::kIconCheck,
                       1598, 1609, CScrOptViewPage::kRightRadio, 1575, CScrOptViewPage::kDefaultsButton})
            EXPECT_FALSE(select.page.GetDlgItem(id)->isVisible()) << id;
        EXPECT_TRUE(select.page.GetDlgItem(CScrOptViewPage::kWriteCheck)->isVisible());
        Click(select.page, CScrOptViewPage::kAttributesCheck);
        Click(select, IDOK);
    });
    ASSERT_EQ(select.DoModal(), IDOK);
    // One click on the attributes check flips bit 0x10 relative to a default record. For example,
    // a default with that bit clear expects 0x10, so the check holds whatever FileInfoColumns
    // starts with.
    EXPECT_EQ(chosen.FileInfo & 0x10, 0x10 ^ (FileInfoColumns().FileInfo & 0x10));
}

}  // namespace
