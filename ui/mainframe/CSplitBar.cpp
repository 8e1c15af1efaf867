/*
 * Provides a splitter whose handles send a command event, synchronously, to the top-level window
 * when a left-button drag of a handle ends. It also reads the sizes of the first two cells, with 0
 * for a cell that does not exist.
 */
#include "ui/mainframe/CSplitBar.h"

#include "common/commands/ZQCommandIds.h"
#include "ui/framework/ZQCommandEvent.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace {

class SplitHandle final : public QSplitterHandle {
public:
    SplitHandle(Qt::Orientation orientation, QSplitter* parent) : QSplitterHandle(orientation, parent) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The base class finishes the move first, so the sizes are final when the window reads
        // them during sendEvent.
        QSplitterHandle::mouseReleaseEvent(event);
        if (event->button() != Qt::LeftButton)
            return;
        ZQCommandEvent moved(kCmdSplitBarMoved);
        QCoreApplication::sendEvent(window(), &moved);
    }
};

}  // namespace

CSplitBar::CSplitBar(Qt::Orientation orientation, QWidget* parent) : QSplitter(orientation, parent)
{
    // The cells resize live while a handle is dragged.
    setOpaqueResize(true);
}

int CSplitBar::FirstSize() const
{
    const QList<int> cells = sizes();
    return cells.size() > 0 ? cells[0] : 0;
}

int CSplitBar::SecondSize() const
{
    const QList<int> cells = sizes();
    return cells.size() > 1 ? cells[1] : 0;
}

QSplitterHandle* CSplitBar::createHandle()
{
    return new SplitHandle(orientation(), this);
}
