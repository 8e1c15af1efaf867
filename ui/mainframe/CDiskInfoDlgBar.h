#pragma once
// The drive bar of one pane: a caption ("←&1", "→&2", or "↑&1", "↓&2"
// when the panes are stacked) and an edit field with the pane's folder.
// Enter in the field changes the pane to the typed folder, which may be
// given in the host's form (/tmp/x, ~/x) as well as the program's; Tab and
// Shift+Tab move to the other pane where the panes' order says so. While
// the field has the focus the program's key table is off, so that typing
// never runs commands.
//
// The bar posts its folder change itself and tells its owner through
// signals what else must happen; it never knows the frame.

#include "common/sigslot.h"

#include <QWidget>

#include <string>

class QLabel;
class QLineEdit;

class CDiskInfoDlgBar final : public QWidget {
public:
    static constexpr int kCaptionId = 1645;
    static constexpr int kPathId = 1646;
    /// The edit field starts this far from the bar's left edge.
    static constexpr int kEditLeft = 28;

    CDiskInfoDlgBar(int pane, QWidget* parent = nullptr);

    int GetPane() const { return m_pane; }

    void SetCaption(const std::string& caption);
    std::string GetCaption() const;
    /// The field shows `path` readably (a mapped ":" as ":"); what the user
    /// leaves of it reads back byte for byte, what they type as typed.
    void SetPathText(const std::string& path);
    std::string GetPathText() const;
    QLineEdit* GetEdit() const { return m_edit; }

    /// Gives the field the focus with all its text selected.
    void FocusPath();

    QSize sizeHint() const override;

    /// "  C:\tmp  " ⇒ "C:\tmp": blanks, tabs and line ends go at both ends.
    static std::string TrimPath(const std::string& text);

    /// (pane) the pane that should become the active one.
    sigslot::signal1<int> ActivatePane;
    /// (has focus) the field got (true) or lost (false) the focus.
    sigslot::signal1<bool> EditFocus;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool OnKey(int key);
    void OnEnter();
    void Layout();

    int m_pane;
    /// The program text the field was last given.
    std::string m_given;
    QLabel* m_caption;
    QLineEdit* m_edit;
};
