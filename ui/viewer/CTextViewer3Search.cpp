// CTextViewer3: searching with the input dialog and its history.

#include "ui/viewer/CTextViewer3.h"

#include "common/ZQUiService.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQHistoryList.h"
#include "ui/dialogs/CInputDlg.h"
#include "viewermodel/ZQTextViewerSearch.h"

#include <QElapsedTimer>
#include <QScrollBar>

#include <algorithm>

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

// A search that ends within this time runs at once, as one step.
constexpr int kSearchMomentMs = 150;
// The lines searched between two looks at the clock.
constexpr int kSearchSliceLines = 2048;
constexpr std::int64_t kSearchGoesOn = -1;
constexpr std::int64_t kSearchPassEnded = -2;

}  // namespace

// Loads the stored history for the dialog and moves the accepted text to its front. A cancelled
// dialog leaves the search text, the direction and the history as they were. The search then
// starts from the cursor's line.
void CTextViewer3::SearchWithDialog(bool forward)
{
    // The history is read from the settings on every call, so the dialog always offers what the
    // last search saved.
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
    // Whether the cursor's own line counts as a match is up to ZQTextViewerSearch, which receives
    // this line as `start`.
    Search(forward, m_cursor.GetLine());
}

// An empty search text does nothing. Any run in progress is ended and the run state is reset
// before the first attempt. The first attempt runs at once; a search that ends within
// kSearchMomentMs never shows a busy cursor.
void CTextViewer3::Search(bool forward, std::int64_t start)
{
    if (m_searchText.empty())
        return;
    EndSearch();
    m_search = SearchRun{};
    m_search.active = true;
    m_search.forward = forward;
    m_search.start = m_search.next = start;
    // ContinueSearch returns true only when the time ran out with the search still active. A found
    // line or an ended search returns false and needs no background work.
    if (!ContinueSearch(kSearchMomentMs))
        return;
    // The rest of the search runs in steps driven by m_searchTimer. The busy cursor and the
    // caption mark the run until EndSearch undoes them.
    m_search.background = true;
    m_searchTimer.start();
    m_area->setCursor(Qt::BusyCursor);
    UpdateCaption();
}

// Runs slices until a match is found, the run ends, or `budgetMs` has passed. It returns true only
// in the last case. A match ends the run before the cursor moves there, so EndSearch cannot undo
// the move.
bool CTextViewer3::ContinueSearch(int budgetMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (m_search.active) {
        const std::int64_t found = SearchSlice();
        if (found >= 0) {
            EndSearch();
            GoToLine(found);
            return false;
        }
        // A pass that reached the end hands over to EndSearchPass, which either ends the run
        // (active turns false and the loop stops) or restarts it from the other end. On that turn
        // the time is not checked.
        if (found == kSearchPassEnded)
            EndSearchPass();
        else if (elapsed.elapsed() >= budgetMs)
            return true;
    }
    return false;
}

// Returns a found line (0 or more), kSearchGoesOn, or kSearchPassEnded. The two markers are
// negative so they can never be mistaken for a line.
std::int64_t CTextViewer3::SearchSlice()
{
    const bool done = m_model.IsDone();
    const std::int64_t count = m_model.GetLineCount();
    // Going forward, the search waits while the last line it would reach is not final. Going
    // backward from the end, it waits for the whole file, since the end is not known before that.
    const bool waiting = m_search.forward ? m_search.next >= count - 1 : m_search.fromEnd;
    if (!done && waiting) {
        // The lines to search are not read yet (the last one may still grow).
        OnTimer();
        return kSearchGoesOn;
    }
    if (m_search.forward) {
        if (m_search.next >= count)
            return kSearchPassEnded;
        // Until reading is done the last line is left out, because it may still grow. For example,
        // with next 0, count 5000 and reading not done: to = min(4999, 2048) = 2048.
        const std::int64_t to = std::min(done ? count : count - 1, m_search.next + kSearchSliceLines);
        const std::int64_t found = ZQTextViewerSearch::ForwardIn(m_model, m_searchText, m_search.start, m_search.next, to);
        m_search.next = to;
        return found >= 0 ? found : kSearchGoesOn;
    }
    // A backward pass from the end only gets here once reading is done, so count is the final line
    // count.
    if (m_search.fromEnd) {
        m_search.fromEnd = false;
        m_search.start = m_search.next = count;
    }
    // Clamps next to the last line, so a start beyond the file begins at its end.
    m_search.next = std::min(m_search.next, count - 1);
    if (m_search.next < 0)
        return kSearchPassEnded;
    // Example: next 4999 gives to 2951. Once to falls below 0, the following slice reports the
    // pass as ended.
    const std::int64_t to = m_search.next - kSearchSliceLines;
    const std::int64_t found = ZQTextViewerSearch::BackwardIn(m_model, m_searchText, m_search.start, m_search.next, to);
    m_search.next = to;
    return found >= 0 ? found : kSearchGoesOn;
}

// After the first pass the user is asked whether to go on from the other end. After the restarted
// pass the run ends with the not-found message.
void CTextViewer3::EndSearchPass()
{
    const bool forward = m_search.forward;
    if (m_search.restarted) {
        EndSearch();
        const std::string quoted = "\"" + m_searchText + "\"";
        if (forward)
            ZQUi().MessageBox(quoted + kForwardNotFound, kForwardCaption, MB_ICONWARNING);
        else
            ZQUi().MessageBox(quoted + kBackwardNotFound, kBackwardCaption, MB_OK);
        return;
    }
    // The question is modal: no slice may run under it.
    m_searchTimer.stop();
    const int answer = forward ? ZQUi().MessageBox(kForwardRestart, kForwardCaption,
                                                   MB_ICONINFORMATION | MB_YESNOCANCEL).id
                               : ZQUi().MessageBox(kBackwardRestart, kBackwardCaption,
                                                   MB_ICONINFORMATION | MB_YESNOCANCEL).id;
    // A No, a Cancel, or a run that was ended while the question was open all stop the search.
    if (answer != IDYES || !m_search.active) {
        EndSearch();
        return;
    }
    m_search.restarted = true;
    m_search.fromEnd = !forward;
    m_search.start = m_search.next = 0;
    // The timer is started again only for a run that was already in the background. A run still
    // inside its first moment goes on in ContinueSearch's loop.
    if (m_search.background)
        m_searchTimer.start();
}

// Reads whether the run was a background one before the state is reset. Only such a run changed
// the cursor and the caption, so only then are they restored.
void CTextViewer3::EndSearch()
{
    const bool background = m_search.active && m_search.background;
    m_search = {};
    m_searchTimer.stop();
    if (!background)
        return;
    m_area->unsetCursor();
    UpdateCaption();
}

// Puts the cursor at column 0 of `line`. The scroll bar is updated only when KeepVisible reports
// that the view moved.
void CTextViewer3::GoToLine(std::int64_t line)
{
    m_cursor.SetCursorLine(line, 0);
    if (m_cursor.KeepVisible())
        UpdateScrollBar();
    Redraw();
}
