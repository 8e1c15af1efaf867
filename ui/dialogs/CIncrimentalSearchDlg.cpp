/*
 * Moves a pane list's cursor to matches of a wildcard pattern as it is typed, and marks or unmarks
 * the matching items. A pattern edit triggers SearchFromTop, which restarts the search at the top
 * item. The arrow keys and buttons step forward or back from the cursor. Each action first asks
 * CheckedList for the list, and the dialog closes as cancelled once the pane no longer shows that
 * list. g_lastPattern is shared by every instance, and both OK and Cancel write the pattern back
 * to it.
 */
#include "ui/dialogs/CIncrimentalSearchDlg.h"

#include "common/ZQWinConstants.h"
#include "common/text/ZQWildcard.h"
#include "filelist/ZQFileOperator.h"
#include "ui/dialogs/ZQCloseIme.h"
#include "ui/framework/ZQDataExchange.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPoint>
#include <QWidget>

#include <string_view>

namespace {

constexpr int kPatternEdit = 1254;
constexpr int kMarkButton = 1523;
constexpr int kAllButton = 1525;
constexpr int kUpButton = 1496;
constexpr int kDownButton = 1521;
/// Pixels between the dialog and the view.
constexpr int kGap = 4;
constexpr int kPlaceTimer = 1;

const ZQDialogTemplate kTemplate{
    CIncrimentalSearchDlg::kTemplateId,
    "インクリメンタル サーチ",
    kDialogToolWindow,
    {
        {IDC_STATIC, ZQControlKind::Static, "検索文字列(&F)", 0, {0, 0}},
        {kPatternEdit, ZQControlKind::Edit, "", 0, {0, 1, 1, 5}},
        {kMarkButton, ZQControlKind::Button, "★", 0, {1, 0}},
        {kAllButton, ZQControlKind::Button, "全", 0, {1, 1}},
        {kUpButton, ZQControlKind::Button, "↑", 0, {1, 2}},
        {kDownButton, ZQControlKind::Button, "↓", 0, {1, 3}},
        {IDOK, ZQControlKind::Button, "OK", kStyleDefault, {1, 4}},
        {IDCANCEL, ZQControlKind::Button, "ｷｬﾝｾﾙ", 0, {1, 5}},
    },
};

std::string g_lastPattern;

// The separator index counts from the start of the full name. With separator 3 in a nine-character
// name, the last five characters are matched.
std::string_view LastComponent(const ZQFileItem& item)
{
    const std::string_view name = item.GetNameText();
    const int separator = item.GetSeparatorIndex();
    return separator < 0 ? name : name.substr(static_cast<std::size_t>(separator) + 1);
}

bool IsMatch(const ZQFileItem& item, const ZQWildcard& wildcard)
{
    // The ".." entry never counts as a match, for searching or for marking.
    return !item.IsParentDir() && ZQFileList::MatchPrefixAsShown(wildcard, LastComponent(item));
}

}  // namespace

bool SearchFromTop(ZQFileOperator& list, const std::string& wildcard)
{
    const int before = list.GetCursor();
    // The list's own search starts after the cursor, so the top item is
    // looked at here: at a drive root it is an ordinary item.
    if (const ZQFileItem* top = list.ItemAt(0); top && list.IsListedIndex(0) && IsMatch(*top, ZQWildcard(wildcard)))
        return list.SetCursor(0);
    // The forward search starts from index 0, so it looks at item 1 and beyond. If nothing
    // matches, the cursor goes back to where it started.
    list.SetCursor(0);
    if (list.SearchForward(wildcard))
        return true;
    list.SetCursor(before);
    return false;
}

CIncrimentalSearchDlg::CIncrimentalSearchDlg() : ZQDialog(kTemplate) {}

const std::string& CIncrimentalSearchDlg::LastPattern()
{
    return g_lastPattern;
}

void CIncrimentalSearchDlg::SetLastPattern(const std::string& text)
{
    g_lastPattern = text;
}

bool CIncrimentalSearchDlg::OnInitDialog()
{
    // The guard records the pane and list before anything else, so every later CheckedList call
    // can tell whether the pane still shows this list.
    m_guard = ZQPaneListGuard(pane, list);
    // The pattern is set before the base call, so the base call writes it into the edit.
    // m_starting makes OnCommand treat the EN_CHANGE from that write as something other than
    // typing.
    pattern = g_lastPattern;
    startCursor = list ? list->GetCursor() : 0;
    m_starting = true;
    ZQDialog::OnInitDialog();
    m_starting = false;
    // The window frame is known only once the window shows: placed now
    // as well as it can be, and again right after it shows.
    PlaceAgainstView();
    SetTimer(kPlaceTimer, 0);
    // The dialog first searches forward from the list's current cursor with the remembered
    // pattern.
    if (ZQFileOperator* shown = CheckedList(); shown && shown->SearchForward(pattern))
        Repaint();
    GotoDlgCtrl(kPatternEdit);
    return false;
}

void CIncrimentalSearchDlg::DoDataExchange(ZQDataExchange& dx)
{
    DDX_Text(dx, kPatternEdit, pattern);
}

bool CIncrimentalSearchDlg::PreTranslateMessage(QObject* target, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl and Alt combinations pass through to the controls unchanged.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (key->key()) {
    case Qt::Key_Down:
        Step(true);
        return true;
    case Qt::Key_Up:
        Step(false);
        return true;
    case Qt::Key_Home:
        // Inside the pattern edit, Home keeps moving the caret. On other controls it marks or
        // unmarks every match.
        if (target == GetDlgItem(kPatternEdit))
            return false;
        MarkAllMatches();
        return true;
    default:
        return false;
    }
}

bool CIncrimentalSearchDlg::OnCommand(int id, int code)
{
    if (id == kPatternEdit && code == EN_CHANGE) {
        if (!m_starting)
            OnPatternChanged();
        return true;
    }
    if (code != BN_CLICKED)
        return ZQDialog::OnCommand(id, code);
    switch (id) {
    case kDownButton:
        Step(true);
        return true;
    case kUpButton:
        Step(false);
        return true;
    case kMarkButton:
        ToggleMarkAndNext();
        return true;
    case kAllButton:
        MarkAllMatches();
        return true;
    default:
        return ZQDialog::OnCommand(id, code);
    }
}

void CIncrimentalSearchDlg::OnOK()
{
    UpdateData(true);
    g_lastPattern = pattern;
    EndDialog(IDOK);
}

void CIncrimentalSearchDlg::OnCancel()
{
    UpdateData(true);
    // The pattern is remembered on Cancel as well. Only the cursor is restored, and only while the
    // pane still shows the list.
    g_lastPattern = pattern;
    if (ZQFileOperator* shown = m_guard.Current()) {
        shown->SetCursor(startCursor);
        Repaint();
    }
    EndDialog(IDCANCEL);
}

void CIncrimentalSearchDlg::OnTimer(int id)
{
    if (id != kPlaceTimer)
        return;
    // The timer fires once. It ran with a 0 delay, so it places the dialog again after it shows,
    // when the frame height is known.
    KillTimer(kPlaceTimer);
    PlaceAgainstView();
}

void CIncrimentalSearchDlg::OnDestroy()
{
    // The timer is stopped here as well, in case the dialog closes before the timer has fired.
    KillTimer(kPlaceTimer);
    CloseIme();
}

ZQFileOperator* CIncrimentalSearchDlg::CheckedList()
{
    ZQFileOperator* shown = m_guard.Current();
    if (!shown)
        EndDialog(IDCANCEL);
    return shown;
}

void CIncrimentalSearchDlg::PlaceAgainstView()
{
    QDialog* window = GetWindow();
    if (!view || !window)
        return;
    // Once the dialog is visible, its current x is kept and only y follows the view.
    int x = window->pos().x();
    if (!window->isVisible()) {
        // Where the dialog would show by itself: centred over its parent.
        window->adjustSize();
        const QWidget* parent = window->parentWidget();
        x = parent ? parent->mapToGlobal(parent->rect().center()).x() - window->width() / 2
                   : view->mapToGlobal(QPoint(0, 0)).x();
    }
    // Below: 4 pixels under the view's bottom edge. Above: the frame's bottom edge sits 4 pixels
    // over the view's top edge. With the view's top at y 100 and a 60-pixel frame, y is 36.
    const int y = below ? view->mapToGlobal(QPoint(0, view->height())).y() + kGap
                        : view->mapToGlobal(QPoint(0, 0)).y() - kGap - window->frameGeometry().height();
    window->move(x, y);
}

void CIncrimentalSearchDlg::OnPatternChanged()
{
    ZQFileOperator* shown = CheckedList();
    if (!shown)
        return;
    // The pattern is read from the edit first, so Step and MarkAllMatches also see what was typed.
    UpdateData(true);
    if (SearchFromTop(*shown, pattern))
        Repaint();
}

void CIncrimentalSearchDlg::Step(bool forward)
{
    ZQFileOperator* shown = CheckedList();
    if (!shown)
        return;
    if (forward ? shown->SearchForward(pattern) : shown->SearchBackward(pattern))
        Repaint();
}

void CIncrimentalSearchDlg::ToggleMarkAndNext()
{
    ZQFileOperator* shown = CheckedList();
    // The cursor must be on a listed item. After the toggle, the cursor moves on to the next
    // match, so repeated presses walk through the matches.
    if (!shown || !shown->IsListedIndex(shown->GetCursor()))
        return;
    shown->ToggleMarkIndex(shown->GetCursor());
    shown->SearchForward(pattern);
    Repaint();
}

void CIncrimentalSearchDlg::MarkAllMatches()
{
    ZQFileOperator* shown = CheckedList();
    if (!shown)
        return;
    UpdateData(true);
    const ZQWildcard wildcard(pattern);
    // With no marks at all, this marks every match. With any mark present, it unmarks the matches,
    // including matches that were not marked.
    const bool mark = shown->GetMarkCount() == 0;
    for (int i = 0; i < shown->GetListedCount(); ++i) {
        ZQFileItem* item = shown->ItemAt(i);
        if (!IsMatch(*item, wildcard))
            continue;
        if (mark)
            shown->MarkItem(*item);
        else
            shown->UnmarkIndex(i);
    }
    Repaint();
}

void CIncrimentalSearchDlg::Repaint()
{
    // The opener's callback wins. Without one, the view is updated directly.
    if (repaint)
        repaint();
    else if (view)
        view->update();
}
