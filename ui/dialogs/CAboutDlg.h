#pragma once
// The About box: the program's title with its version and build date over
// a read-only report of the user's setup, which a user copies into a
// question or a bug report. Its owner builds both texts; the box only
// shows them, the report with the keyboard so that it can be selected
// and copied. User-interface thread only.

#include "ui/framework/ZQDialog.h"

#include <string>

class CAboutDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 100;
    static constexpr const char* kCaption = "バージョン情報";

    CAboutDlg(std::string title, std::string report);

    const std::string& Title() const { return m_title; }
    const std::string& Report() const { return m_report; }

protected:
    /// The report in a fixed-pitch font, each line whole.
    bool OnInitDialog() override;
    void DoDataExchange(ZQDataExchange& dx) override;

private:
    std::string m_title;
    /// Lines end with "\r\n".
    std::string m_report;
};
