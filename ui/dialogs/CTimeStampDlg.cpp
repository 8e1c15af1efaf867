/*
 * Builds its control layout in code and exchanges three groups of six integer fields, each group
 * behind a check box. MakeTemplate lays the groups out in rows. OnInitDialog fills unset times and
 * switches every group on. DoDataExchange moves the fields and validates them with kRanges and
 * DaysInMonth. OnCommand and EnableGroups keep each group's edits enabled to match its check box.
 */
#include "ui/dialogs/CTimeStampDlg.h"

#include "common/ZQWinConstants.h"
#include "ui/framework/ZQDataExchange.h"

namespace {

using D = CTimeStampDlg;

// The rows follow the Field order: year, month, day, hour, minute, second.
constexpr int kRanges[D::kFields][2] = {{1980, 2107}, {1, 12}, {1, 31}, {0, 23}, {0, 59}, {0, 59}};
constexpr const char* kCheckCaptions[D::kGroups] = {"作成日時変更(&C)", "最終アクセス日時変更(&A)",
                                                     "最終修正日時変更(&W)"};
/// What stands after each field: 2024 / 3 / 5  9 : 07 : 03.
constexpr const char* kSeparators[D::kFields] = {"/", "/", "", ":", ":", ""};

ZQDialogTemplate MakeTemplate()
{
    ZQDialogTemplate result{D::kTemplateId, "タイムスタンプ変更", 0, {}};
    auto& controls = result.controls;
    controls.push_back({D::kTargetEdit, ZQControlKind::Edit, "", kStyleReadOnly, {0, 0, 1, 12}});
    for (int group = 0; group < D::kGroups; ++group) {
        // Each group takes two rows, its check box and then its fields: rows 1-2, 3-4 and 5-6,
        // leaving row 7 for the buttons.
        const int row = 1 + group * 2;
        controls.push_back({D::kChecks[group], ZQControlKind::CheckBox, kCheckCaptions[group], 0, {row, 0, 1, 12}});
        for (int field = 0; field < D::kFields; ++field) {
            // Field f sits in column 2f and its separator in 2f+1, so the second is at column 10
            // with an empty separator at 11.
            controls.push_back({D::kEdits[group][field], ZQControlKind::Edit, "", 0, {row + 1, field * 2}});
            controls.push_back({IDC_STATIC, ZQControlKind::Static, kSeparators[field], 0, {row + 1, field * 2 + 1}});
        }
    }
    controls.push_back({IDOK, ZQControlKind::Button, "設定(&S)", kStyleDefault, {7, 8, 1, 2}});
    controls.push_back({IDCANCEL, ZQControlKind::Button, "キャンセル", 0, {7, 10, 1, 2}});
    return result;
}

bool IsLeapYear(int year)
{
    // Gregorian rule: 2024 and 2000 are leap years, and 2100 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

CTimeStampDlg::CTimeStampDlg() : ZQDialog(MakeTemplate()) {}

int CTimeStampDlg::DaysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // An out-of-range month already fails its own range check; giving 31 keeps the day check from
    // refusing the day for the same reason.
    if (month < 1 || month > 12)
        return 31;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool CTimeStampDlg::OnInitDialog()
{
    for (int group = 0; group < kGroups; ++group) {
        // Only the year is tested, so a group with a year of 1980 or later keeps every field as
        // given.
        if (values[group][kYear] < 1980) {
            const int start[kFields] = {1980, 1, 1, 0, 0, 0};
            std::copy(std::begin(start), std::end(start), values[group]);
        }
        // Every group is switched on here, whatever the opener put in enabled.
        enabled[group] = 1;
    }
    ZQDialog::OnInitDialog();
    // EnableGroups reads the check boxes themselves, not the enabled array.
    EnableGroups();
    return true;
}

void CTimeStampDlg::DoDataExchange(ZQDataExchange& dx)
{
    DDX_Text(dx, kTargetEdit, targetText);
    for (int group = 0; group < kGroups; ++group) {
        // The check box is exchanged before the fields, so the day check below sees the state the
        // user left it in.
        DDX_Check(dx, kChecks[group], enabled[group]);
        int(&value)[kFields] = values[group];
        for (int field = 0; field < kFields; ++field) {
            DDX_Text(dx, kEdits[group][field], value[field]);
            // The day check uses this group's year and month, which the loop has already exchanged
            // because they come before the day.
            DDV_MinMaxInt(dx, value[field], kRanges[field][0], kRanges[field][1]);
            // A day that its month does not have would become a day of the
            // next month; the day field refuses it with its month's range.
            if (field == kDay && enabled[group])
                DDV_MinMaxInt(dx, value[kDay], 1, DaysInMonth(value[kYear], value[kMonth]));
        }
    }
}

bool CTimeStampDlg::OnCommand(int id, int code)
{
    // A click on any of the three check boxes updates the edits' enabled state at once and is not
    // passed on.
    if (code == BN_CLICKED && (id == kChecks[kCreation] || id == kChecks[kLastAccess] || id == kChecks[kLastWrite])) {
        EnableGroups();
        return true;
    }
    return ZQDialog::OnCommand(id, code);
}

void CTimeStampDlg::EnableGroups()
{
    for (int group = 0; group < kGroups; ++group) {
        const bool on = IsDlgButtonChecked(kChecks[group]) != 0;
        for (int field = 0; field < kFields; ++field)
            EnableDlgItem(kEdits[group][field], on);
    }
}
