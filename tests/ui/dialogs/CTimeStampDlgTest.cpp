/*
 * Tests the time-stamp dialog, which holds one group of kFields numeric edits per time kind
 * (creation, last access and last write), each group with a check box that enables it. Values are
 * put into values before DoModal and read from the edits while the dialog shows. They come back
 * through values and enabled after OK. A refused field is reported by a message box through the
 * scripted UI service and keeps the dialog open, so the test must then close it with Cancel.
 */
#include "ui/dialogs/CTimeStampDlg.h"

#include "common/ZQWinConstants.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

namespace {

using D = CTimeStampDlg;

class CTimeStampDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    // Copies the same field values into every group, so each row starts from a date that all the
    // range checks accept.
    static void Fill(D& dialog, const int (&fields)[D::kFields])
    {
        for (int group = 0; group < D::kGroups; ++group)
            std::copy(std::begin(fields), std::end(fields), dialog.values[group]);
    }

    // Kept for the lifetime of each test. The row test below also makes its own inner instance per
    // row and reads the shown boxes from that one.
    ZQScriptedUiService ui;
};

// The creation group is left at the dialog's defaults and last write is set to 1979/12/31
// 23:59:59. Both show as 1980/1/1 0:00:00, while last access 2001/2/3 4:05:06 shows unchanged.
TEST_F(CTimeStampDlgTest, EveryGroupStartsOnAndAYearBefore1980StartsAtItsFirstDay)
{
    D dialog;
    dialog.targetText = "マークしたファイルすべて";
    const int access[] = {2001, 2, 3, 4, 5, 6};
    const int write[] = {1979, 12, 31, 23, 59, 59};
    std::copy(std::begin(access), std::end(access), dialog.values[D::kLastAccess]);
    std::copy(std::begin(write), std::end(write), dialog.values[D::kLastWrite]);
    WhenShown(dialog, [&] {
        EXPECT_EQ(dialog.GetDlgItemText(D::kTargetEdit), "マークしたファイルすべて");
        const char* shown[D::kGroups][D::kFields] = {
            {"1980", "1", "1", "0", "0", "0"}, {"2001", "2", "3", "4", "5", "6"}, {"1980", "1", "1", "0", "0", "0"}};
        for (int group = 0; group < D::kGroups; ++group) {
            EXPECT_TRUE(Control<QCheckBox>(dialog, D::kChecks[group])->isChecked()) << group;
            for (int field = 0; field < D::kFields; ++field)
                EXPECT_EQ(dialog.GetDlgItemText(D::kEdits[group][field]), shown[group][field]) << group << field;
        }
        // Unchecking one group disables only that group's edits. On OK, enabled holds 0 for that
        // group and 1 for the others.
        Toggle(dialog, D::kChecks[D::kLastAccess]);
        for (int field = 0; field < D::kFields; ++field) {
            EXPECT_FALSE(dialog.GetDlgItem(D::kEdits[D::kLastAccess][field])->isEnabled());
            EXPECT_TRUE(dialog.GetDlgItem(D::kEdits[D::kCreation][field])->isEnabled());
        }
        Click(dialog, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.enabled[D::kCreation], 1);
    EXPECT_EQ(dialog.enabled[D::kLastAccess], 0);
    // The year is stored as the 1980 that was shown, not the 1979 passed in.
    EXPECT_EQ(dialog.values[D::kLastWrite][D::kYear], 1980);
}

TEST_F(CTimeStampDlgTest, RefusedFieldsKeepTheDialogOpenWithTheRangeOfTheField)
{
    struct Row {
        const char* label;
        int group;
        int field;
        const char* text;
        /// The group is switched off first.
        bool off;
        /// "" when the value is taken.
        const char* message;
    };
    // The other fields hold 2023/2/10 10:20:30.
    const Row rows[] = {
        {"31 February", D::kLastWrite, D::kDay, "31", false, "1 から 28 までの整数を入力してください。"},
        {"29 February of a common year", D::kCreation, D::kDay, "29", false,
         "1 から 28 までの整数を入力してください。"},
        {"a day the month does not have, switched off", D::kLastWrite, D::kDay, "31", true, ""},
        {"1979", D::kCreation, D::kYear, "1979", false, "1980 から 2107 までの整数を入力してください。"},
        {"2108 switched off", D::kLastAccess, D::kYear, "2108", true, "1980 から 2107 までの整数を入力してください。"},
        {"hour 24", D::kLastWrite, D::kHour, "24", false, "0 から 23 までの整数を入力してください。"},
        {"not a number", D::kLastAccess, D::kMinute, "5分", false, "整数を入力してください。"},
        {"second 59", D::kLastAccess, D::kSecond, "59", false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ZQScriptedUiService boxes;
        D dialog;
        // With 2023/2/10 in every group, February of a common year bounds the day at 28, so a day
        // of 29 or 31 is refused and the message names the range 1 to 28.
        Fill(dialog, {2023, 2, 10, 10, 20, 30});
        bool stayed = false;
        WhenShown(dialog, [&] {
            // Rows marked off uncheck the group first. The day check then lets 31 through, but the
            // year range still refuses 2108.
            if (row.off)
                Toggle(dialog, D::kChecks[row.group]);
            dialog.SetDlgItemText(D::kEdits[row.group][row.field], row.text);
            Click(dialog, IDOK);
            // When OK accepted the value the window is gone, stayed remains false and DoModal
            // returns IDOK.
            if (!dialog.GetWindow()->isVisible())
                return;
            stayed = true;
            // A switched-off field cannot take the focus.
            EXPECT_EQ(dialog.GetDlgItem(D::kEdits[row.group][row.field])->hasFocus(), !row.off);
            // Cancel closes a dialog that refused its value, so DoModal returns IDCANCEL for every
            // row that expects a message.
            Click(dialog, IDCANCEL);
        });
        const int result = dialog.DoModal();
        const std::string message = row.message;
        EXPECT_EQ(stayed, !message.empty());
        EXPECT_EQ(result, message.empty() ? IDOK : IDCANCEL);
        const std::vector<ZQScriptedUiService::ShownBox> shown = boxes.Boxes();
        if (message.empty()) {
            EXPECT_TRUE(shown.empty());
            // An accepted row stores the typed text as an integer, for example 59 in the
            // last-access second.
            EXPECT_EQ(dialog.values[row.group][row.field], std::stoi(row.text));
        } else {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].text, message);
        }
    }
}

TEST(CTimeStampDlgDaysTest, DaysInMonth)
{
    struct Row {
        int year;
        int month;
        int days;
    };
    // The rows trace the leap-year rule. 2024 is divisible by 4 and gives 29. 2100 is divisible by
    // 100 but not by 400 and gives 28. 2000 is divisible by 400 and gives 29.
    const Row rows[] = {{2023, 2, 28}, {2024, 2, 29}, {2000, 2, 29}, {2100, 2, 28}, {2024, 4, 30}, {2024, 12, 31}};
    for (const Row& row : rows)
        EXPECT_EQ(D::DaysInMonth(row.year, row.month), row.days) << row.year << "/" << row.month;
}

}  // namespace
