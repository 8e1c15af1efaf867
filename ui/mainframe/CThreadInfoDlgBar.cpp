/*
 * Shows a cancel button and a progress bar for each of the two command slots. Clicks on the button
 * and double-clicks on a bar become command events posted to the top-level window. The keys that
 * IsLeavingKey lists emit ReturnFocus, whether the bar itself or its cancel button receives them.
 * Layout puts the button at the left and splits the rest of the width equally between the two bars
 * on every resize.
 */
#include "ui/mainframe/CThreadInfoDlgBar.h"

#include "ui/mainframe/CProgressBar.h"
#include "common/commands/ZQCommandIds.h"
#include "platform/VolumeApi.h"
#include "ui/framework/ZQCommandEvent.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr char kInitialText[] = "Thread Info";

}  // namespace

CThreadInfoDlgBar::CThreadInfoDlgBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dialog187"));
    m_cancel = new QPushButton(QStringLiteral("中止"), this);
    m_cancel->setObjectName(QStringLiteral("id%1").arg(kCmdThreadCancel));
    // Catches key presses while the button has the focus, before the button handles them.
    m_cancel->installEventFilter(this);
    connect(m_cancel, &QPushButton::clicked, this, [this] { PostCommand(kCmdThreadCancel); });
    const int ids[2] = {kSlot0BarId, kSlot1BarId};
    for (int slot = 0; slot < 2; ++slot) {
        m_bars[slot] = new CProgressBar(this);
        m_bars[slot]->setObjectName(QStringLiteral("id%1").arg(ids[slot]));
        // The bars show this text until SetSlot gives them a slot's text.
        m_bars[slot]->SetText(kInitialText);
    }
    Layout();
}

void CThreadInfoDlgBar::SetSlot(int slot, const std::string& text, int percent)
{
    CProgressBar* bar = GetBar(slot);
    if (!bar)
        return;
    // The text passes through plat::NameForDisplay before it is shown.
    bar->SetText(plat::NameForDisplay(text));
    bar->SetPercent(percent);
    bar->update();
}

CProgressBar* CThreadInfoDlgBar::GetBar(int slot) const
{
    return slot == 0 || slot == 1 ? m_bars[slot] : nullptr;
}

QSize CThreadInfoDlgBar::sizeHint() const
{
    // The extra 4 pixels leave 2 above and 2 below the button.
    return QSize(400, m_cancel->sizeHint().height() + 4);
}

bool CThreadInfoDlgBar::event(QEvent* event)
{
    // Tab never walks the bar's controls: it leaves the bar like the
    // other keys of the list.
    if (event->type() == QEvent::KeyPress && IsLeavingKey(static_cast<QKeyEvent*>(event)->key())) {
        ReturnFocus.Emit();
        return true;
    }
    return QWidget::event(event);
}

bool CThreadInfoDlgBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_cancel && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (IsLeavingKey(key)) {
            ReturnFocus.Emit();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool CThreadInfoDlgBar::IsLeavingKey(int key) const
{
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

void CThreadInfoDlgBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
}

void CThreadInfoDlgBar::Layout()
{
    const QSize button = m_cancel->sizeHint();
    // The button keeps its hint size, 2 pixels from the left and centred vertically.
    m_cancel->setGeometry(2, (height() - button.height()) / 2, button.width(), button.height());
    // With width 600 and a button 80 wide, each bar is (600 − 80 − 15) / 2 = 252 wide. The bars
    // start at x 90 and x 347, with 5 pixels between them. A bar width below 0 is clamped to 0.
    const int w = std::max(0, (width() - button.width() - 15) / 2);
    const int h = std::max(0, height() - 2);
    m_bars[0]->setGeometry(button.width() + 10, 2, w, h);
    m_bars[1]->setGeometry(button.width() + w + 15, 2, w, h);
    update();
}

void CThreadInfoDlgBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // The point and the bars' geometry are both in this widget's coordinates. The first bar asks
    // for slot 0's report and the second bar for slot 1's.
    if (m_bars[0]->geometry().contains(point))
        PostCommand(kCmdShowReportLeft);
    else if (m_bars[1]->geometry().contains(point))
        PostCommand(kCmdShowReportRight);
    QWidget::mouseDoubleClickEvent(event);
}

void CThreadInfoDlgBar::PostCommand(int id)
{
    // The event is posted, so the window handles it from the event loop after this handler has
    // returned.
    QCoreApplication::postEvent(window(), new ZQCommandEvent(id));
}
