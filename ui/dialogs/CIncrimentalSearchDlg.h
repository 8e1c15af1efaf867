#pragma once
// Moves the cursor of a pane's list while a wildcard pattern is typed, and
// marks or unmarks the matches; a small tool window placed just below (or
// above) the file view. OK keeps the cursor where the search left it,
// Cancel puts it back. The last pattern is offered at the next opening.
//
// The dialog works on the list only while the pane still shows it: when
// the pane's folder object has changed meanwhile, the dialog ends as
// cancelled at its next action and touches nothing.
// User-interface thread only.

#include "ui/dialogs/ZQPaneListGuard.h"
#include "ui/framework/ZQDialog.h"

#include <functional>
#include <string>

class QWidget;
class ZQFileOperator;

class CIncrimentalSearchDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 200;

    CIncrimentalSearchDlg();

    /// The wildcard pattern typed.
    std::string pattern;
    /// The file view searched; the dialog is placed against it.
    QWidget* view = nullptr;
    /// 1: just below the view; 0: just above it.
    int below = 1;
    /// The pane's current list, and its pane.
    ZQFileOperator* list = nullptr;
    int pane = 0;
    /// Redraws the view after the cursor or marks changed; empty: the
    /// view's update().
    std::function<void()> repaint;
    /// The list's cursor when the dialog opened.
    int startCursor = 0;

    /// The pattern of the last search, offered at the next opening.
    static const std::string& LastPattern();
    static void SetLastPattern(const std::string& text);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(ZQDataExchange& dx) override;
    bool PreTranslateMessage(QObject* target, QEvent* event) override;
    bool OnCommand(int id, int code) override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(int id) override;
    void OnDestroy() override;

private:
    /// The list while the pane still shows it; otherwise ends the dialog
    /// as cancelled and answers null.
    ZQFileOperator* CheckedList();
    void PlaceAgainstView();
    void OnPatternChanged();
    void Step(bool forward);
    void ToggleMarkAndNext();
    void MarkAllMatches();
    void Repaint();

    ZQPaneListGuard m_guard;
    /// Writing the controls at start is not the user typing.
    bool m_starting = false;
};

/// Puts the cursor on the first listed item whose name's last component
/// starts with a match of `wildcard`, the item at the top included (".."
/// excepted); false, and the cursor where it was, when none matches.
bool SearchFromTop(ZQFileOperator& list, const std::string& wildcard);
