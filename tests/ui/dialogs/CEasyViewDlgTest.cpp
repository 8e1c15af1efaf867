#include "ui/dialogs/CEasyViewDlg.h"

#include "common/ZQWinConstants.h"
#include "platform/ChangeApi.h"
#include "platform/FileApi.h"
#include "platform/ProcessApi.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScriptedUiService.h"

#include <gtest/gtest.h>

namespace {

class CEasyViewDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    plat::HANDLE Start(const std::vector<std::string>& argv)
    {
        plat::PROCESS_INFORMATION info;
        EXPECT_TRUE(plat::CreateProcess(argv, {"PATH=/usr/bin:/bin"}, "", &info));
        return info.hProcess;
    }

    ZQScriptedUiService ui;
};

TEST_F(CEasyViewDlgTest, TheDialogEndsWithTheViewerAndAsTheKeysSay)
{
    plat::HANDLE shortLived = Start({"sh", "-c", "sleep 0.2"});
    CEasyViewDlg ended;
    ended.process = shortLived;
    EXPECT_EQ(ended.DoModal(), IDCANCEL);
    EXPECT_EQ(plat::WaitForSingleObject(shortLived, 0), plat::WAIT_OBJECT_0);
    plat::CloseHandle(shortLived);

    struct Row {
        unsigned int keys;
        int result;
    };
    for (const Row& row : {Row{MK_SHIFT, IDOK}, Row{MK_CONTROL, IDCANCEL}}) {
        plat::HANDLE viewer = Start({"sleep", "60"});
        ui.SetAsyncKeys(row.keys);
        CEasyViewDlg dialog;
        dialog.process = viewer;
        EXPECT_EQ(dialog.DoModal(), row.result);
        // The viewer keeps running either way: ending it is the opener's.
        EXPECT_EQ(plat::WaitForSingleObject(viewer, 0), plat::WAIT_TIMEOUT);
        plat::TerminateProcess(viewer, 0);
        plat::CloseHandle(viewer);
    }
}

}  // namespace
