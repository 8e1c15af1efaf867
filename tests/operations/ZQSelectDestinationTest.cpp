/*
 * Tests that destination selection picks its dialog from ZQOptions::SelectDir and gives an empty
 * path when the user cancels. RecordingDialogs installs itself as the destination dialogs for its
 * own lifetime. It logs each call as "dialog|title|start" and answers with a fixed path, so the
 * test can check which dialog ran and with which title and start folder. The second test runs
 * without RecordingDialogs and checks the status-bar text reported through ZQScriptedUiService
 * instead.
 */
#include "operations/ZQSelectDestination.h"

#include "common/ZQWinConstants.h"
#include "operations/ZQCommandStarterServices.h"
#include "options/ZQOptions.h"
#include "platform/FileApi.h"
#include "tests/support/ZQScriptedUiService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingDialogs final : public ZQDestinationDialogs {
public:
    // The constructor keeps the dialogs it replaced and the destructor puts them back, so the
    // recording only lasts for the test's scope.
    RecordingDialogs() { m_previous = SetDestinationDialogs(this); }
    ~RecordingDialogs() override { SetDestinationDialogs(m_previous); }

    int SelectWithHistory(const std::string& title, const ZQPath& start, std::string& chosen) override
    {
        return Record("history", title, start, chosen);
    }
    int SelectFromTree(const std::string& title, const ZQPath& start, std::string& chosen) override
    {
        return Record("tree", title, start, chosen);
    }

    // The value every dialog call returns; setting it to IDCANCEL makes the next call behave like
    // a cancelled dialog.
    int answer = IDOK;
    std::vector<std::string> calls;

private:
    int Record(const std::string& dialog, const std::string& title, const ZQPath& start, std::string& chosen)
    {
        // The log joins dialog kind, title and start path with "|", matching the strings the test
        // expects.
        calls.push_back(dialog + "|" + title + "|" + start.GetText());
        // chosen is filled even when answer is IDCANCEL, so the cancel case shows
        // SelectDestination drops the path itself.
        chosen = "C:\\chosen";
        return answer;
    }

    ZQDestinationDialogs* m_previous;
};

TEST(ZQSelectDestinationTest, TheOptionPicksTheDialogAndCancelGivesNothing)
{
    // SelectDir is a global option, so it is saved here and restored before the test ends.
    const bool saved = ZQOptions::SelectDir;
    RecordingDialogs dialogs;
    std::string out = "old";
    ZQOptions::SelectDir = true;
    EXPECT_EQ(SelectDestination("C:\\from", out, "コピー先選択"), "C:\\chosen");
    ZQOptions::SelectDir = false;
    // With SelectDir false the tree dialog runs. An empty start path passed through
    // CommandStarterServices reaches the dialog as the current directory, as the second expected
    // call shows.
    EXPECT_EQ(CommandStarterServices().SelectDestination({}, "移動先選択").GetText(), "C:\\chosen");
    dialogs.answer = IDCANCEL;
    // On cancel the result is empty and out, which held "old", is emptied too.
    EXPECT_EQ(SelectDestination("C:\\from", out, "コピー先選択"), "");
    EXPECT_EQ(out, "");
    ZQOptions::SelectDir = saved;
    EXPECT_EQ(dialogs.calls, (std::vector<std::string>{"history|コピー先選択|C:\\from",
                                                       "tree|移動先選択|" + plat::GetCurrentDirectory(),
                                                       "tree|コピー先選択|C:\\from"}));
}

TEST(ZQSelectDestinationTest, WithoutDialogsTheStatusBarSaysSo)
{
    ZQScriptedUiService ui;
    std::string out;
    EXPECT_EQ(SelectDestination("C:\\from", out, "コピー先選択"), "");
    EXPECT_EQ(ui.StatusTexts(), std::vector<std::string>{"コピー先選択は未実装です"});
}

}  // namespace
