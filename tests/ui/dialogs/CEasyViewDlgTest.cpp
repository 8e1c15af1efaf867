/*
 * Tests a dialog that waits on a viewer process handle stored in `process`. It ends by itself as
 * IDCANCEL once the process exits; while the process runs, a held Shift ends it as IDOK and a held
 * Control as IDCANCEL, read from keys pressed outside the dialog. The viewer keeps running after
 * the dialog ends, so the test terminates and closes each handle itself.
 */
#include "ui/dialogs/CEasyViewDlg.h"

#include "common/ZQWinConstants.h"
#include "platform/ChangeApi.h"
#include "platform/FileApi.h"
#include "platform/ProcessApi.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScriptedUiService.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

namespace {

class CEasyViewDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    // Starts `argv` with a fixed PATH and returns the process handle; the caller must close it.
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
    // This process exits after 0.2 s, so DoModal returns without any key.
    plat::HANDLE shortLived = Start({"sh", "-c", "sleep 0.2"});
    CEasyViewDlg ended;
    ended.process = shortLived;
    EXPECT_EQ(ended.DoModal(), IDCANCEL);
    // A zero timeout returning WAIT_OBJECT_0 confirms the process had exited by then.
    EXPECT_EQ(plat::WaitForSingleObject(shortLived, 0), plat::WAIT_OBJECT_0);
    plat::CloseHandle(shortLived);

    struct Row {
        unsigned int keys;
        int result;
    };
    // The keys are pressed elsewhere, as while the viewer has the keyboard;
    // the keys of our own last input event say nothing is held.
    QWidget elsewhere;
    ui.SetAsyncKeys(0);
    for (const Row& row : {Row{MK_SHIFT, IDOK}, Row{MK_CONTROL, IDCANCEL}}) {
        plat::HANDLE viewer = Start({"sleep", "60"});
        // Each row maps to one key and its modifier: MK_SHIFT presses Shift, anything else
        // Control.
        const Qt::Key key = row.keys == MK_SHIFT ? Qt::Key_Shift : Qt::Key_Control;
        const Qt::KeyboardModifier modifier = row.keys == MK_SHIFT ? Qt::ShiftModifier : Qt::ControlModifier;
        QTest::keyPress(&elsewhere, key, modifier);
        CEasyViewDlg dialog;
        dialog.process = viewer;
        EXPECT_EQ(dialog.DoModal(), row.result);
        QTest::keyRelease(&elsewhere, key);
        // The viewer keeps running either way: ending it is the opener's.
        EXPECT_EQ(plat::WaitForSingleObject(viewer, 0), plat::WAIT_TIMEOUT);
        // Each viewer is terminated and closed here, so no sleeping process outlives the row.
        plat::TerminateProcess(viewer, 0);
        plat::CloseHandle(viewer);
    }
}

}  // namespace
