#include "automation/CZQAutomationObject.h"

#include "automation/ZQAutomationError.h"
#include "common/ZQTypedPath.h"

CZQAutomationObject::CZQAutomationObject(ZQAutomationHost& host, ZQAutomationEvents& events)
    : m_host(host), m_events(events)
{
}

const ZQAutomationError* CZQAutomationObject::TakeError()
{
    return std::exchange(m_error, nullptr);
}

void CZQAutomationObject::Fail(const ZQAutomationError& error, const std::string& message)
{
    m_errorMessage = message.empty() ? std::string(error.message) : message;
    if (calledFromDBus())
        sendErrorReply(QString::fromLatin1(error.name), QString::fromStdString(m_errorMessage));
    else
        m_error = &error;
}

bool CZQAutomationObject::CheckPane(int pane)
{
    if (static_cast<unsigned int>(pane) < 2)
        return true;
    Fail(ZQAutomationError::kInvalidPane);
    return false;
}

std::string CZQAutomationObject::PathArgument(const QString& text)
{
    const std::string typed = text.toStdString();
    const std::string path = ZQTypedPath::ToProgram(typed);
    // A host folder under no drive letter stays as given, so that the
    // change of folder names it when it says it cannot be opened.
    return path.empty() ? typed : path;
}
