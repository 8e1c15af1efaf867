#pragma once
// One pane's file area: the tab strip and below (or above) it the pane's
// view. The strip shows only from two tabs on. The strip never takes the
// focus; a tab the user picks, or a click on the current one, is reported
// through TabChosen so that the pane also becomes the active one.
//
// The splitter owns the view it is given.

#include "common/sigslot.h"

#include <QWidget>

#include <string>

class QTabBar;

class CTabSplitter final : public QWidget {
public:
    static constexpr int kTabStripId = 59648;
    /// A tab's text holds at most this many bytes (a path buffer less its
    /// terminating NUL).
    static constexpr std::size_t kMaxTabTextBytes = 259;

    explicit CTabSplitter(QWidget* parent = nullptr);

    /// Makes the strip, at the bottom when `bottom`, else at the top.
    void CreateTabStrip(bool bottom);
    bool IsStripAtBottom() const { return m_bottom; }
    /// Puts the pane's view in; the splitter owns it.
    void SetPaneView(QWidget* view);
    QWidget* GetPaneView() const { return m_view; }

    void InsertTab(int index, const std::string& text);
    void DeleteTab(int index);
    void SelectTab(int index);
    /// Replaces the text of an existing tab; nothing for a bad index.
    void SetTabText(int index, const std::string& text);

    int GetTabCount() const;
    /// The text the tab shows.
    std::string GetTabText(int index) const;
    int GetSelectedTab() const { return m_selected; }
    QTabBar* GetTabBar() const { return m_tabs; }
    /// The strip shows from two tabs on.
    bool IsStripShown() const;

    /// The text a tab shows for `text`: cut to kMaxTabTextBytes on a
    /// character boundary, names shown readably (a mapped ":" as ":"), and
    /// "&" doubled so that it stays a character: "a&b" ⇒ "a&&b".
    static QString TabCaption(const std::string& text);

    /// (index) the tab the user chose, also when it was the current one.
    sigslot::signal1<int> TabChosen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnCurrentChanged(int index);
    void Layout();

    QTabBar* m_tabs = nullptr;
    QWidget* m_view = nullptr;
    bool m_bottom = true;
    int m_selected = -1;
    /// Set while the program itself changes the strip, whose changes are
    /// not the user's choice.
    bool m_changing = false;
};
