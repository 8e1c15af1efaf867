/*
 * Sets up a file view under a user-interface service that is installed as the hook for as long as
 * the object lives. It then drives the folder factory's first pane, pumping the Qt event loop
 * until the change of folder ends. Each wait ends by rendering the view into an offscreen image,
 * so the paint is part of what is timed.
 */
#include "bench/ZQBenchPane.h"

#include "filelist/ZQFileOperator.h"
#include "filelist/ZQFolderFactory.h"

#include <QCoreApplication>

double SecondsSince(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

ZQBenchPane::ZQBenchPane() : m_view(0)
{
    UiServiceHook().Install(&m_ui);
    m_ui.SetMainWindow(&m_window);
    m_view.resize(1280, 800);
    m_view.OnInitialUpdate();
    m_image = QImage(m_view.size(), QImage::Format_RGB32);
}

ZQBenchPane::~ZQBenchPane()
{
    // Undoes the constructor's two steps in reverse order.
    m_ui.SetMainWindow(nullptr);
    UiServiceHook().Install(nullptr);
}

void ZQBenchPane::Settle()
{
    ZQFolderFactory* factory = ZQFolderFactory::GetInstance();
    while (factory && factory->IsChangingFolder())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    m_view.render(&m_image);
}

bool ZQBenchPane::ChangeTo(const std::string& folder)
{
    ZQFolderFactory* factory = ZQFolderFactory::GetInstance();
    if (!factory || !factory->ChangeFolderOfCurrentTab(0, ZQPath(folder), {}, false))
        return false;
    const auto shows = [&] {
        const ZQFileOperator* list = factory->GetCurrentList(0);
        return list && (list->GetPath().GetText() == folder || list->GetRealPath().GetText() == folder);
    };
    const auto start = std::chrono::steady_clock::now();
    // The change ending is not enough: the loop also waits for the current list to name the
    // folder, and gives up after 120 seconds.
    while (factory->IsChangingFolder() || !shows()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (SecondsSince(start) > 120)
            return false;
    }
    m_view.render(&m_image);
    return true;
}
