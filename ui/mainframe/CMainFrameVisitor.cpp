/*
 * Hands a main-frame visitor to the user-interface service. Post wraps an owned visitor in an
 * event queued to the main window, while Send wraps this visitor by reference and delivers it
 * directly, returning the service's answer.
 */
#include "ui/mainframe/CMainFrameVisitor.h"

#include "ui/mainframe/ZQVisitMainFrameEvent.h"
#include "ui/framework/ZQQtUiService.h"

bool CMainFrameVisitor::Post(std::unique_ptr<CMainFrameVisitor> visitor)
{
    ZQQtUiService* service = ZQQtUiService::Instance();
    if (!service || !visitor)
        return false;
    return service->PostToMainWindow(std::make_unique<ZQVisitMainFrameEvent>(std::move(visitor)));
}

bool CMainFrameVisitor::Send()
{
    ZQQtUiService* service = ZQQtUiService::Instance();
    if (!service)
        return false;
    ZQVisitMainFrameEvent event(*this);
    return service->SendToMainWindow(event);
}
