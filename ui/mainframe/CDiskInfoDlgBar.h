#pragma once
// The drive bar of one pane: a caption ("←&1", "→&2", or "↑&1", "↓&2"
// when the panes are stacked) and an edit field with the pane's folder.
// Enter in the field changes the pane to the typed folder, which may be
// given in the host's form (/tmp/x, ~/x) as well as the program's; Escape
// puts the pane's folder back and hands the keyboard to the pane; Tab and
// Shift+Tab move to the other pane where the panes' order says so. While
// the field has the focus the program's key table is off, so that typing
// never runs commands.
//
// A pane re-reads its folder whenever the folder changes on disk, and each
// time tells the bar its folder again. While the user edits the field that
// must not replace what they type: the folder is kept and shown when the
// edit ends (Enter, Escape, the focus going elsewhere in the window).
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
    /// While the user edits the field, `path` waits for the edit's end.
    void SetPathText(const std::string& path);
    /// The user is editing the field: it has the focus, or they typed into
    /// it since it last showed the pane's folder.
    bool IsEditing() const { return m_editing; }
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
    void OnEscape();
    void OnFocusOut(Qt::FocusReason reason);
    /// Ends the edit: the field shows the pane's folder again.
    void EndEdit();
    void Layout();

    int m_pane;
    /// The program text the field shows, or showed when the edit began.
    std::string m_given;
    /// The pane's folder as last told; shown once an edit ends.
    std::string m_folder;
    bool m_editing = false;
    QLabel* m_caption;
    QLineEdit* m_edit;
};
