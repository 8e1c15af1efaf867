#pragma once
// "アプリケーションの登録": title, program, working directory and options of
// one registered application, with buttons that append the command-line
// macros and a drop target for a program, a shortcut or a path. The opener
// sets the four texts, runs DoModal and reads them after IDOK.
// User-interface thread.

#include "ui/framework/ZQDialog.h"

#include <string>

class ZQHistoryExec;

class CRegistAppDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 173;
    static constexpr int kTitleEdit = 1522;
    static constexpr int kProgramEdit = 1213;
    static constexpr int kDirectoryEdit = 1214;
    static constexpr int kOptionsEdit = 1100;
    static constexpr int kLongNames = 1239;
    static constexpr int kFullPath = 1422;
    static constexpr int kWithExtension = 1240;
    static constexpr int kOtherPane = 1597;
    static constexpr int kBrowseProgram = 1212;
    static constexpr int kBrowseDirectory = 1125;
    static constexpr int kDriveMacro = 1235;
    static constexpr int kPathMacro = 1236;
    static constexpr int kFileMacro = 1237;
    static constexpr int kRepeatMacro = 1354;
    static constexpr int kPromptMacro = 1238;
    static constexpr int kScriptMacro = 1355;
    static constexpr int kHistory = 1560;

    CRegistAppDlg();

    std::string title;
    std::string program;
    std::string directory;
    std::string options;
    int longNames = 1;
    int fullPath = 1;
    int withExtension = 1;
    int otherPane = 0;
    /// The execution history its history button offers; the opener sets it.
    ZQHistoryExec* history = nullptr;

    /// What a path dropped on the dialog does (the last of several counts).
    void DropPath(const std::string& path);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(ZQDataExchange& dx) override;
    bool OnCommand(int id, int code) override;
    /// The working folder is kept in the program's form, as the path box takes it.
    void OnOK() override;

private:
    void AppendMacro(int button);
    void BrowseProgram();
    void BrowseDirectory();
    void TakeFromHistory();
};
