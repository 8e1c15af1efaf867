#pragma once
// Asks for a new name: a name clash resolved by renaming, the marked files
// renamed one by one, a volume label. The current name stands read-only
// above a combo box that offers the proposed name with its base name
// selected (so typing keeps the extension) and, after EnableHistory, the
// names entered before. OK trims blanks at both ends of a name the user
// changed (the current or proposed name left as it is stays whole, blanks
// and all); an empty name is refused unless the opener allows it. Mapped host characters show
// readably, and the bytes of the proposed name that the user leaves alone
// come back as they were.
//
// The opener fills the public fields (on any thread), runs DoModal on the
// user-interface thread and reads `newName` after IDOK.

#include "filelist/ZQHistoryList.h"
#include "ui/framework/ZQDialog.h"

#include <string>

class CRenameFileDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 135;
    /// The profile section of the name history.
    static constexpr const char* kHistorySection = "RenHist";
    static constexpr int kHistorySize = 16;

    CRenameFileDlg();

    /// Shown read-only.
    std::string currentName;
    /// In: the proposed name (empty: the current name). Out: the name typed,
    /// trimmed unless it is the current or the proposed name.
    std::string newName;
    std::string caption = "ファイル名変更";
    /// Characters the combo box accepts.
    int lengthLimit = 260;
    /// 1: an empty new name is accepted.
    int emptyAllowed = 0;
    /// 1 after EnableHistory.
    int historyUsed = 0;
    ZQHistoryList history;

    /// Offers and records the name history ("RenHist", 16 entries).
    void EnableHistory();

    /// The name trimmed of blanks at both ends (ASCII white space; a
    /// full-width space stays): "  a.txt\t" ⇒ "a.txt".
    static std::string TrimBlanks(const std::string& text);
    /// The characters to select at start: those before the first "." at
    /// position 1 or later; 0 when there is none. "report.final.txt" ⇒ 6;
    /// ".profile" ⇒ 0.
    static int BaseNameLength(const std::string& name);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(ZQDataExchange& dx) override;
    void OnOK() override;
    bool OnCommand(int id, int code) override;
    void OnTimer(int id) override;
    void OnDestroy() override;

private:
    /// Puts the names into the texts the boxes show.
    void ShowNames();
    /// Reads the box and takes the name it stands for into `newName`.
    bool ReadNewName();
    void ChangeCase(bool upper);

    /// What the boxes show: the names with mapped characters readable.
    std::string m_currentShown;
    std::string m_newShown;
    /// The name proposed at the start, kept whole when left as it was.
    std::string m_proposed;
};
