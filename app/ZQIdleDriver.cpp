#include "app/ZQIdleDriver.h"

#include "app/core/ZQIdleSteps.h"

#include <QAbstractEventDispatcher>
#include <QThread>

ZQIdleDriver::ZQIdleDriver(ZQIdleSteps& steps) : m_steps(steps)
{
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &ZQIdleDriver::OnAboutToBlock);
}

void ZQIdleDriver::OnAboutToBlock()
{
    if (thread()->loopLevel() != 1)
        return;
    try {
        m_steps.RunIdlePeriod();
    } catch (...) {
        // Idle work is best effort; the next period tries again.
    }
}
