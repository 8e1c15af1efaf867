#pragma once
// "登録アプリケーション実行": the 36 registered applications, keyed 0-9 and
// A-Z, kept in the profile section "Execute" (Ttl, App, Dir, Opt followed
// by the key). All 144 values are read when the dialog starts and written
// back when it goes, Cancel included. The opener reads the chosen entry
// after IDOK; an entry without a program cannot be chosen.
// User-interface thread.

#include "ui/framework/ZQDialog.h"

#include <array>
#include <string>

class QTreeWidget;
class ZQHistoryExec;

class CExecAppDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 172;
    static constexpr int kList = 1209;
    static constexpr int kRegister = 1210;
    static constexpr int kDelete = 1211;
    static constexpr int kEntries = 36;

    CExecAppDlg();

    std::string resultTitle;
    std::string resultProgram;
    std::string resultOptions;
    std::string resultDirectory;
    /// The execution history the registration dialog offers; the opener
    /// sets it.
    ZQHistoryExec* history = nullptr;

protected:
    bool OnInitDialog() override;
    bool PreTranslateMessage(QObject* target, QEvent* event) override;
    bool OnCommand(int id, int code) override;
    void OnOK() override;
    void OnDestroy() override;

private:
    QTreeWidget* List() const;
    int SelectedRow() const;
    void SelectRow(int row);
    void Fill();
    void Register();
    void Delete();

    std::array<std::string, kEntries> m_titles;
    std::array<std::string, kEntries> m_programs;
    std::array<std::string, kEntries> m_directories;
    std::array<std::string, kEntries> m_options;
};
