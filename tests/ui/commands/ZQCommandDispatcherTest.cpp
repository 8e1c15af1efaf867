/*
 * Checks how ZQCommandDispatcher picks a handler for a command id among those registered for the
 * two panes, the frame and the application. The fixture hands the dispatcher a callback that reads
 * activePane, so a row can switch the active pane before Execute. Note handlers append "who:id" to
 * ran, so each row checks which handler ran and that only one did.
 */
#include "ui/commands/ZQCommandDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ZQCommandDispatcherTest : public ::testing::Test {
protected:
    /// A handler that notes who ran which id.
    ZQCommandDispatcher::Handler Note(const std::string& who)
    {
        // who is captured by value, so the handler keeps its label after Note returns.
        return [this, who](int id) { ran.push_back(who + ":" + std::to_string(id)); };
    }

    int activePane = 0;
    ZQCommandDispatcher commands{[this] { return activePane; }};
    std::vector<std::string> ran;
};

TEST_F(ZQCommandDispatcherTest, TheActivePaneComesFirstThenTheFrameThenTheApplication)
{
    commands.Register(ZQCommandDispatcher::kPane0, 10, Note("pane0"));
    commands.Register(ZQCommandDispatcher::kPane1, 10, Note("pane1"));
    commands.Register(ZQCommandDispatcher::kFrame, 10, Note("frame"));
    commands.Register(ZQCommandDispatcher::kFrame, 20, Note("frame"));
    commands.Register(ZQCommandDispatcher::kApplication, 20, Note("application"));
    commands.Register(ZQCommandDispatcher::kApplication, 30, Note("application"));
    // An id range for pane 1; only id 41, inside it, is exercised.
    commands.Register(ZQCommandDispatcher::kPane1, 40, 42, Note("pane1"));

    struct Row {
        int activePane;
        int id;
        bool handled;
        const char* ran;
    };
    // Id 10, on both panes, goes to the active one; 20, on frame and application, goes to the
    // frame; 41 reaches pane 1 only while it is active; an unregistered id returns false with
    // nothing run.
    const Row rows[] = {
        {0, 10, true, "pane0:10"},  {1, 10, true, "pane1:10"},       {0, 20, true, "frame:20"},
        {0, 30, true, "application:30"}, {1, 41, true, "pane1:41"}, {0, 41, false, ""},
        {0, 99, false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        ran.clear();
        activePane = row.activePane;
        EXPECT_EQ(commands.Execute(row.id), row.handled);
        EXPECT_EQ(ran, row.handled ? std::vector<std::string>{row.ran} : std::vector<std::string>{});
    }
}

TEST_F(ZQCommandDispatcherTest, APaneRunsItsOwnCommandsOnlyAndAControllerThatGoesTakesItsHandlers)
{
    commands.Register(ZQCommandDispatcher::kPane1, 10, Note("pane1"));
    commands.Register(ZQCommandDispatcher::kFrame, 20, Note("frame"));
    EXPECT_TRUE(commands.ExecuteOnPane(1, 10));
    // ExecuteOnPane looks only at that pane's handlers, never the frame's.
    EXPECT_FALSE(commands.ExecuteOnPane(1, 20)) << "the frame's commands are not the pane's";
    EXPECT_FALSE(commands.ExecuteOnPane(0, 10));

    // Unregistering an owner drops all of its handlers: id 10 then goes unhandled even with pane 1
    // active, while the frame's id 20 still runs.
    commands.Unregister(ZQCommandDispatcher::kPane1);
    activePane = 1;
    EXPECT_FALSE(commands.Execute(10));
    EXPECT_TRUE(commands.Execute(20));
    EXPECT_EQ(ran, (std::vector<std::string>{"pane1:10", "frame:20"}));
}

TEST_F(ZQCommandDispatcherTest, AHandlerMayForgetItselfWhileItRuns)
{
    // The handler removes its own owner mid-call; Execute must still report it handled, and the
    // next call finds nothing.
    commands.Register(ZQCommandDispatcher::kFrame, 10, [this](int) {
        commands.Unregister(ZQCommandDispatcher::kFrame);
        ran.push_back("closed");
    });
    EXPECT_TRUE(commands.Execute(10));
    EXPECT_FALSE(commands.Execute(10));
    EXPECT_EQ(ran, std::vector<std::string>{"closed"});
}

}  // namespace
