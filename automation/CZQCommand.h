#pragma once
// The command object at /ZQCommand: raises GotEvent, the command progress
// that the command threads report, for a client that asks it to.

#include "automation/CZQAutomationObject.h"

class CZQCommand final : public CZQAutomationObject {
public:
    CZQCommand(ZQAutomationHost& host, ZQAutomationEvents& events);

    void ForceFire_GotEvent(const QString& bstrTitle, const QString& bstrStatus, const QString& bstrInfo);
};
