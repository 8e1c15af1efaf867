#pragma once
// The base of the program's dialogs, shaped like the framework dialog the
// dialog code expects. The object is plain data until DoModal: the opener
// may make it on any thread, fill its public fields, run it on the
// user-interface thread (directly, or through ZQUi().RunOnUIThread from a
// worker) and read the fields afterwards. DoModal builds the window from
// the template, calls OnInitDialog, runs until EndDialog, calls OnDestroy
// on every way out and destroys the window.
//
// Commands and notifications of the controls arrive at OnCommand with the
// control id and a notification code; IDOK and IDCANCEL go to OnOK and
// OnCancel, as do Enter on the default button and Escape or the window's
// close button. Input events go to PreTranslateMessage before the control
// sees them. Fields and controls meet in DoDataExchange (ZQDataExchange.h).

#include "ui/framework/ZQDialogTemplate.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class QButtonGroup;
class QDialog;
class QEvent;
class QObject;
class QTimer;
class QWidget;
class ZQDataExchange;

// Notification codes of OnCommand. Unlike Windows, LBN_SELCHANGE also
// comes when the program moves a list box's selection.
inline constexpr int BN_CLICKED = 0;
inline constexpr int EN_KILLFOCUS = 0x0200;
inline constexpr int EN_CHANGE = 0x0300;
inline constexpr int LBN_SELCHANGE = 1;
inline constexpr int LBN_DBLCLK = 2;
inline constexpr int CBN_SELCHANGE = 1;
inline constexpr int CBN_EDITCHANGE = 5;
inline constexpr int NM_CLICK = -2;
inline constexpr int NM_DBLCLK = -3;
inline constexpr int LVN_ITEMCHANGED = -101;
inline constexpr int TVN_SELCHANGED = -402;
inline constexpr int TCN_SELCHANGE = -551;

class ZQDialog {
public:
    /// `dialogTemplate` is copied. `parent` owns the window; null: the
    /// modal dialog open at DoModal, else the main window.
    explicit ZQDialog(const ZQDialogTemplate& dialogTemplate, QWidget* parent = nullptr);
    virtual ~ZQDialog();
    ZQDialog(const ZQDialog&) = delete;
    ZQDialog& operator=(const ZQDialog&) = delete;

    /// Runs the dialog modally; the value given to EndDialog (IDOK,
    /// IDCANCEL, ...), or -1 when it could not run: called off the
    /// user-interface thread, or a handler failed with an exception.
    virtual int DoModal();

    /// Builds the window as a child widget of `parent` (a page of a
    /// property sheet) and runs OnInitDialog; the window stays until
    /// DestroyChild or until `parent` goes. False off the user-interface
    /// thread or while a window exists.
    bool CreateChild(QWidget* parent);
    /// Runs OnDestroy and takes the child window down.
    void DestroyChild();

    /// Ends the modal run with `result`. Called from OnInitDialog, the
    /// window never shows.
    void EndDialog(int result);

    /// Moves data between the fields and the controls through
    /// DoDataExchange: `saveAndValidate` reads the controls, else writes
    /// them. False when a value was refused (the user has been told and
    /// the control has the focus) or there is no window.
    bool UpdateData(bool saveAndValidate = true);

    /// While the dialog runs: its window, and its controls by id (the
    /// first one for a shared id). Null otherwise.
    QDialog* GetWindow() const { return m_window; }
    QWidget* GetDlgItem(int id) const;

    /// The text of a control of any kind (a combo box's edit text; a
    /// multi-line edit's lines end in "\r\n").
    std::string GetDlgItemText(int id) const;
    void SetDlgItemText(int id, const std::string& text);
    /// 0 unchecked, 1 checked, 2 partly checked.
    int IsDlgButtonChecked(int id) const;
    void CheckDlgButton(int id, int check);
    void EnableDlgItem(int id, bool enable);
    void GotoDlgCtrl(int id);
    /// Lets the user type at most `count` characters into an edit or a
    /// combo box's edit field; text set by the program is not cut.
    void LimitText(int id, int count);
    void SetWindowText(const std::string& text);
    std::string GetWindowText() const;

    /// Calls OnTimer(id) every `elapse` milliseconds (0: as soon as the
    /// dialog is idle) until KillTimer; a running timer of that id starts
    /// again. False when the dialog does not run.
    bool SetTimer(int id, int elapse);
    void KillTimer(int id);

    /// The template the window is built from.
    const ZQDialogTemplate& GetTemplate() const { return m_template; }

    /// The radio ids of the group that `id` belongs to, in template order.
    std::vector<int> RadioGroupOf(int id) const;

protected:
    /// After the window is built, before it shows. The base writes the
    /// controls (UpdateData(false)) and answers true, which gives the focus
    /// to the first control that takes it; false leaves the focus as set.
    virtual bool OnInitDialog();
    virtual void DoDataExchange(ZQDataExchange& dx);
    /// The base reads the controls and ends with IDOK when they were valid.
    virtual void OnOK();
    /// The base ends with IDCANCEL.
    virtual void OnCancel();
    /// A control's command or notification; true when handled. The base
    /// sends IDOK and IDCANCEL clicks to OnOK and OnCancel.
    virtual bool OnCommand(int id, int code);
    /// An input event (keys, mouse buttons) for the dialog or one of its
    /// controls, before the control sees it; true consumes it.
    virtual bool PreTranslateMessage(QObject* target, QEvent* event);
    virtual void OnTimer(int id);
    /// Before the window goes, on every way out of DoModal.
    virtual void OnDestroy();

    /// Puts a widget of the dialog's own into the grid at a template cell.
    void PlaceInGrid(QWidget* widget, const ZQGridCell& cell, ZQControlKind kind = ZQControlKind::Static);

private:
    class Window;
    class Filter;
    friend class ZQDataExchange;

    void Build();
    QWidget* BuildControl(const ZQControlTemplate& control);
    void ConnectNotifications(QWidget* widget, const ZQControlTemplate& control);
    void BuildRadioGroups();
    void ChooseDefaultButton();
    void FocusFirstControl();
    bool FilterEvent(QObject* target, QEvent* event);
    bool MoveInRadioGroup(QWidget* radio, int step);
    void Dispatch(int id, int code);
    /// Runs a handler; an exception ends the dialog with -1 instead of
    /// reaching the event loop.
    template <class Handler>
    void Guarded(Handler handler);
    /// Drops every pointer into the window, which is going or gone.
    void ForgetWindow();

    ZQDialogTemplate m_template;
    QWidget* m_parent;
    QDialog* m_window = nullptr;
    std::unique_ptr<Filter> m_filter;
    std::map<int, QWidget*> m_controls;
    std::map<const QWidget*, int> m_ids;
    std::vector<std::vector<int>> m_radioGroups;
    std::vector<QButtonGroup*> m_buttonGroups;
    std::map<int, QTimer*> m_timers;
    bool m_ended = false;
    int m_result = -1;
};
