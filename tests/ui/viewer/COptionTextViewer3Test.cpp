/*
 * Drives the text viewer options dialog through its controls and checks what reaches the global
 * ZQOptions. WhenShown queues the steps, which run while DoModal waits, and the options are read
 * after DoModal returns. Message boxes go to the scripted UI service, which records them. Only OK
 * stores the dialog's values, and only once both widths pass their range checks; Cancel leaves
 * every option as it was. SetUp and TearDown set the same known values, because the options are
 * shared by every test.
 */
#include "ui/viewer/COptionTextViewer3.h"

#include "options/ZQOptions.h"
#include "common/ZQWinConstants.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"
#include "tests/ui/viewer/ZQViewerDriver.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QFontDialog>
#include <QLineEdit>

#include <string>

namespace {

// Control ids of the dialog's items, used to find, read and click them.
constexpr int kFontText = 1139;
constexpr int kFontButton = 1138;
constexpr int kDefaultFontButton = 1140;
constexpr int kTextColorButton = 1246;
constexpr int kBackColorButton = 1155;
constexpr int kDefaultColorsButton = 1161;
constexpr int kLineWidthEdit = 1636;
constexpr int kTabWidthEdit = 1637;

void SetViewerOptions()
{
    ZQOptions::FontName.Set("IPAGothic");
    ZQOptions::FontSize = 14;
    ZQOptions::FontWeight = 400;
    ZQOptions::FontItalic = 1;
    ZQOptions::ForeColor = 0x111111;
    ZQOptions::BackColor = 0x222222;
    ZQOptions::CtrlColor = 0x333333;
    ZQOptions::ColPerLine = 100;
    ZQOptions::TabSize = 8;
}

class COptionTextViewer3Test : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }
    void SetUp() override { SetViewerOptions(); }
    void TearDown() override { SetViewerOptions(); }

    // Finds the edit by control id and stops the test if no QLineEdit has that id.
    void Type(int id, const char* text)
    {
        auto* edit = Control<QLineEdit>(m_dialog, id);
        ASSERT_NE(edit, nullptr);
        edit->setText(QString::fromUtf8(text));
    }

    ZQScriptedUiService m_ui;
    COptionTextViewer3 m_dialog;
};

TEST_F(COptionTextViewer3Test, ShowsTheOptionsAndRefusesWidthsOutOfRange)
{
    struct Row {
        const char* line;
        const char* tab;
        const char* message;  // null: accepted
        int focus;
    };
    // The first row has both widths out of range, yet only the line-width message appears and that
    // field takes focus, so the line width is checked first. Line widths 0, -1 and 1025 and tab
    // widths 0 and 33 are refused. The last row, 1024 and 32, is accepted as the upper ends.
    const Row rows[] = {
        {"1025", "33", "１行の長さは、1～1024にしてください", kLineWidthEdit},
        {"0", "4", "１行の長さは、1～1024にしてください", kLineWidthEdit},
        {"-1", "4", "１行の長さは、1～1024にしてください", kLineWidthEdit},
        {"80", "0", "タブ幅は、1～32にしてください", kTabWidthEdit},
        {"80", "33", "タブ幅は、1～32にしてください", kTabWidthEdit},
        {"1024", "32", nullptr, 0},
    };
    WhenShown(m_dialog, [&] {
        EXPECT_EQ(m_dialog.GetDlgItemText(kFontText), "IPAGothic 14pt.イタリック");
        EXPECT_EQ(m_dialog.GetDlgItemText(kLineWidthEdit), "100");
        EXPECT_EQ(m_dialog.GetDlgItemText(kTabWidthEdit), "8");
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.line) + " / " + row.tab);
            const std::size_t boxes = m_ui.Boxes().size();
            Type(kLineWidthEdit, row.line);
            Type(kTabWidthEdit, row.tab);
            Click(m_dialog, IDOK);
            // The accepted row ends the loop, since OK then closes the dialog.
            if (!row.message)
                break;
            ASSERT_EQ(m_ui.Boxes().size(), boxes + 1);
            EXPECT_EQ(m_ui.Boxes().back().text, row.message);
            EXPECT_EQ(m_ui.Boxes().back().caption, "内蔵テキストビューワ");
            EXPECT_EQ(m_ui.Boxes().back().type, MB_ICONERROR);
            // A refused OK keeps the dialog open, so the next row types into the same controls.
            EXPECT_TRUE(m_dialog.GetWindow()->isVisible());
            EXPECT_TRUE(m_dialog.GetDlgItem(row.focus)->hasFocus());
        }
    });
    EXPECT_EQ(m_dialog.DoModal(), IDOK);
    EXPECT_EQ(ZQOptions::ColPerLine, 1024);
    EXPECT_EQ(ZQOptions::TabSize, 32);
    EXPECT_EQ(ZQOptions::FontName.Get(), "IPAGothic");
    EXPECT_EQ(ZQOptions::ForeColor, 0x111111u);
}

TEST_F(COptionTextViewer3Test, CancelLeavesTheOptionsAsTheyWere)
{
    WhenShown(m_dialog, [&] {
        // The handler is registered before the click that opens the colour dialog, so it is
        // waiting when that dialog shows.
        WhenModal<QColorDialog>([](QColorDialog* dialog) {
            dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
            dialog->accept();
        });
        Click(m_dialog, kTextColorButton);
        // The colour is kept with red in the low byte: red 0x12, green 0x34 and blue 0x56 read
        // back as 0x563412.
        EXPECT_EQ(m_dialog.textColor, 0x563412u);
        WhenModal<QColorDialog>([](QColorDialog* dialog) { dialog->reject(); });
        Click(m_dialog, kBackColorButton);
        // A rejected colour dialog keeps the value loaded from the options, 0x222222.
        EXPECT_EQ(m_dialog.backColor, 0x222222u);
        Click(m_dialog, kDefaultFontButton);
        EXPECT_EQ(m_dialog.GetDlgItemText(kFontText), "ＭＳ ゴシック 18pt.");
        Type(kLineWidthEdit, "60");
        Click(m_dialog, IDCANCEL);
    });
    EXPECT_EQ(m_dialog.DoModal(), IDCANCEL);
    // Cancel throws away the picked colour, the default font and the typed width.
    EXPECT_EQ(ZQOptions::ForeColor, 0x111111u);
    EXPECT_EQ(ZQOptions::FontName.Get(), "IPAGothic");
    EXPECT_EQ(ZQOptions::ColPerLine, 100);
}

TEST_F(COptionTextViewer3Test, AChosenFontAndTheDefaultsAreStoredOnOk)
{
    WhenShown(m_dialog, [&] {
        WhenModal<QFontDialog>([](QFontDialog* dialog) {
            QFont font(QStringLiteral("IPAGothic"));
            font.setPointSize(12);
            dialog->setCurrentFont(font);
            dialog->accept();
        });
        Click(m_dialog, kFontButton);
        EXPECT_EQ(m_dialog.GetDlgItemText(kFontText), "IPAGothic 12pt.");
        Click(m_dialog, kDefaultColorsButton);
        Click(m_dialog, IDOK);
    });
    EXPECT_EQ(m_dialog.DoModal(), IDOK);
    EXPECT_EQ(ZQOptions::FontName.Get(), "IPAGothic");
    EXPECT_EQ(ZQOptions::FontSize, 12);
    // The chosen font is not italic, so FontItalic drops from 1 to 0.
    EXPECT_EQ(ZQOptions::FontItalic, 0);
    // The defaults button stores 0xFFFFFF, 0x800000 and 0xFFFF, the same values ResetViewerOptions
    // uses in the viewer tests.
    EXPECT_EQ(ZQOptions::ForeColor, 0xFFFFFFu);
    EXPECT_EQ(ZQOptions::BackColor, 0x800000u);
    EXPECT_EQ(ZQOptions::CtrlColor, 0xFFFFu);
}

}  // namespace
