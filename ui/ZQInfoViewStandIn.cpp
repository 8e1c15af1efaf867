/*
 * Draws a placeholder for a pane's information view: the current folder's display path on one line
 * and the entry count on the next, in colours set by SetColors. It reads the pane's list from the
 * folder factory each time it paints, so any update() call shows the current state, and an absent
 * factory or list leaves only the background.
 */
#include "ui/ZQInfoViewStandIn.h"

#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFolderFactory.h"
#include "ui/ZQColorRef.h"
#include "ui/framework/ZQFontSubstitution.h"

#include <QPainter>

// `pane & 1` keeps only the low bit, so 2 maps to pane 0 and 3 to pane 1.
ZQInfoViewStandIn::ZQInfoViewStandIn(int pane, QWidget* parent) : QWidget(parent), m_pane(pane & 1)
{
    setObjectName(QStringLiteral("infoView%1").arg(m_pane));
    // The paint event fills the whole rectangle, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont font(QString::fromStdString(ZQFontSubstitution::FamilyFor("ＭＳ ゴシック")));
    font.setPixelSize(12);
    setFont(font);
}

void ZQInfoViewStandIn::SetColors(plat::DWORD back, plat::DWORD info, plat::DWORD normal, plat::DWORD directory)
{
    m_back = back;
    m_info = info;
    m_normal = normal;
    m_directory = directory;
    // Repaints so the new colours show at once; m_normal is stored but not used when painting.
    update();
}

QSize ZQInfoViewStandIn::sizeHint() const
{
    return QSize(160, 40);
}

void ZQInfoViewStandIn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(m_back));
    ZQFolderFactory* factory = ZQFolderFactory::GetExistingInstance();
    const ZQFileOperator* list = factory ? factory->GetCurrentList(m_pane) : nullptr;
    // Without a factory or a list only the background is drawn.
    if (!list)
        return;
    const QString path = QString::fromStdString(list->GetDisplayPath());
    const QString count = QStringLiteral("%1 個").arg(list->GetListedCount());
    const QRect area = rect().adjusted(4, 2, -4, -2);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    painter.setPen(ToQColor(m_directory));
    painter.drawText(area, flags, path);
    painter.setPen(ToQColor(m_info));
    // The count line is placed one font height below the path, inside the same 4 × 2 pixel inset.
    painter.drawText(area.adjusted(0, fontMetrics().height(), 0, 0), flags, count);
}
