#pragma once
// Chooses the standard text editor and the jump option with which the
// built-in text viewer starts it at a line. Works on the option values in
// memory and stores them on OK; loading and saving them is the opener's
// business. User-interface thread only.

#include "ui/framework/ZQDialog.h"

#include <string>
#include <vector>

/// An editor the dialog knows the jump option of.
struct EditorPreset {
    /// The program's file name ("sakura.exe"); empty for one that no
    /// choice of a program can pick.
    std::string fileName;
    std::string displayName;
    /// The jump option ("$lF -Y=$1R").
    std::string jumpTemplate;
};

class CEditorViewerDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 145;
    static constexpr int kEditorEdit = 1078;
    static constexpr int kBrowseButton = 1079;
    static constexpr int kFullPathCheck = 1612;
    static constexpr int kJumpEdit = 1249;
    static constexpr int kLineButton = 1290;
    static constexpr int kColumnButton = 1291;
    static constexpr int kCountFromOneCheck = 1293;
    static constexpr int kFileNameButton = 1292;
    static constexpr int kLongNameCheck = 1239;
    static constexpr int kPresetCombo = 1288;
    static constexpr int kUsePresetButton = 1289;

    CEditorViewerDlg();

    /// The 18 editors the dialog offers, in the order it lists them.
    static std::vector<EditorPreset> BuildPresets();
    /// The jump option of the first preset whose file name equals the file
    /// name of `program` ignoring case; "" when none does.
    static std::string JumpTemplateFor(const std::string& program);

    std::string editor;
    std::string jumpOption;
    int fullPath = 1;
    int countFromOne = 1;
    int longName = 1;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(ZQDataExchange& dx) override;
    bool OnCommand(int id, int code) override;
    void OnOK() override;

private:
    void ChooseEditor();
    void AppendMacro(const char* fromOne, const char* fromZero, int check);
    void UsePreset();

    std::vector<EditorPreset> m_presets;
};
