/*
 * Keeps the title and text behind one mutex; each getter returns a copy made under it, so readers
 * never see a text mid-append.
 */
#include "workers/ZQCommandReport.h"

void ZQCommandReport::SetTitle(const std::string& title)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_title = title;
}

std::string ZQCommandReport::GetTitle() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_title;
}

void ZQCommandReport::AppendText(const std::string& text)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_text += text;
}

void ZQCommandReport::AppendNewLine()
{
    AppendText("\r\n");
}

std::string ZQCommandReport::GetText() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_text;
}
