#pragma once
// The properties of one file or directory, as the context menu's
// "プロパティ" shows them: name, kind, folder, size, the three times and
// the attributes. It only shows; nothing is changed. The opener sets
// `path`, runs DoModal on the user-interface thread; it answers IDCANCEL
// at once (without showing) for a path that does not exist.

#include "common/ZQPath.h"
#include "ui/framework/ZQDialog.h"

class CShellPropertiesDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 9020;

    CShellPropertiesDlg();

    ZQPath path;

protected:
    bool OnInitDialog() override;
};
