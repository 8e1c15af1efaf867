/*
 * Runs a dialog described by a template as a Qt window while offering the calls of a Win32-style
 * dialog class. Build turns each template control into a widget in a grid, maps ids and widgets
 * both ways, forms radio groups, picks the default button and connects signals to Dispatch, which
 * passes an id and a notification code to OnCommand. DoModal shows the window modally and
 * CreateChild embeds it in a parent; both install an application-wide Filter that sends input to
 * PreTranslateMessage and arrow keys to radio groups. Handlers run inside Guarded, where an
 * exception ends the dialog with -1.
 */
#include "ui/framework/ZQDialog.h"

#include "common/ZQWinConstants.h"
#include "ui/framework/CColStrListBox.h"
#include "ui/framework/CRevListCtrl.h"
#include "ui/framework/ZQDataExchange.h"
#include "ui/framework/ZQQtUiService.h"
#include "ui/framework/ZQThreadHandOver.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QValidator>

#include <algorithm>

// The window of a running dialog. Qt turns Escape and the close button
// into reject; they become the IDCANCEL command, as the dialog code expects.
class ZQDialog::Window final : public QDialog {
public:
    Window(ZQDialog& owner, QWidget* parent) : QDialog(parent), m_owner(owner) {}
    // Escape and the close button go through OnCommand like a Cancel click, so the window closes
    // only when that handler calls EndDialog; a dialog that overrides OnCancel can stay open.
    void reject() override { m_owner.Dispatch(IDCANCEL, BN_CLICKED); }
    void setVisible(bool visible) override;

private:
    ZQDialog& m_owner;
};

// Watches the whole application while the dialog runs, so that events for
// every control pass PreTranslateMessage first, as they pass a dialog's
// message loop.
class ZQDialog::Filter final : public QObject {
public:
    explicit Filter(ZQDialog& owner) : m_owner(owner) {}
    // Installed on the application, this sees every event; TakeOverEvent gets it first, and
    // FilterEvent's answer decides whether the event is swallowed.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        TakeOverEvent(event);
        return m_owner.FilterEvent(watched, event);
    }

private:
    ZQDialog& m_owner;
};

namespace {

QString ToQt(const std::string& text)
{
    return QString::fromStdString(text);
}

// Refuses typing and pasting beyond a number of characters, as an edit
// field's limit does; unlike a maximum length it leaves text that the
// program puts there whole.
class LengthValidator final : public QValidator {
public:
    LengthValidator(int count, QObject* parent) : QValidator(parent), m_count(count) {}
    State validate(QString& input, int&) const override
    {
        // Counts code points, as CharacterCount does in the data exchange, so a character outside
        // the Basic Multilingual Plane counts once, not as two UTF-16 units; Invalid makes the
        // edit refuse the keystroke or paste.
        return input.toUcs4().size() <= m_count ? Acceptable : Invalid;
    }

private:
    qsizetype m_count;
};

// The line edit that shows the text of the focus widget `widget`: an edit,
// or the edit of an editable combo box.
QLineEdit* EditOf(QWidget* widget)
{
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit;
    auto* combo = qobject_cast<QComboBox*>(widget);
    return combo ? combo->lineEdit() : nullptr;
}

// The caret and selection of a line edit, kept across a moment that would
// change them.
class CaretKeeper {
public:
    // A null edit records nothing and Restore then does nothing; QPointer makes Restore skip an
    // edit deleted in between.
    explicit CaretKeeper(QLineEdit* edit)
        : m_edit(edit), m_start(edit ? edit->selectionStart() : -1), m_length(edit ? edit->selectionLength() : 0),
          m_caret(edit ? edit->cursorPosition() : 0)
    {
    }
    void Restore() const
    {
        if (!m_edit)
            return;
        // A selection whose caret sits at its start was made backwards, so it is rebuilt from its
        // end with a negative length: start 2, length 3 and caret 2 give setSelection(5, -3),
        // which selects 2 to 5 with the caret at 2.
        if (m_length <= 0)
            m_edit->setCursorPosition(m_caret);
        else if (m_caret == m_start)
            m_edit->setSelection(m_start + m_length, -m_length);
        else
            m_edit->setSelection(m_start, m_length);
    }

private:
    QPointer<QLineEdit> m_edit;
    int m_start;
    int m_length;
    int m_caret;
};

bool TakesFocus(ZQControlKind kind)
{
    // Texts and group boxes are skipped both when the first control is focused and when a text's
    // buddy is chosen.
    return kind != ZQControlKind::Static && kind != ZQControlKind::GroupBox;
}

/// True when `caption` has a mnemonic: an "&" that is not part of "&&".
bool HasMnemonic(const std::string& caption)
{
    // Each "&&" is stepped over as one literal ampersand, and a trailing "&" counts for nothing:
    // "&File" is true, while "A&&B" and "Save&" are false.
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (i + 1 < caption.size() && caption[i + 1] != '&')
            return true;
        ++i;
    }
    return false;
}

QWidget* MakeWidget(const ZQControlTemplate& control)
{
    const QString caption = ToQt(control.caption);
    switch (control.kind) {
    case ZQControlKind::Static: {
        auto* label = new QLabel(caption);
        label->setTextFormat(Qt::PlainText);
        return label;
    }
    case ZQControlKind::Edit:
        if (control.style & kStyleMultiLine) {
            auto* edit = new QPlainTextEdit(caption);
            edit->setReadOnly(control.style & kStyleReadOnly);
            return edit;
        } else {
            auto* edit = new QLineEdit(caption);
            edit->setReadOnly(control.style & kStyleReadOnly);
            return edit;
        }
    case ZQControlKind::Button:
        return new QPushButton(caption);
    case ZQControlKind::CheckBox:
        return new QCheckBox(caption);
    case ZQControlKind::RadioButton: {
        // Exclusive by the template's groups, not by sharing a parent.
        auto* radio = new QRadioButton(caption);
        radio->setAutoExclusive(false);
        return radio;
    }
    case ZQControlKind::GroupBox:
        return new QGroupBox(caption);
    case ZQControlKind::ListBox:
        return new QListWidget;
    case ZQControlKind::ComboBox: {
        auto* combo = new QComboBox;
        // An editable combo that adds nothing to its list and completes nothing, so the text stays
        // exactly as typed.
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
        combo->setEditText(caption);
        return combo;
    }
    case ZQControlKind::DropDownList:
        // Not editable, so its text is always one of its items or empty.
        return new QComboBox;
    case ZQControlKind::TreeView: {
        auto* tree = new QTreeWidget;
        tree->setHeaderHidden(true);
        tree->setColumnCount(1);
        return tree;
    }
    case ZQControlKind::ListView:
        return new CRevListCtrl;
    case ZQControlKind::ColorListBox:
        return new CColStrListBox;
    case ZQControlKind::TabControl: {
        // Only the row of tabs; the pages are not part of this control.
        auto* tabs = new QTabBar;
        tabs->setExpanding(false);
        tabs->setUsesScrollButtons(true);
        tabs->setDrawBase(true);
        return tabs;
    }
    }
    // Any kind not listed above becomes a plain QWidget.
    return new QWidget;
}

// Each template cell becomes the middle of three grid rows and columns;
// the ones around it hold a group box's title and frame, so that a box
// surrounds the controls in its cells instead of lying under them.
constexpr int kGridStep = 3;

QRect GridRectOf(const ZQGridCell& cell, ZQControlKind kind)
{
    // Ordinary controls keep to the middle rows and columns of their cells, and a group box also
    // covers the outer ones. Column 1, row 2, span 2 by 1 gives a control columns 4 to 7 in row 7,
    // and a group box columns 3 to 8 in rows 6 to 8.
    const int inset = kind == ZQControlKind::GroupBox ? 0 : 1;
    return QRect(kGridStep * cell.column + inset, kGridStep * cell.row + inset,
                 kGridStep * cell.columnSpan - 2 * inset, kGridStep * cell.rowSpan - 2 * inset);
}

/// Makes room around the cells of `group` for its title and frame.
void ReserveGroupFrame(QGridLayout& grid, const QGroupBox& group, const QRect& area)
{
    const QMargins margins = group.contentsMargins();
    // The larger of the current and the wanted minimum is kept, so group boxes sharing an outer
    // row or column do not shrink each other's margins.
    auto atLeast = [](int current, int wanted) { return std::max(current, wanted); };
    grid.setRowMinimumHeight(area.top(), atLeast(grid.rowMinimumHeight(area.top()), margins.top()));
    grid.setRowMinimumHeight(area.bottom(), atLeast(grid.rowMinimumHeight(area.bottom()), margins.bottom()));
    grid.setColumnMinimumWidth(area.left(), atLeast(grid.columnMinimumWidth(area.left()), margins.left()));
    grid.setColumnMinimumWidth(area.right(), atLeast(grid.columnMinimumWidth(area.right()), margins.right()));
}

/// Keeps the window wide enough that a title bar shows the whole caption
/// beside its buttons.
void FitCaption(QWidget& window)
{
    // Pixels kept for the title bar's buttons beside the caption text.
    constexpr int kTitleBarButtons = 120;
    const int caption = window.fontMetrics().horizontalAdvance(window.windowTitle()) + kTitleBarButtons;
    // The window's own minimum size hint still wins when it is wider.
    window.setMinimumWidth(std::max(window.minimumSizeHint().width(), caption));
}

QWidget* DefaultParent()
{
    // A dialog opened while another modal dialog is up takes that dialog as its parent; otherwise
    // the main window is used, or no parent when there is no UI service.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    ZQQtUiService* service = ZQQtUiService::Instance();
    return service ? service->GetMainWindow() : nullptr;
}

void SetRadioChecked(QRadioButton* radio, bool checked)
{
    // An exclusive group refuses to uncheck its last checked button;
    // checking one unchecks the others.
    QButtonGroup* group = radio->group();
    // Only unchecking needs the group's exclusivity lifted for a moment; checking goes through the
    // group as usual.
    const bool exclusive = !checked && group && group->exclusive();
    if (exclusive)
        group->setExclusive(false);
    radio->setChecked(checked);
    if (exclusive)
        group->setExclusive(true);
}

int StepOf(int key)
{
    // Up and Left step back, Down and Right step forward; 0 for any other key.
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        return -1;
    case Qt::Key_Down:
    case Qt::Key_Right:
        return 1;
    default:
        return 0;
    }
}

bool IsInput(QEvent::Type type)
{
    // Only these event types reach PreTranslateMessage from FilterEvent.
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

}  // namespace

template <class Handler>
void ZQDialog::Guarded(Handler handler)
{
    // An exception from any handler ends the dialog with -1 instead of leaving the Qt event or
    // signal that called it.
    try {
        handler();
    } catch (...) {
        EndDialog(-1);
    }
}

ZQDialog::ZQDialog(const ZQDialogTemplate& dialogTemplate, QWidget* parent)
    : m_template(dialogTemplate), m_parent(parent)
{
}

ZQDialog::~ZQDialog() = default;

int ZQDialog::DoModal()
{
    // Widgets live on the user-interface thread only; a second run inside
    // the first would share the controls.
    QCoreApplication* app = QCoreApplication::instance();
    // Returns -1 without an application, off the application's thread, or while this dialog
    // already has a window.
    if (!app || QThread::currentThread() != app->thread() || m_window)
        return -1;
    // The QPointer turns null if the window is deleted, which the result and delete steps below
    // rely on.
    QPointer<Window> window = new Window(*this, m_parent ? m_parent : DefaultParent());
    m_window = window;
    // Its owner may take the window down while it runs.
    QObject::connect(window, &QObject::destroyed, [this] { ForgetWindow(); });
    m_ended = false;
    m_result = -1;
    // The controls exist before OnInitDialog runs, so it can reach them through GetDlgItem and
    // UpdateData.
    Build();
    m_filter = std::make_unique<Filter>(*this);
    // Installed before OnInitDialog, so events sent during initialization already pass the filter.
    app->installEventFilter(m_filter.get());

    bool focusFirst = true;
    Guarded([&] { focusFirst = OnInitDialog(); });
    // If OnInitDialog called EndDialog, the window is never shown and DoModal returns the result
    // it gave.
    if (!m_ended) {
        // A false return from OnInitDialog leaves the focus where that handler put it.
        if (focusFirst)
            FocusFirstControl();
        FitCaption(*window);
        const int result = window->exec();
        if (!m_ended)
            m_result = window ? result : IDCANCEL;
    }
    // OnDestroy runs while the controls still exist, before the filter is removed and the window
    // is deleted.
    Guarded([&] { OnDestroy(); });
    app->removeEventFilter(m_filter.get());
    m_filter.reset();
    // Deleting emits destroyed, whose ForgetWindow clears m_window and the maps, so the dialog can
    // be run again; deleting null does nothing.
    delete window.data();
    return m_result;
}

void ZQDialog::Window::setVisible(bool visible)
{
    // Qt hands the focus widget of a dialog being shown, when the window
    // system has not activated it yet, a tab-focus event on which an edit
    // selects all its text. The caret and selection the dialog set when it
    // opened stand instead: a command line offered with the caret at its
    // end is not erased by the first key typed.
    const CaretKeeper caret(visible ? EditOf(focusWidget()) : nullptr);
    QDialog::setVisible(visible);
    // Runs after Qt's show-time focus handling has changed the selection.
    caret.Restore();
}

bool ZQDialog::CreateChild(QWidget* parent)
{
    QCoreApplication* app = QCoreApplication::instance();
    // False without an application, off its thread, with a window already built, or without a
    // parent.
    if (!app || QThread::currentThread() != app->thread() || m_window || !parent)
        return false;
    auto* window = new Window(*this, parent);
    // Qt::Widget turns the window into an ordinary child of `parent` rather than a top-level
    // dialog.
    window->setWindowFlags(Qt::Widget);
    m_window = window;
    QObject::connect(window, &QObject::destroyed, [this] { ForgetWindow(); });
    m_ended = false;
    m_result = -1;
    Build();
    // Enter in a page is the sheet's OK, not a click on the page's button
    // that has the focus.
    for (QPushButton* button : window->findChildren<QPushButton*>())
        button->setAutoDefault(false);
    m_filter = std::make_unique<Filter>(*this);
    app->installEventFilter(m_filter.get());
    // OnInitDialog's return value is ignored, and no control is focused here.
    Guarded([&] { OnInitDialog(); });
    // The caller must later call DestroyChild to run OnDestroy and remove the filter.
    return true;
}

void ZQDialog::DestroyChild()
{
    // Nothing to do once the window is gone, whether it was never built or was already destroyed.
    if (!m_window)
        return;
    Guarded([&] { OnDestroy(); });
    QCoreApplication::instance()->removeEventFilter(m_filter.get());
    m_filter.reset();
    // Deleting the window runs ForgetWindow through its destroyed signal.
    delete m_window;
}

void ZQDialog::EndDialog(int result)
{
    // Only the first call counts; later calls keep the first result.
    if (m_ended)
        return;
    m_ended = true;
    m_result = result;
    // Before the window is shown, as during OnInitDialog, only the result is stored; DoModal then
    // sees m_ended and never runs exec.
    if (m_window && m_window->isVisible())
        m_window->done(result);
}

bool ZQDialog::UpdateData(bool saveAndValidate)
{
    // False before the window exists or after it is gone.
    if (!m_window)
        return false;
    ZQDataExchange dx(*this, saveAndValidate);
    try {
        DoDataExchange(dx);
    } catch (const ZQDataExchange::Failure&) {
        return false;
    }
    return true;
}

QWidget* ZQDialog::GetDlgItem(int id) const
{
    auto found = m_controls.find(id);
    // Null for an id that no control has.
    return found == m_controls.end() ? nullptr : found->second;
}

std::string ZQDialog::GetDlgItemText(int id) const
{
    QWidget* widget = GetDlgItem(id);
    QString text;
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        text = edit->text();
    else if (auto* lines = qobject_cast<QPlainTextEdit*>(widget))
        text = lines->toPlainText().replace('\n', QStringLiteral("\r\n"));
    else if (auto* label = qobject_cast<QLabel*>(widget))
        text = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        text = button->text();
    else if (auto* combo = qobject_cast<QComboBox*>(widget))
        text = combo->currentText();
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        text = group->title();
    // List boxes, trees, report lists, tab bars and unknown ids give empty text.
    return text.toStdString();
}

void ZQDialog::SetDlgItemText(int id, const std::string& text)
{
    QWidget* widget = GetDlgItem(id);
    const QString value = ToQt(text);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(value);
    } else if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) {
        lines->setPlainText(QString(value).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(value);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(value);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // An editable combo takes any text; a drop-down list selects the item whose text matches
        // exactly and case-sensitively, or no item when none matches.
        if (combo->isEditable())
            combo->setEditText(value);
        else
            combo->setCurrentIndex(combo->findText(value));
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(value);
    }
}

int ZQDialog::IsDlgButtonChecked(int id) const
{
    QWidget* widget = GetDlgItem(id);
    // A check box gives 2 when partly checked, 1 when checked and 0 otherwise; a radio button
    // gives 0 or 1, and any other control 0.
    if (auto* check = qobject_cast<QCheckBox*>(widget))
        return check->checkState() == Qt::Checked ? 1 : check->checkState() == Qt::PartiallyChecked ? 2 : 0;
    if (auto* radio = qobject_cast<QRadioButton*>(widget))
        return radio->isChecked() ? 1 : 0;
    return 0;
}

void ZQDialog::CheckDlgButton(int id, int check)
{
    QWidget* widget = GetDlgItem(id);
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        // A box must be tristate to show the partly checked state; any other non-zero value checks
        // it, and a radio takes any non-zero value as checked.
        if (check == 2)
            box->setTristate(true);
        box->setCheckState(check == 2 ? Qt::PartiallyChecked : check ? Qt::Checked : Qt::Unchecked);
    } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        SetRadioChecked(radio, check != 0);
    }
}

void ZQDialog::EnableDlgItem(int id, bool enable)
{
    if (QWidget* widget = GetDlgItem(id))
        widget->setEnabled(enable);
}

void ZQDialog::GotoDlgCtrl(int id)
{
    QWidget* widget = GetDlgItem(id);
    if (!widget)
        return;
    widget->setFocus(Qt::OtherFocusReason);
    // An edit, or the edit of an editable combo, also gets all its text selected, so typing
    // replaces it.
    if (QLineEdit* edit = EditOf(widget))
        edit->selectAll();
}

void ZQDialog::LimitText(int id, int count)
{
    QWidget* widget = GetDlgItem(id);
    QLineEdit* edit = qobject_cast<QLineEdit*>(widget);
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        edit = combo->lineEdit();
    // Only line edits and editable combos are limited; the validator is a child of the edit and
    // lives as long as it does.
    if (edit)
        edit->setValidator(new LengthValidator(count, edit));
}

void ZQDialog::SetWindowText(const std::string& text)
{
    if (m_window)
        m_window->setWindowTitle(ToQt(text));
}

std::string ZQDialog::GetWindowText() const
{
    return m_window ? m_window->windowTitle().toStdString() : std::string();
}

bool ZQDialog::SetTimer(int id, int elapse)
{
    if (!m_window)
        return false;
    // One QTimer per id, owned by the window; a second SetTimer with the same id restarts it with
    // the new interval.
    QTimer*& timer = m_timers[id];
    if (!timer) {
        timer = new QTimer(m_window);
        // Each timeout runs OnTimer inside Guarded; with the window as context, the connection
        // ends with the window.
        QObject::connect(timer, &QTimer::timeout, m_window, [this, id] { Guarded([&] { OnTimer(id); }); });
    }
    // A negative interval is treated as 0.
    timer->start(std::max(elapse, 0));
    return true;
}

void ZQDialog::KillTimer(int id)
{
    auto found = m_timers.find(id);
    // An id that was never set, or was already killed, does nothing.
    if (found == m_timers.end())
        return;
    // The timer may be the one whose signal is running now.
    found->second->stop();
    found->second->deleteLater();
    // The id is free again, so a later SetTimer with it makes a new timer.
    m_timers.erase(found);
}

std::vector<int> ZQDialog::RadioGroupOf(int id) const
{
    // A copy of the whole group holding `id`, in template order, or an empty one when no group
    // holds it.
    for (const std::vector<int>& group : m_radioGroups)
        if (std::find(group.begin(), group.end(), id) != group.end())
            return group;
    return {};
}

bool ZQDialog::OnInitDialog()
{
    // The default fills the controls from the fields; returning true lets DoModal focus the first
    // control.
    UpdateData(false);
    return true;
}

void ZQDialog::DoDataExchange(ZQDataExchange&) {}

void ZQDialog::OnOK()
{
    // A failed check leaves the dialog open, with the focus on the refused control.
    if (UpdateData(true))
        EndDialog(IDOK);
}

void ZQDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

bool ZQDialog::OnCommand(int id, int code)
{
    // By default only clicks on IDOK and IDCANCEL are handled; false for every other id and
    // notification.
    if (code != BN_CLICKED)
        return false;
    if (id == IDOK) {
        OnOK();
        return true;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

bool ZQDialog::PreTranslateMessage(QObject*, QEvent*)
{
    // By default no event is consumed.
    return false;
}

void ZQDialog::OnTimer(int) {}

void ZQDialog::OnDestroy() {}

void ZQDialog::Build()
{
    // The names "dialog<id>" and "id<control id>" let findChild find the window and its controls
    // by name.
    m_window->setObjectName(QStringLiteral("dialog%1").arg(m_template.id));
    m_window->setWindowTitle(ToQt(m_template.caption));
    if (m_template.style & kDialogToolWindow)
        m_window->setWindowFlag(Qt::Tool);
    // The layout is parented to the window and becomes its layout, which PlaceInGrid fetches.
    new QGridLayout(m_window);
    // By template position: texts share the id IDC_STATIC, so an id does
    // not tell which widget is meant.
    std::vector<QWidget*> widgets;
    for (const ZQControlTemplate& control : m_template.controls)
        widgets.push_back(BuildControl(control));
    // The radio groups and the default button are set up only once every control exists, since
    // both look controls up by id.
    BuildRadioGroups();
    ChooseDefaultButton();
    // A text's mnemonic moves the focus to the control after it.
    const auto& controls = m_template.controls;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].kind != ZQControlKind::Static || !HasMnemonic(controls[i].caption))
            continue;
        auto next = std::find_if(controls.begin() + i + 1, controls.end(),
                                 [](const ZQControlTemplate& control) { return TakesFocus(control.kind); });
        if (next != controls.end())
            static_cast<QLabel*>(widgets[i])->setBuddy(widgets[static_cast<std::size_t>(next - controls.begin())]);
    }
}

QWidget* ZQDialog::BuildControl(const ZQControlTemplate& control)
{
    QWidget* widget = MakeWidget(control);
    widget->setObjectName(QStringLiteral("id%1").arg(control.id));
    widget->setEnabled(!(control.style & kStyleDisabled));
    PlaceInGrid(widget, control.cell, control.kind);
    // Registered both ways: by id for GetDlgItem, and by widget for FilterEvent and
    // MoveInRadioGroup.
    m_controls.emplace(control.id, widget);
    m_ids.emplace(widget, control.id);
    ConnectNotifications(widget, control);
    return widget;
}

void ZQDialog::PlaceInGrid(QWidget* widget, const ZQGridCell& cell, ZQControlKind kind)
{
    // The window's layout is the QGridLayout that Build made.
    auto* grid = static_cast<QGridLayout*>(m_window->layout());
    const QRect area = GridRectOf(cell, kind);
    grid->addWidget(widget, area.top(), area.left(), area.height(), area.width());
    // Only group boxes reserve the outer rows and columns.
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        ReserveGroupFrame(*grid, *group, area);
}

void ZQDialog::ConnectNotifications(QWidget* widget, const ZQControlTemplate& control)
{
    const int id = control.id;
    // notify(code) makes a slot that dispatches this control's id with that code; using m_window
    // as the context drops every connection when the window goes.
    auto notify = [this, id](int code) { return [this, id, code] { Dispatch(id, code); }; };
    // Where classes overlap, the more specific class is tested first: CRevListCtrl is a
    // QTreeWidget, so it comes before plain trees, and a CColStrListBox is a QListWidget, so it
    // sends list-box notifications.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        QObject::connect(button, &QAbstractButton::clicked, m_window, notify(BN_CLICKED));
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // textChanged also fires when the program sets the text, so EN_CHANGE also comes during
        // UpdateData(false).
        QObject::connect(edit, &QLineEdit::textChanged, m_window, notify(EN_CHANGE));
    } else if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) {
        QObject::connect(lines, &QPlainTextEdit::textChanged, m_window, notify(EN_CHANGE));
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        QObject::connect(list, &QListWidget::currentRowChanged, m_window, notify(LBN_SELCHANGE));
        QObject::connect(list, &QListWidget::itemDoubleClicked, m_window, notify(LBN_DBLCLK));
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // activated and textEdited fire only for the user's own choice or typing, not for changes
        // the program makes.
        QObject::connect(combo, &QComboBox::activated, m_window, notify(CBN_SELCHANGE));
        if (combo->lineEdit())
            QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, m_window, notify(CBN_EDITCHANGE));
    } else if (auto* list = dynamic_cast<CRevListCtrl*>(widget)) {
        QObject::connect(list, &QTreeWidget::currentItemChanged, m_window, notify(LVN_ITEMCHANGED));
        QObject::connect(list, &QTreeWidget::itemDoubleClicked, m_window, notify(NM_DBLCLK));
    } else if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
        QObject::connect(tree, &QTreeWidget::currentItemChanged, m_window, notify(TVN_SELCHANGED));
    } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
        QObject::connect(tabs, &QTabBar::currentChanged, m_window, notify(TCN_SELCHANGE));
    }
}

void ZQDialog::BuildRadioGroups()
{
    m_radioGroups.clear();
    bool afterRadio = false;
    for (const ZQControlTemplate& control : m_template.controls) {
        const bool radio = control.kind == ZQControlKind::RadioButton;
        // A radio starts a new group when the control before it is not a radio or when it has
        // kStyleGroup; otherwise it joins the open group. Radio A, radio B, a check box, radio C,
        // then radio D with kStyleGroup give {A, B}, {C} and {D}.
        if (radio && (!afterRadio || (control.style & kStyleGroup)))
            m_radioGroups.emplace_back();
        if (radio)
            m_radioGroups.back().push_back(control.id);
        afterRadio = radio;
    }
    for (const std::vector<int>& ids : m_radioGroups) {
        // Each group is a QButtonGroup, exclusive by default, so checking a radio unchecks only
        // the others in its own group.
        auto* group = new QButtonGroup(m_window);
        for (int id : ids)
            group->addButton(static_cast<QRadioButton*>(GetDlgItem(id)));
        m_buttonGroups.push_back(group);
    }
}

void ZQDialog::ChooseDefaultButton()
{
    const ZQControlTemplate* chosen = nullptr;
    for (const ZQControlTemplate& control : m_template.controls) {
        if (control.kind != ZQControlKind::Button)
            continue;
        // A button marked default wins at once; otherwise the first IDOK button is used, and with
        // neither, no button is the default.
        if (control.style & kStyleDefault) {
            chosen = &control;
            break;
        }
        if (control.id == IDOK && !chosen)
            chosen = &control;
    }
    if (chosen)
        static_cast<QPushButton*>(GetDlgItem(chosen->id))->setDefault(true);
}

void ZQDialog::FocusFirstControl()
{
    for (const ZQControlTemplate& control : m_template.controls) {
        QWidget* widget = GetDlgItem(control.id);
        // Controls are tried in template order; disabled ones and ids without a widget are
        // skipped.
        if (!TakesFocus(control.kind) || !widget || !widget->isEnabled())
            continue;
        // A radio group takes the focus on its checked radio.
        if (control.kind == ZQControlKind::RadioButton) {
            // The last checked radio of the group takes the focus; with none checked, the radio
            // reached first keeps it.
            for (int id : RadioGroupOf(control.id))
                if (IsDlgButtonChecked(id))
                    widget = GetDlgItem(id);
        }
        widget->setFocus(Qt::TabFocusReason);
        // As a dialog's first edit offers its text: selected, so that
        // typing replaces it.
        if (QLineEdit* edit = EditOf(widget))
            edit->selectAll();
        return;
    }
}

bool ZQDialog::FilterEvent(QObject* target, QEvent* event)
{
    // Only widgets inside this dialog's window are looked at; events elsewhere go on untouched.
    if (!m_window || !target->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(target);
    if (widget != m_window && !m_window->isAncestorOf(widget))
        return false;
    // EN_KILLFOCUS is sent only for registered line edits, so the inner edit of an editable combo
    // sends none.
    if (event->type() == QEvent::FocusOut && qobject_cast<QLineEdit*>(widget) && m_ids.count(widget))
        Dispatch(m_ids.at(widget), EN_KILLFOCUS);
    if (!IsInput(event->type()))
        return false;
    // An event that a control leaves unhandled goes on to its parent, and
    // past this filter again; only its first receiver counts.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        QWidget* focus = m_window->focusWidget();
        // A key event is judged at the focus widget, or at the window when nothing has the focus.
        if (widget != (focus ? focus : m_window))
            return false;
        bool consumed = false;
        Guarded([&] { consumed = PreTranslateMessage(target, event); });
        if (consumed)
            return true;
        const int step = StepOf(key->key());
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        // Arrow keys without Ctrl or Alt that PreTranslateMessage left alone move within a radio
        // group; other keys go on to the control.
        return event->type() == QEvent::KeyPress && step != 0 && plain && MoveInRadioGroup(widget, step);
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    // A mouse event at a point covered by a child was passed up from that child, which has already
    // been filtered.
    if (widget->childAt(mouse->position().toPoint()))
        return false;
    bool consumed = false;
    Guarded([&] { consumed = PreTranslateMessage(target, event); });
    if (consumed)
        return true;
    // A press on the viewport of a registered tree or report list also reaches OnCommand as
    // NM_CLICK, and the event still goes on to the view.
    if (event->type() == QEvent::MouseButtonPress)
        if (auto* tree = qobject_cast<QTreeWidget*>(widget->parentWidget()); tree && tree->viewport() == widget)
            if (auto known = m_ids.find(tree); known != m_ids.end())
                Dispatch(known->second, NM_CLICK);
    return false;
}

bool ZQDialog::MoveInRadioGroup(QWidget* radio, int step)
{
    // Non-radios and unregistered widgets return false, so their arrow keys work as usual.
    if (!qobject_cast<QRadioButton*>(radio))
        return false;
    auto known = m_ids.find(radio);
    if (known == m_ids.end())
        return false;
    const std::vector<int> group = RadioGroupOf(known->second);
    const auto here = std::find(group.begin(), group.end(), known->second);
    if (here == group.end())
        return false;
    const int count = static_cast<int>(group.size());
    int index = static_cast<int>(here - group.begin());
    // Steps round the group with wraparound, skipping disabled radios, for at most count - 1
    // tries: in a group of 3, step -1 from index 0 reaches index 2. The radio reached is focused
    // and checked, and BN_CLICKED is sent as a click would send it.
    for (int tried = 1; tried < count; ++tried) {
        index = (index + step + count) % count;
        auto* next = static_cast<QRadioButton*>(GetDlgItem(group[index]));
        if (!next->isEnabled())
            continue;
        next->setFocus(Qt::TabFocusReason);
        SetRadioChecked(next, true);
        Dispatch(group[index], BN_CLICKED);
        break;
    }
    // True even when no other radio was enabled, so the arrow key is used up either way.
    return true;
}

void ZQDialog::Dispatch(int id, int code)
{
    // OnCommand's return value is not used here.
    Guarded([&] { OnCommand(id, code); });
}

void ZQDialog::ForgetWindow()
{
    // Connected to the window's destroyed signal; the timers and button groups were children of
    // the window, so only the pointers are dropped, and GetDlgItem returns null from now on.
    m_window = nullptr;
    m_timers.clear();
    m_buttonGroups.clear();
    m_controls.clear();
    m_ids.clear();
}
