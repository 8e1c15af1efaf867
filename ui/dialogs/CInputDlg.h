#pragma once
// A prompt for one text, with the entries of a history offered in its
// combo box. The opener sets caption, prompt, the initial text and
// optionally the history (which it keeps and saves itself), runs DoModal
// on the user-interface thread and reads `text` after IDOK.

#include "ui/framework/ZQDialog.h"

#include <string>

class ZQStringList;

class CInputDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 170;

    CInputDlg();

    std::string prompt;
    /// In: the initial text. Out: the text entered.
    std::string text;
    std::string caption;
    /// Its non-empty entries fill the combo box's list; null: none.
    const ZQStringList* history = nullptr;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(ZQDataExchange& dx) override;
    void OnDestroy() override;
};
