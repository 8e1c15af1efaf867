#include "app/core/ZQExecFileTray.h"

#include "options/ZQOptions.h"
#include "workers/ZQThreadList.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

class ZQExecFileTrayTest : public ::testing::Test {
protected:
    ZQExecFileTrayTest() { ZQOptions::ConfigDir.Set(plat::FromHost(m_tree.Root())); }
    ~ZQExecFileTrayTest() override { ZQOptions::ConfigDir.Set(ZQPath()); }

    ZQScriptedUiService m_ui;
    ZQTempTree m_tree;
};

TEST_F(ZQExecFileTrayTest, TellsThatATrayCannotRunYetAndIgnoresAMissingOne)
{
    EXPECT_EQ(GetAutoexecTrayPath().GetText(), plat::FromHost(m_tree.Root()) + "\\autoexec.ftr");
    for (bool exists : {false, true}) {
        SCOPED_TRACE(exists);
        if (exists)
            m_tree.Add("autoexec.ftr", "tray");
        auto* thread = new ZQExecFileTray(GetAutoexecTrayPath());
        ZQWorkThreadRef keep = thread->GetSelfRef();
        EXPECT_EQ(thread->GetName(), "exec file tray");
        ASSERT_TRUE(thread->Start());
        ASSERT_TRUE(thread->StopAndWait(std::chrono::seconds(10)));
        EXPECT_EQ(m_ui.StatusTexts().size(), exists ? 1u : 0u);
    }
    EXPECT_NE(m_ui.StatusTexts().at(0).find("autoexec.ftr"), std::string::npos);
}

TEST_F(ZQExecFileTrayTest, RunnerIsRegisteredUntilPurgedAfterItsEnd)
{
    ZQThreadList* threads = ZQThreadList::Get();
    ASSERT_NE(threads, nullptr);
    threads->Purge();
    ASSERT_EQ(threads->RunningNames(), "");
    RunAutoexecTray();
    EXPECT_EQ(threads->RunningNames(), "exec file tray ");
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (threads->AnyRunning() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(threads->RunningNames(), "");
}

}  // namespace
