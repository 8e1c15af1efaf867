#pragma once
// "直接入力": a directory typed, in the program's form or as a host path
// (/tmp/x, ~/x), with quick buttons 1 to 9 (the first nine jump
// directories), the history, the jump directories, the system folders and
// the tree to fill it in. OK takes the text:
// - empty: the tree opens instead;
// - one character: a letter (or 1 to 9 for A to I) shows that drive's
//   remembered directory, and the dialog stays for another OK;
// - a drive-relative path (D: or D:work) is resolved against the drive's
//   remembered directory and shown, and the dialog stays;
// - any other text is applied to the starting directory ("..\other");
//   a directory that is missing is made after a Yes to "ディレクトリ "...
//   " は、存在しません。作成しますか？"; an existing file is taken as it is.
// With "下のボタンで選択も行なって閉じる" checked (or Shift held) a button's
// choice is taken at once.
//
// The opener sets `caption` and `initialPath` (empty: the current
// directory), runs DoModal on the user-interface thread and reads
// `result` after IDOK (empty after Cancel).

#include "common/ZQPath.h"
#include "ui/framework/ZQDialog.h"

#include <string>

class CSelectDirHistoryDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 182;
    static constexpr int kPathEdit = 1382;
    static constexpr int kSelectAndClose = 1463;
    static constexpr int kCurrentText = 1464;
    /// "&1" to "&9".
    static constexpr int kQuickButton1 = 1321;
    static constexpr int kTreeButton = 1318;
    static constexpr int kSystemButton = 32850;
    static constexpr int kHistoryButton = 1384;
    static constexpr int kJumpButton = 1383;
    static constexpr int kMaxChars = 255;

    CSelectDirHistoryDlg();

    ZQPath initialPath;
    std::string caption = "直接入力";
    std::string typedPath;
    int selectAndClose = 0;
    ZQPath result;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(ZQDataExchange& dx) override;
    bool PreTranslateMessage(QObject* target, QEvent* event) override;
    void OnOK() override;
    void OnCancel() override;
    bool OnCommand(int id, int code) override;
    void OnDestroy() override;

private:
    /// Puts a chosen directory into the edit; takes it at once when asked to.
    void Take(const std::string& directory);
    void OnTree();

    /// What the path box shows for `typedPath`.
    std::string m_typedShown;
};
