/*
 * Tests that ZQMainFrameSettings::Load gives defaults when nothing is stored, and that SaveWindow
 * and SaveColors write values that Load reads back under the profile key names other readers
 * expect. It also tabulates when a window placement counts as maximised. Each test creates a
 * ZQPrivateHome before it touches any settings.
 */
#include "ui/mainframe/ZQMainFrameSettings.h"

#include "platform/Profile.h"
#include "tests/support/ZQScopedDrives.h"

#include <gtest/gtest.h>

namespace {

TEST(ZQMainFrameSettingsTest, MissingValuesTakeTheirDefaults)
{
    ZQPrivateHome home;
    ZQMainFrameSettings settings;
    settings.Load();
    EXPECT_EQ(settings.splitPos, 80);
    EXPECT_EQ(settings.infoPercent, 5000);
    EXPECT_EQ(settings.viewPercent, 5000);
    EXPECT_TRUE(settings.reBarBreak);
    EXPECT_EQ(settings.reBarPercent, 5000);
    // The default placement, flags 3 and showCmd 5, counts as not maximised in the table below.
    EXPECT_EQ(settings.placement.flags, 3);
    EXPECT_EQ(settings.placement.showCmd, 5);
    EXPECT_FALSE(settings.placement.HasNormalRect());
    EXPECT_EQ(settings.colors, ZQMainFrameSettings::DefaultColors());
    EXPECT_EQ(settings.colors[kColorNormal], 0xFFFFu);
    EXPECT_EQ(settings.colors[kColorInfo], 0xFFFFFFu);
    EXPECT_EQ(settings.colors[kColorBack], 0x800000u);
    EXPECT_EQ(settings.colors[kColorDir], 0xFFFF00u);
    EXPECT_EQ(settings.colors[kColorHidden], 0xFF0000u);
    EXPECT_EQ(settings.colors[kColorReadOnly], 0xFF00u);
    EXPECT_EQ(settings.colors[kColorSystem], 0xFF00FFu);
    EXPECT_EQ(settings.colors[kColorVirtual], 0u);
}

TEST(ZQMainFrameSettingsTest, SavedValuesComeBackUnderTheirNames)
{
    ZQPrivateHome home;
    ZQMainFrameSettings saved;
    saved.splitPos = 120;
    saved.infoPercent = 3300;
    saved.viewPercent = 6100;
    saved.reBarBreak = false;
    saved.reBarPercent = 4200;
    // The fields in order are flags 2, showCmd 3, then four -1 values, then left 10, top 20, right
    // 810 and bottom 620. Since showCmd 3 alone makes a placement maximised, IsMaximized is
    // expected true.
    saved.placement = {2, 3, -1, -1, -1, -1, 10, 20, 810, 620};
    saved.colors = ZQMainFrameSettings::DefaultColors();
    saved.colors[kColorSystem] = 0x123456;
    // Window values and colours are written by separate calls, and both are needed for Load to
    // return every saved field.
    saved.SaveWindow();
    saved.SaveColors();

    ZQMainFrameSettings loaded;
    loaded.Load();
    EXPECT_EQ(loaded.splitPos, 120);
    EXPECT_EQ(loaded.infoPercent, 3300);
    EXPECT_EQ(loaded.viewPercent, 6100);
    EXPECT_FALSE(loaded.reBarBreak);
    EXPECT_EQ(loaded.reBarPercent, 4200);
    EXPECT_EQ(loaded.placement.left, 10);
    EXPECT_EQ(loaded.placement.bottom, 620);
    EXPECT_TRUE(loaded.placement.IsMaximized());
    EXPECT_EQ(loaded.colors, saved.colors);
    // The names the configuration program and older settings know.
    EXPECT_EQ(plat::GetProfileInt("Window", "rcNormalPos.right", 0), 810u);
    EXPECT_EQ(plat::GetProfileInt("Window", "ReBarBreak", 1), 0u);
    EXPECT_EQ(plat::GetProfileInt("Options\\Screen", "ColorSystem", 0), 0x123456u);
}

TEST(ZQMainFrameSettingsTest, MaximisedComesBackFromAMaximisedOrRestoreToMaximisedPlacement)
{
    struct Row {
        int flags, showCmd;
        bool maximized;
    };
    // By these rows, showCmd 3 counts as maximised with any flags, and showCmd 2 does only when
    // flags has bit 2. Flags 3 with showCmd 5 does not count.
    const Row rows[] = {{0, 3, true}, {0, 1, false}, {0, 2, false}, {2, 2, true}, {3, 5, false}, {2, 1, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.flags << "/" << row.showCmd);
        ZQWindowPlacement placement;
        placement.flags = row.flags;
        placement.showCmd = row.showCmd;
        EXPECT_EQ(placement.IsMaximized(), row.maximized);
    }
}

}  // namespace
