#include "ui/mainframe/CDiskInfoDlgBar.h"

#include "common/ZQPath.h"
#include "common/ZQTypedPath.h"
#include "common/ZQUiService.h"
#include "ui/mainframe/CMainFrameVisitor.h"
#include "ui/dialogs/ZQShownName.h"
#include "ui/mainframe/ZQChangeDirVisitor.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// What a folder change that fails says, followed by the folder.
constexpr char kChangeFailed[] = "カレントディレクトリ変更失敗:";

}  // namespace

CDiskInfoDlgBar::CDiskInfoDlgBar(int pane, QWidget* parent) : QWidget(parent), m_pane(pane & 1)
{
    setObjectName(QStringLiteral("dialog162"));
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("id%1").arg(kCaptionId));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("id%1").arg(kPathId));
    m_caption->setBuddy(m_edit);
    m_edit->installEventFilter(this);
    // Typing after Enter, with the focus still in the field, edits again.
    QObject::connect(m_edit, &QLineEdit::textEdited, this, [this] { m_editing = true; });
    Layout();
}

void CDiskInfoDlgBar::SetCaption(const std::string& caption)
{
    m_caption->setText(QString::fromStdString(caption));
}

std::string CDiskInfoDlgBar::GetCaption() const
{
    return m_caption->text().toStdString();
}

void CDiskInfoDlgBar::SetPathText(const std::string& path)
{
    m_folder = path;
    if (m_editing)
        return;
    m_given = path;
    m_edit->setText(QString::fromStdString(ZQShownName::Show(path)));
}

void CDiskInfoDlgBar::EndEdit()
{
    m_editing = false;
    SetPathText(m_folder);
}

std::string CDiskInfoDlgBar::GetPathText() const
{
    return ZQShownName::Restore(m_given, m_edit->text().toStdString());
}

void CDiskInfoDlgBar::FocusPath()
{
    m_edit->setFocus(Qt::OtherFocusReason);
    m_edit->selectAll();
}

QSize CDiskInfoDlgBar::sizeHint() const
{
    return QSize(kEditLeft + 200, m_edit->sizeHint().height() + 2);
}

std::string CDiskInfoDlgBar::TrimPath(const std::string& text)
{
    constexpr char kBlanks[] = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool CDiskInfoDlgBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit) {
        switch (event->type()) {
        case QEvent::FocusIn:
            m_editing = true;
            EditFocus.Emit(true);
            break;
        case QEvent::FocusOut:
            OnFocusOut(static_cast<QFocusEvent*>(event)->reason());
            EditFocus.Emit(false);
            break;
        case QEvent::KeyPress:
            if (OnKey(static_cast<QKeyEvent*>(event)->key()))
                return true;
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool CDiskInfoDlgBar::OnKey(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OnEnter();
        return true;
    case Qt::Key_Escape:
        OnEscape();
        return true;
    case Qt::Key_Tab:
        // Tab goes from the second pane to the first, Shift+Tab from the
        // first to the second; otherwise the focus stays in the field, the
        // bar's only control.
        if (m_pane == 1)
            ActivatePane.Emit(0);
        return true;
    case Qt::Key_Backtab:
        if (m_pane == 0)
            ActivatePane.Emit(1);
        return true;
    default:
        return false;
    }
}

void CDiskInfoDlgBar::OnEnter()
{
    const std::string typed = TrimPath(GetPathText());
    const std::string folder = ZQTypedPath::ToProgram(typed);
    if (folder.empty() && !typed.empty())
        ZQUi().SetStatusText(kChangeFailed + typed);
    else
        CMainFrameVisitor::Post(std::make_unique<ZQChangeDirVisitor>(m_pane, ZQPath(folder)));
    // Until the change arrives the field shows where the pane still is.
    EndEdit();
    ActivatePane.Emit(m_pane);
}

void CDiskInfoDlgBar::OnEscape()
{
    EndEdit();
    ActivatePane.Emit(m_pane);
}

void CDiskInfoDlgBar::OnFocusOut(Qt::FocusReason reason)
{
    // Another window coming to the front, or the field's own context menu,
    // only interrupts the edit; the user comes back to what they typed.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    EndEdit();
}

void CDiskInfoDlgBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
}

void CDiskInfoDlgBar::Layout()
{
    const QRect client = rect();
    m_caption->setGeometry(2, client.top(), kEditLeft - 2, client.height());
    m_edit->setGeometry(kEditLeft, client.top() + 1, std::max(0, client.width() - kEditLeft),
                        std::max(0, client.height() - 2));
}
