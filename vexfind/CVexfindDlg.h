#pragma once
// The search program's one dialog: a wildcard pattern, the folder to
// search, whether to go into subfolders, and the file tray that receives
// the matches. A search runs on a thread of its own while the dialog stays
// usable: 終了 (or Escape) then asks whether to abort it. The file manager
// shows the tray in its current pane as the search fills it and re-reads
// both panes at the end; the dialog waits for neither, so a file manager
// that is busy or stopped never holds it up.

#include "common/ZQPath.h"
#include "vexfind/ZQFileManagerLink.h"
#include "vexfind/core/ZQFileSearch.h"

#include <QDialog>
#include <QTimer>

#include <string>

class QCheckBox;
class QKeyEvent;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ZQVexfindPrompts;

class CVexfindDlg : public QDialog {
public:
    /// How often the dialog looks at the running search.
    static constexpr int kPollMs = 100;

    /// `folder` (program grammar) is where searching starts.
    CVexfindDlg(const std::string& folder, ZQFileManagerLink& manager, ZQVexfindPrompts& prompts,
                QWidget* parent = nullptr);
    ~CVexfindDlg() override;

    bool IsSearching() const { return m_searching; }

    /// 検索: starts a search with the values shown.
    void OnOK();
    /// 終了 and Escape: closes the dialog, or while searching asks whether
    /// to abort the search.
    void reject() override;

protected:
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void NameControls();
    void OnInitDialog();
    /// Whether `folder` (the box's text resolved) can be searched; tells
    /// the user why not.
    bool CheckFolder(const std::string& folder);
    bool PrepareTray(const ZQPath& tray);
    /// For an answer of the file manager about the search running now.
    ZQFileManagerLink::Answered WhenNotReached();
    /// The file manager could not be reached for the search `number`.
    void NotReached(int number);
    void EnableControls(bool enable);
    void PromotePattern(const QString& pattern);
    void OnTimer();
    void FinishSearch();
    /// Adds to the status that the file manager does not show the result.
    void ShowNotShown();
    /// The result line's note of the folders the search could not list.
    static QString UnreadableNote(const std::vector<std::string>& folders);
    void ShowProgress(const ZQSearchProgress& progress);
    void ReportUnwritten(const ZQSearchProgress& progress);
    void OnBrowseDirectory();
    void OnBrowseTray();
    /// F1: the program's help page beside it, in the desktop's browser.
    void OnHelp();
    void SaveHistory();

    ZQFileManagerLink& m_manager;
    ZQVexfindPrompts& m_prompts;
    std::string m_startFolder;

    QComboBox* m_pattern = nullptr;
    QLineEdit* m_folder = nullptr;
    QPushButton* m_browseFolder = nullptr;
    QCheckBox* m_subfolders = nullptr;
    QLineEdit* m_trayText = nullptr;
    QPushButton* m_browseTray = nullptr;
    QPushButton* m_searchButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QPlainTextEdit* m_status = nullptr;

    ZQPath m_tray;
    ZQFileSearch m_fileSearch;
    bool m_searching = false;
    /// Counts the searches started, so that a late answer of the file
    /// manager for an earlier search says nothing about this one.
    int m_searchNumber = 0;
    /// The file manager was not reached for this search.
    bool m_notReached = false;
    QTimer m_timer;
};
