#pragma once
// The list model object at /ZQListModel: the panes' folders, cursor items
// and marks. Reads return what the panes show when the call is served;
// changes of folder, pane, cursor and refreshes are posted and return
// before they are made. Paths are in the program's form; host paths are
// taken too. A change to a folder that is not there, or whose path is
// longer than the system takes, fails and moves no pane.

#include "automation/CZQAutomationObject.h"
#include "automation/ZQAutomationHost.h"

#include <QStringList>

class CZQListModel final : public CZQAutomationObject {
public:
    /// The pane code of the current pane.
    static constexpr int kCurrentPane = 129;

    CZQListModel(ZQAutomationHost& host, ZQAutomationEvents& events);

    QString get_CurrentDir();
    void put_CurrentDir(const QString& newVal);
    void ForceFire_OnDirectoryChanged(const QString& newDir, int nPane);
    QString GetCursorFullPath();
    int get_CurrentPane();
    void put_CurrentPane(int newVal);
    QString get_CurrentDirOf(int nPane);
    void put_CurrentDirOf(int nPane, const QString& newVal);
    QString GetCursorFullPathOf(int nPane);
    void MoveCursorToName(int nPane, const QString& bstrName);
    void RefreshList(int nPane);
    QString GetCursorItemNameOf(int nPane);
    uint GetCursorAttributesOf(int nPane);
    uint GetCursorMarkOf(int nPane);
    void SetCursorMarkOf(int nPane, uint nMark);
    /// `bAddHistory` is taken and not used: every change is recorded.
    void ChangeDir(int nPane, const QString& bstrPath, const QString& bstrItemName, bool bAddHistory);
    QStringList GetSelectedItems();

private:
    /// Hands the change to the host; a refusal fails the call.
    void ChangeDirOf(int paneCode, const QString& path, const std::string& cursorName);
    /// `pick` of the state read now; `otherwise` when it cannot be read.
    template <class Result, class Pick>
    Result Read(Pick pick, Result otherwise);
    /// As Read, of one pane's state, after the pane check.
    template <class Result, class Pick>
    Result ReadPane(int pane, Pick pick, Result otherwise);
};
