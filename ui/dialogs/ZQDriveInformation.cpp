/*
 * Queries the drive holding a path, formats its report and shows it modally in a fixed-pitch
 * report dialog.
 */
#include "ui/dialogs/ZQDriveInformation.h"

#include "common/ZQDriveReport.h"
#include "ui/dialogs/CReportDlg.h"

void ShowDriveInformation(const std::string& path)
{
    CReportDlg dialog;
    dialog.title = ZQDriveReport::kTitle;
    dialog.text = ZQDriveReport::Query(path).Format();
    dialog.fixedPitch = true;
    dialog.DoModal();
}
