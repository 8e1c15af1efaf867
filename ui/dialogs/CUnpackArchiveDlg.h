#pragma once
// "書庫の解凍": where and how to extract archives. The destination starts at
// the opener's directory (the current directory when it gives none); it
// can be typed, chosen ("参照(&R)..."), or set to the other pane's
// directory ("反対窓のディレクトリ(&T)") or back to the starting directory
// ("カレントディレクトリ"). The check box extracts each archive into a
// directory named after it; the radio buttons choose between updating
// only older files (0) and overwriting (1).
//
// The opener fills the public fields, runs DoModal on the user-interface
// thread and reads `destination`, `archiveNameDirectory` and
// `overwriteRule` after IDOK.

#include "common/ZQPath.h"
#include "ui/framework/ZQDialog.h"

#include <string>

class CUnpackArchiveDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 237;
    static constexpr int kDestinationEdit = 1599;
    static constexpr int kArchiveNameCheck = 1598;
    static constexpr int kUpdateRadio = 1625;
    static constexpr int kOverwriteRadio = 1626;
    static constexpr int kBrowseButton = 1093;
    static constexpr int kOppositeButton = 1622;
    static constexpr int kCurrentButton = 1627;

    CUnpackArchiveDlg();

    std::string destination;
    int archiveNameDirectory = 0;
    /// 0 only newer files replace existing ones, 1 overwrite.
    int overwriteRule = -1;
    ZQPath initialDirectory;
    /// The other pane's directory.
    ZQPath oppositeDirectory;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(ZQDataExchange& dx) override;
    bool OnCommand(int id, int code) override;
    /// A destination typed as a host path is taken in the program's form.
    void OnOK() override;

private:
    void OnBrowse();
    /// Only the destination takes `directory`; the other choices stay.
    void SetDestination(const ZQPath& directory);
};
