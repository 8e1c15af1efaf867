#include "filelist/ZQDirWatchDog.h"

#include <chrono>
#include <thread>
#include <utility>

namespace {

constexpr std::chrono::milliseconds kPollSlice{20};

}  // namespace

ZQDirWatchDog::ZQDirWatchDog(std::string name) : ZQWorkThread(std::move(name)) {}

void ZQDirWatchDog::SetTarget(std::string folder, const ZQFileList* list, int pane)
{
    m_folder = std::move(folder);
    m_list = list;
    m_pane = pane;
}

bool ZQDirWatchDog::Run()
{
    while (!StopRequested())
        std::this_thread::sleep_for(kPollSlice);
    return true;
}
