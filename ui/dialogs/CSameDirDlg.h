#pragma once
// Asks what to do with a directory whose name is taken at the destination
// of a copy, move, paste or drop: merge into it, delete it first, rename or
// skip; "全てキャンセル" cancels the whole command.

#include "ui/dialogs/ZQNameClashDialog.h"

#include <string>

class CSameDirDlg : public ZQNameClashDialog {
public:
    static constexpr int kTemplateId = 184;

    CSameDirDlg();

    /// The directory to be written.
    std::string sourcePath;
    /// The directory that exists.
    std::string destinationPath;

protected:
    void DoDataExchange(ZQDataExchange& dx) override;
    std::array<const char*, 4> MoveCaptions() const override;
};
