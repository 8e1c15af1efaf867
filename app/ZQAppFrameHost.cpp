#include "app/ZQAppFrameHost.h"

#include "app/CFilerDoc.h"
#include "options/ZQOptions.h"
#include "common/ZQHook.h"
#include "operations/ZQCommandThread.h"

namespace {

constexpr int kAboutCommand = 57664;

}  // namespace

int ZQAppFrameHost::TranslateAccelerator(const ZQKeyCode& key)
{
    // Without a key file the window's own table binds only Alt+1 and
    // Alt+2, to commands nothing handles: no key runs anything.
    const ZQAccelTable* table = m_doc.GetDefaultAccelerator();
    return table && key.vk ? table->Translate(key.vk, key.flags) : 0;
}

void ZQAppFrameHost::ReloadKeyTable()
{
    m_doc.FreeKeyTable();
    m_doc.LoadKeyFile();
}

void ZQAppFrameHost::SaveOptions()
{
    ::SaveOptions();
}

void ZQAppFrameHost::ReloadOptions()
{
    ::LoadOptions();
}

bool ZQAppFrameHost::OnAppCommand(int id)
{
    if (id != kAboutCommand)
        return false;
    SayNotBuiltYet("バージョン情報");
    return true;
}

bool ZQAppFrameHost::AnyCommandBusy()
{
    return ZQCommandThread::AnyCommandBusy();
}

void ZQAppFrameHost::ShutdownServices()
{
    if (m_shutdown)
        m_shutdown();
}
