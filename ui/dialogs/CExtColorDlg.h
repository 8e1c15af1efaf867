#pragma once
// The colour per extension that the file views draw names in. The opener
// sets the table and the list's background; the dialog edits a copy, shown
// one line per extension in its colour, and hands it back only on OK.
// User-interface thread only.

#include "filelist/ZQExtColorTable.h"
#include "platform/WinTypes.h"
#include "ui/framework/ZQDialog.h"

#include <string>

class CColStrListBox;

class CExtColorDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 201;
    static constexpr int kListId = 1466;
    static constexpr int kAddButton = 1468;
    static constexpr int kRemoveButton = 1194;
    static constexpr int kColorButton = 1469;

    CExtColorDlg();

    /// The caller's table: read at the start, replaced on OK.
    ZQExtColorTable* colors = nullptr;
    plat::DWORD background = 0xFFFFFF;

    /// The copy being edited.
    const ZQExtColorTable& GetWorkingCopy() const { return m_working; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void OnOK() override;

private:
    CColStrListBox* List() const;
    /// Fills the list from the copy and selects `row` (the first when out of range).
    void Fill(int row);
    void Add();
    void Remove();
    void ChangeColor();
    /// The extension of the selected line; empty when none is selected.
    std::string Selected() const;

    ZQExtColorTable m_working;
};
