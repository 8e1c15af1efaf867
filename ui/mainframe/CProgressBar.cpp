/*
 * Paints a progress bar: the done width in highlight colours, the rest in button colours, with the
 * text drawn once per part, clipped to that part, in the parent's font.
 */
#include "ui/mainframe/CProgressBar.h"

#include <QPainter>

#include <algorithm>

CProgressBar::CProgressBar(QWidget* parent) : QWidget(parent)
{
    // Both fills together cover every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CProgressBar::SetPercent(int percent)
{
    m_percent = std::clamp(percent, 0, 100);
}

void CProgressBar::SetText(const std::string& text)
{
    m_text = QString::fromStdString(text);
}

void CProgressBar::paintEvent(QPaintEvent*)
{
    const QRect all = rect();
    // For example, a 200-pixel bar at 37% gives a done part 74 pixels wide; the integer division
    // rounds down.
    const int done = DoneWidth(all.width(), m_percent);
    const QRect doneRect(0, 0, done, all.height());
    const QRect restRect(done, 0, all.width() - done, all.height());
    const QPalette& colours = palette();
    const QFont font = parentWidget() ? parentWidget()->font() : this->font();
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

    QPainter painter(this);
    painter.setFont(font);
    painter.fillRect(doneRect, colours.color(QPalette::Highlight));
    painter.fillRect(restRect, colours.color(QPalette::Button));
    // The same text twice, each clipped to its own part.
    painter.setClipRect(doneRect);
    painter.setPen(colours.color(QPalette::HighlightedText));
    painter.drawText(all.adjusted(2, 0, 0, 0), flags, m_text);
    painter.setClipRect(restRect);
    painter.setPen(colours.color(QPalette::ButtonText));
    painter.drawText(all.adjusted(2, 0, 0, 0), flags, m_text);
}
