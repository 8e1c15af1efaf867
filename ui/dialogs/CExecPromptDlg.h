#pragma once
// "ファイル名を指定して実行": a command line and a working directory to run.
// The opener sets both (SetCommandLine, SetWorkDirectory), runs DoModal on
// the user-interface thread and reads them back after IDOK. The up arrow
// or its button offers the execution history.

#include "ui/framework/ZQDialog.h"

#include <string>

class ZQHistoryExec;

class CExecPromptDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 219;
    static constexpr int kCommandEdit = 1213;
    static constexpr int kDirectoryEdit = 1395;
    static constexpr int kBrowseProgram = 1553;
    static constexpr int kBrowseDirectory = 1125;
    static constexpr int kHistoryButton = 1243;

    CExecPromptDlg();

    void SetCommandLine(const std::string& text) { commandLine = text; }
    void SetWorkDirectory(const std::string& text) { workDirectory = text; }

    std::string commandLine;
    std::string workDirectory;
    /// The window's caption; empty keeps the template's.
    std::string title;
    /// The execution history the history button offers; the opener sets it.
    ZQHistoryExec* history = nullptr;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(ZQDataExchange& dx) override;
    bool OnCommand(int id, int code) override;
    bool PreTranslateMessage(QObject* target, QEvent* event) override;
    /// The working folder is kept in the program's form, as the path box takes it.
    void OnOK() override;

private:
    void ShowHistory();
    void BrowseProgram();
    void BrowseDirectory();
    void FocusCommandLine();
};
