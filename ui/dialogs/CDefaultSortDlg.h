#pragma once
// The automatic sort of every drive and of network paths, one row each:
// the key, the direction, the attribute groups and the extensions gathered
// first. A row (or several selected rows) is edited with CSortOptionDlg and
// stored at once under "DefaultSort", so closing needs no OK. The opener
// sets the current directory, whose drive's row is selected first.
// User-interface thread only.

#include "common/ZQPath.h"
#include "ui/framework/ZQDialog.h"

#include <string>
#include <vector>

class CRevListCtrl;
class ZQSortOption;

class CDefaultSortDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 223;
    static constexpr int kListId = 1558;
    static constexpr int kEditButton = 1556;

    CDefaultSortDlg();

    ZQPath currentDirectory;

    /// The texts of a row's columns after the drive and the type: the key,
    /// the direction, the attribute letters and the extensions.
    static std::vector<std::string> SortColumns(const ZQSortOption& option);

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    bool PreTranslateMessage(QObject* target, QEvent* event) override;

private:
    CRevListCtrl* List() const;
    void Fill();
    /// Edits the selected rows; nothing without a selection.
    void EditSelected();
    /// The path whose setting a row holds: "X:\", or "\\" for the network row.
    std::string PathOfRow(int row) const;
    std::vector<int> SelectedRows() const;
};
