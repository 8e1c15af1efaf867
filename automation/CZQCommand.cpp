/*
 * Constructs the command object and attaches its call and event adaptors as Qt children.
 * ForceFire_GotEvent converts its three texts and hands them to the events object.
 */
#include "automation/CZQCommand.h"

#include "automation/ZQAutomationEvents.h"
#include "ZQCommandAdaptor.h"

CZQCommand::CZQCommand(ZQAutomationHost& host, ZQAutomationEvents& events) : CZQAutomationObject(host, events)
{
    new IZQCommandAdaptor(this);
    new _IZQCommandEventsAdaptor(this);
}

void CZQCommand::ForceFire_GotEvent(const QString& bstrTitle, const QString& bstrStatus, const QString& bstrInfo)
{
    Events().ForceFire_GotEvent(bstrTitle.toStdString(), bstrStatus.toStdString(), bstrInfo.toStdString());
}
