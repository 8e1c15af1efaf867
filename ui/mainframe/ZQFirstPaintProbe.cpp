#include "ui/mainframe/ZQFirstPaintProbe.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <chrono>

void ZQFirstPaintProbe::InstallIfAsked(QWidget& window, std::function<void()> then)
{
    const QString file = qEnvironmentVariable("ZQY_FIRST_PAINT_PROBE");
    if (!file.isEmpty())
        new ZQFirstPaintProbe(window, file, std::move(then));
}

ZQFirstPaintProbe::ZQFirstPaintProbe(QWidget& window, QString file, std::function<void()> then)
    : QObject(&window), m_window(window), m_file(std::move(file)), m_then(std::move(then))
{
    // The window itself gets no paint event where its children cover it,
    // so whatever of it paints first counts.
    qApp->installEventFilter(this);
}

bool ZQFirstPaintProbe::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = event->type() == QEvent::Paint ? qobject_cast<QWidget*>(watched) : nullptr;
    if (widget && widget->window() == &m_window) {
        qApp->removeEventFilter(this);
        // The window paints its children and puts the picture on the
        // screen in the same pass; the reading is taken after that pass.
        QTimer::singleShot(0, this, [this] { WriteReading(); });
    }
    return false;
}

void ZQFirstPaintProbe::WriteReading()
{
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    QFile file(m_file);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QByteArray::number(seconds, 'f', 6));
    file.close();
    if (m_then)
        m_then();
}
