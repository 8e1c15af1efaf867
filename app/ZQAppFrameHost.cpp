#include "app/ZQAppFrameHost.h"

#include "app/core/CFilerDoc.h"
#include "app/core/ZQAboutReport.h"
#include "app/core/ZQAppServices.h"
#include "common/ZQHook.h"
#include "common/ZQVersion.h"
#include "common/commands/ZQCommandIds.h"
#include "operations/ZQCommandThread.h"
#include "options/ZQOptions.h"
#include "ui/commands/ZQCommandDispatcher.h"
#include "ui/dialogs/CAboutDlg.h"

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
    m_doc.ShowNotice();
}

void ZQAppFrameHost::SaveOptions()
{
    ::SaveOptions();
}

void ZQAppFrameHost::ReloadOptions()
{
    ::LoadOptions();
}

void ZQAppFrameHost::RegisterCommands(ZQCommandDispatcher& commands)
{
    commands.Register(ZQCommandDispatcher::kApplication, kCmdAbout, [](int) { ShowAbout(); });
}

void ZQAppFrameHost::ShowAbout()
{
    CAboutDlg about(FormatAboutTitle(kProgramVersion), BuildAboutReport(ZQAppServices::GetArchivers().get()));
    about.DoModal();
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
