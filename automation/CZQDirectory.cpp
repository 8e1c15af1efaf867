/*
 * Exposes two host strings, the user home and the program path, as QString. The constructor
 * attaches the bus adaptors.
 */
#include "automation/CZQDirectory.h"

#include "automation/ZQAutomationHost.h"
#include "ZQDirectoryAdaptor.h"

CZQDirectory::CZQDirectory(ZQAutomationHost& host, ZQAutomationEvents& events) : CZQAutomationObject(host, events)
{
    new IZQDirectoryAdaptor(this);
    new _IZQDirectoryEventsAdaptor(this);
}

QString CZQDirectory::GetUserHome()
{
    return QString::fromStdString(Host().GetUserHome());
}

QString CZQDirectory::GetZQFullPath()
{
    return QString::fromStdString(Host().GetProgramPath());
}
