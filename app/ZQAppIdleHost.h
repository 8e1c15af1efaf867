#pragma once
// The idle steps' view of the running program: the file views' icon
// readers, the thread registry, the bitmap cache and the services object.
// Archive folders keep the stand-in step of ZQIdleHost until they are
// built. User-interface thread only.

#include "app/ZQIdleHost.h"

class CMainFrame;

class ZQAppIdleHost final : public ZQIdleHost {
public:
    /// `frame` may be null (before it exists and after it has gone).
    void SetFrame(CMainFrame* frame) { m_frame = frame; }

    void StartIconReadersIfNeeded() override;
    void PurgeThreads() override;
    void PurgeBitmapCache() override;
    bool ServicesOnIdle() override;

private:
    CMainFrame* m_frame = nullptr;
};
