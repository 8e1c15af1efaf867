/*
 * Registers the event type once, at the first call; later calls return the same type.
 */
#include "ui/framework/ZQCommandEvent.h"

QEvent::Type ZQCommandEvent::EventType()
{
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}
