// CTextViewer3: searching with the input dialog and its history.

#include "ui/viewer/CTextViewer3.h"

#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQHistoryList.h"
#include "ui/dialogs/CInputDlg.h"
#include "viewermodel/ZQTextViewerSearch.h"

#include <QScrollBar>

namespace {

constexpr const char* kPrompt = "検索する文字列を入力してください";
constexpr const char* kForwardTitle = "文字列検索（下へ）";
constexpr const char* kBackwardTitle = "文字列検索（上へ）";

constexpr const char* kForwardCaption = "文字列の検索(前方/下へ)";
constexpr const char* kForwardRestart = "ファイルの最後まで検索しました。先頭から検索します";
constexpr const char* kForwardNotFound = "は、発見できませんでした";
constexpr const char* kBackwardCaption = "文字列の検索(後方/上へ)";
constexpr const char* kBackwardRestart = "ファイルの先頭まで検索しました。末尾から検索します";
constexpr const char* kBackwardNotFound = "は、みつかりませんでした";

}  // namespace

void CTextViewer3::SearchWithDialog(bool forward)
{
    ZQHistoryList history;
    history.Resize(kHistorySize);
    history.Load(kHistorySection);
    CInputDlg dialog;
    dialog.caption = forward ? kForwardTitle : kBackwardTitle;
    dialog.prompt = kPrompt;
    dialog.text = m_searchText;
    dialog.history = &history;
    if (dialog.DoModal() != IDOK)
        return;
    m_searchText = dialog.text;
    m_searchForward = forward;
    // The text moves to the front of the history, wherever it stood.
    history.SetIndex(0);
    history.Remove(m_searchText);
    history.Add(m_searchText);
    history.Save(kHistorySection);
    Search(forward, m_cursor.GetLine());
}

void CTextViewer3::Search(bool forward, int start)
{
    if (m_searchText.empty())
        return;
    // A search covers the whole file, not only the part prepared so far.
    if (!m_model.IsDone()) {
        m_model.StepToEnd();
        m_layouts.clear();
        UpdateScrollBar();
    }
    const std::string quoted = "\"" + m_searchText + "\"";
    int found = forward ? ZQTextViewerSearch::Forward(m_model, m_searchText, start)
                        : ZQTextViewerSearch::Backward(m_model, m_searchText, start);
    if (found < 0) {
        const int answer = forward ? ZQUi().MessageBox(kForwardRestart, kForwardCaption,
                                                       MB_ICONINFORMATION | MB_YESNOCANCEL).id
                                   : ZQUi().MessageBox(kBackwardRestart, kBackwardCaption,
                                                       MB_ICONINFORMATION | MB_YESNOCANCEL).id;
        if (answer != IDYES)
            return;
        found = forward ? ZQTextViewerSearch::Forward(m_model, m_searchText, 0)
                        : ZQTextViewerSearch::Backward(m_model, m_searchText, m_model.GetLineCount());
        if (found < 0) {
            if (forward)
                ZQUi().MessageBox(quoted + kForwardNotFound, kForwardCaption, MB_ICONWARNING);
            else
                ZQUi().MessageBox(quoted + kBackwardNotFound, kBackwardCaption, MB_OK);
            return;
        }
    }
    GoToLine(found);
}

void CTextViewer3::GoToLine(int line)
{
    m_cursor.SetCursorLine(line, 0);
    if (m_cursor.KeepVisible())
        UpdateScrollBar();
    Redraw();
}
