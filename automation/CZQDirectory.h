#pragma once
// The directory object at /ZQDirectory: the settings folder and the
// running program's full path, for programs that work beside zqy.

#include "automation/CZQAutomationObject.h"

class CZQDirectory final : public CZQAutomationObject {
public:
    CZQDirectory(ZQAutomationHost& host, ZQAutomationEvents& events);

    QString GetUserHome();
    QString GetZQFullPath();
};
