#pragma once
// Shows a text report read-only: a command's result, the drive report, a
// folder size. Its owner builds the text with AppendText and AppendNewLine
// (on any thread) and shows it with DoModal on the user-interface thread.

#include "ui/framework/ZQDialog.h"

#include <string>

class CReportDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 178;

    CReportDlg();

    /// The report; lines end with "\r\n".
    std::string text;
    /// The window caption.
    std::string title = "結果報告";
    /// The text's columns are padded for a fixed-pitch font: it is shown
    /// in one, each line whole (ShowFixedPitch).
    bool fixedPitch = false;

    void AppendText(const std::string& more) { text += more; }
    /// Appends "\r\n".
    void AppendNewLine() { text += "\r\n"; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(ZQDataExchange& dx) override;
};
