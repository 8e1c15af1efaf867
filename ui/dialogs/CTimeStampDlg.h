#pragma once
// "タイムスタンプ変更": the new creation, last-access and last-write times,
// each a group of year, month, day, hour, minute and second with a check
// box that switches the group on. All groups start switched on; a group
// whose year is below 1980 starts at 1980/1/1 0:00:00. OK checks every
// field, in switched-off groups too (year 1980-2107, month 1-12, day 1-31,
// hour 0-23, minute and second 0-59), and in a switched-on group also that
// the day exists in its month (31 February is refused with the day range
// of that month); a refused field keeps the dialog open.
//
// The opener fills the public fields (on any thread), runs DoModal on the
// user-interface thread and reads `enabled` and `values` after IDOK.

#include "ui/framework/ZQDialog.h"

#include <string>

class CTimeStampDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 138;
    enum Group { kCreation = 0, kLastAccess = 1, kLastWrite = 2, kGroups = 3 };
    enum Field { kYear = 0, kMonth = 1, kDay = 2, kHour = 3, kMinute = 4, kSecond = 5, kFields = 6 };
    static constexpr int kChecks[kGroups] = {1506, 1507, 1508};
    static constexpr int kEdits[kGroups][kFields] = {
        {1056, 1057, 1058, 1059, 1060, 1061},
        {1062, 1063, 1064, 1065, 1066, 1067},
        {1068, 1069, 1070, 1071, 1072, 1073},
    };
    static constexpr int kTargetEdit = 1075;

    CTimeStampDlg();

    /// The item's name, or "マークしたファイルすべて".
    std::string targetText;
    int values[kGroups][kFields] = {};
    int enabled[kGroups] = {0, 0, 0};

    /// The days of `month` in `year` (Gregorian); 31 for a month outside 1-12.
    static int DaysInMonth(int year, int month);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(ZQDataExchange& dx) override;
    bool OnCommand(int id, int code) override;

private:
    /// Enables each group's edits by its check box.
    void EnableGroups();
};
