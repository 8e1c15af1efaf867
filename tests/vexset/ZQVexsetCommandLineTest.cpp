/*
 * Table test of how the command line picks a mode. In these rows, -RegServer and -UnregServer
 * count only as the last argument, while -Embedding and -Automation count anywhere. Each switch
 * takes "-" or "/" and any letter case, and must be a whole argument. Dialog mode needs exactly
 * three arguments: the switch first, a method, then a decimal window number. Anything else falls
 * back to Launcher.
 */
#include "vexset/ZQVexsetCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Mode = ZQVexsetCommandLine::Mode;

TEST(ZQVexsetCommandLineTest, SwitchesAreWholeArgumentsInAnyCase)
{
    struct Row {
        std::vector<std::string> arguments;
        Mode mode;
    };
    const Row rows[] = {
        {{}, Mode::Launcher},
        {{"-RegServer"}, Mode::Register},
        {{"/regserver"}, Mode::Register},
        {{"-UNREGSERVER"}, Mode::Unregister},
        {{"/UnregServer"}, Mode::Unregister},
        {{"x", "-RegServer"}, Mode::Register},
        // Followed by more, or inside a longer argument, it is no switch.
        {{"-RegServer", "x"}, Mode::Launcher},
        {{"-RegServer x"}, Mode::Launcher},
        {{"-RegServerX"}, Mode::Launcher},
        {{"RegServer"}, Mode::Launcher},
        {{"--RegServer"}, Mode::Launcher},
        {{"-Embedding"}, Mode::Server},
        {{"/embedding"}, Mode::Server},
        {{"-Automation"}, Mode::Server},
        {{"x", "-AUTOMATION", "y"}, Mode::Server},
        {{"-Embedding2"}, Mode::Launcher},
        {{"/Embedding", "-RegServer"}, Mode::Register},
        {{"-Dialog", "ShowKeyBindDlg", "4194307"}, Mode::Dialog},
        {{"/dialog", "ShowKeyBindDlg", "0"}, Mode::Dialog},
        {{"-Dialog", "ShowKeyBindDlg"}, Mode::Launcher},
        {{"-Dialog", "ShowKeyBindDlg", "0x1"}, Mode::Launcher},
        {{"-Dialog", "ShowKeyBindDlg", "1", "x"}, Mode::Launcher},
        {{"x", "-Dialog", "ShowKeyBindDlg"}, Mode::Launcher},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.arguments));
        EXPECT_EQ(ZQVexsetCommandLine(row.arguments).GetMode(), row.mode);
    }
    // The window number is read as decimal: "4194307" gives 4194307.
    const ZQVexsetCommandLine dialog({"-Dialog", "ShowKeyBindDlg", "4194307"});
    EXPECT_EQ(dialog.GetDialogMethod(), "ShowKeyBindDlg");
    EXPECT_EQ(dialog.GetOwnerWindow(), 4194307u);
}

}  // namespace
