#pragma once
// "ファイル属性の変更": the new read-only, hidden, system and archive
// attributes of the targets, and whether directories change inside too.
// Beside each new-state box a disabled box shows the (first) item's
// current state. With several items the new-state boxes are three-state
// and start undetermined (the attribute is kept); for one item
// (UseCurrentAttributes) they are two-state and start at its attributes.
//
// The opener fills the public fields (on any thread), runs DoModal on the
// user-interface thread and reads `newState` and `recurse` after IDOK.

#include "ui/framework/ZQDialog.h"

#include <string>

class CAttributesDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 137;
    /// The four attributes in box order.
    enum Attribute { kReadOnly = 0, kHidden = 1, kSystem = 2, kArchive = 3, kCount = 4 };
    /// The ids of the new-state and current-state boxes, in that order.
    static constexpr int kNewBoxes[kCount] = {1046, 1047, 1048, 1049};
    static constexpr int kCurrentBoxes[kCount] = {1051, 1052, 1053, 1054};
    static constexpr int kTargetEdit = 1050;
    static constexpr int kRecurseBox = 1094;

    CAttributesDlg();

    /// The item's name, or "マークされた項目".
    std::string targetText;
    /// 0 or 1 per attribute.
    int current[kCount] = {0, 0, 0, 0};
    /// 0 clear, 1 set, 2 leave unchanged.
    int newState[kCount] = {2, 2, 2, 2};
    int recurse = 0;
    bool singleItem = false;

    /// For one item: two-state boxes that start at `current`.
    void UseCurrentAttributes();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(ZQDataExchange& dx) override;
    void OnOK() override;
};
