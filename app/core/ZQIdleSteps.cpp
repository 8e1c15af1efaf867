#include "app/core/ZQIdleSteps.h"

#include "app/core/ZQIdleHost.h"

#include <initializer_list>

bool ZQIdleSteps::OnIdle(long count)
{
    switch (count) {
    case kIconReaders:
        m_host.StartIconReadersIfNeeded();
        return true;
    case kPurgeThreads:
        m_host.PurgeThreads();
        return true;
    case kPurgeArchiveFolders:
        m_host.PurgeArchiveFolders();
        return true;
    case kPurgeBitmaps:
        m_host.PurgeBitmapCache();
        return true;
    case kServices:
        return !m_host.ServicesOnIdle();
    default:
        return count < kLast;
    }
}

void ZQIdleSteps::RunIdlePeriod()
{
    // Counts without a step do nothing but ask for the next call, so only
    // the counts that carry one need to be made.
    for (long count : {kIconReaders, kPurgeThreads, kPurgeArchiveFolders, kPurgeBitmaps, kServices, kLast})
        if (!OnIdle(count))
            return;
}
