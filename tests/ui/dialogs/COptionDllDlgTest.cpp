/*
 * Tests the library options dialog against a wrapper set in which only the UNLHA32 and TAR32
 * wrappers are built, from the test archiver directory. The first test clicks two settings buttons
 * and expects one information box per library saying it has no settings. It also expects the
 * buttons of a library that is not loaded to stay disabled. The second test checks that each
 * settings button sits to the right of its use box and within the box's height. Boxes are read
 * back from the scripted UI service.
 */
#include "ui/dialogs/COptionDllDlg.h"

#include "archiverwrap/ZQArchiverFactory.h"
#include "common/ZQWinConstants.h"
#include "options/ZQOptions.h"
#include "platform/VolumeApi.h"
#include "tests/app/ZQTestApplication.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/ui/dialogs/ZQDialogDriver.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>
#include <utility>

namespace {

// UNLHA32 and TAR32 as built with the program; the others are not loaded.
class BuiltWrappers final : public ZQArchiverWrappers {
public:
    BuiltWrappers()
        : m_unlha(CreateUnlha32(plat::FromHost(ZQY_TEST_ARCHIVER_DIR))),
          m_tar(CreateTar32(plat::FromHost(ZQY_TEST_ARCHIVER_DIR)))
    {
    }
    // Any library other than the two built ones gets null.
    ZQArchiver* Find(plat::DWORD library) override
    {
        if (library == ZQOptions::kDllUnlha32)
            return m_unlha.get();
        return library == ZQOptions::kDllTar32 ? m_tar.get() : nullptr;
    }

private:
    std::unique_ptr<ZQUnlha32> m_unlha;
    std::unique_ptr<ZQTar32> m_tar;
};

TEST(COptionDllDlgTest, ALoadedLibrarysSettingsButtonSaysItHasNoSettings)
{
    EnsureTestApplication();
    ZQScriptedUiService ui;
    BuiltWrappers wrappers;
    // Both asserts stop the test early if the wrappers did not load from the test directory, so a
    // missing build output fails here rather than in the box checks.
    ASSERT_NE(wrappers.Find(ZQOptions::kDllUnlha32), nullptr);
    ASSERT_TRUE(wrappers.Find(ZQOptions::kDllUnlha32)->IsUsable());
    COptionDllDlg dialog;
    dialog.wrappers = &wrappers;
    bool ishOffered = true;
    WhenShown(dialog, [&] {
        Click(dialog, 1363);
        Click(dialog, 1389);
        // The two other buttons' enabled state is sampled while the dialog is still open, and
        // either one being enabled fails the last check.
        ishOffered = dialog.GetDlgItem(1366)->isEnabled() || dialog.GetDlgItem(1367)->isEnabled();
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    const std::vector<ZQScriptedUiService::ShownBox> boxes = ui.Boxes();
    // Exactly two boxes are expected, one per click and in click order, so the first belongs to
    // UNLHA32 and the second to TAR32.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "UNLHA32.DLLには設定できる項目がありません");
    EXPECT_EQ(boxes[1].text, "TAR32.DLLには設定できる項目がありません");
    for (const auto& box : boxes) {
        EXPECT_EQ(box.caption, "DLLの設定");
        EXPECT_EQ(box.type, MB_OK | MB_ICONINFORMATION);
    }
    EXPECT_FALSE(ishOffered) << "a library that is not loaded offers no button";
}

TEST(COptionDllDlgTest, EachLibrarysSettingsButtonsSitOnItsUseBoxsRow)
{
    EnsureTestApplication();
    ZQScriptedUiService ui;
    COptionDllDlg dialog;
    // (use box, settings button)
    const std::pair<int, int> rows[] = {{1320, 1363}, {1362, 1364}, {1365, 1366}, {1365, 1367},
                                        {1386, 1388}, {1387, 1389}, {1458, 1459}, {1547, 1548}};
    WhenShown(dialog, [&] {
        for (const auto& [box, button] : rows) {
            SCOPED_TRACE(button);
            const QRect boxRect = dialog.GetDlgItem(box)->geometry();
            const QRect buttonRect = dialog.GetDlgItem(button)->geometry();
            // A 2-pixel allowance applies above and below the box: a box spanning y 100 to 120
            // accepts a button centred anywhere from 98 to 122.
            EXPECT_GE(buttonRect.center().y(), boxRect.top() - 2);
            EXPECT_LE(buttonRect.center().y(), boxRect.bottom() + 2);
            EXPECT_GT(buttonRect.left(), boxRect.right());
        }
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

}  // namespace
