/*
 * Tests the process-wide UI service switch. With nothing installed, ZQUi() gives a default service
 * whose boxes answer as cancelled and whose posts are dropped. After
 * UiServiceHook().Install(&service), ZQUi() and the free helpers ThreadMessageBox and
 * PostToUiThread go through that service until Install(nullptr) puts the default back. Install
 * returns the service it replaces, which is how the tests confirm they start and end with none
 * installed.
 */
#include "common/ZQUiService.h"

#include "common/ZQWinConstants.h"

#include <gtest/gtest.h>

namespace {

// Notes that it was deleted, so a test sees who disposed of a post.
class CountingVisitor : public ZQUiVisitor {
public:
    // Both counters are held by reference, so the test can still read them after the visitor
    // itself has been destroyed.
    CountingVisitor(int& visits, int& deletions) : m_visits(visits), m_deletions(deletions) {}
    // Counting in the destructor shows whether a dropped post was actually freed.
    ~CountingVisitor() override { ++m_deletions; }
    void Visit() override { ++m_visits; }

private:
    int& m_visits;
    int& m_deletions;
};

// Answers every box with Yes and Shift held; keeps one posted visitor.
class YesService : public ZQUiService {
public:
    BoxAnswer MessageBox(const std::string&, const std::string&, unsigned int) override { return {IDYES, MK_SHIFT}; }
    int RunOnUIThread(const std::function<int()>& modal) override { return modal(); }
    // Keeps ownership of the visitor without running it, so the test decides when Visit happens.
    bool Post(std::unique_ptr<ZQUiVisitor> visitor) override
    {
        m_posted = std::move(visitor);
        return true;
    }
    void RefreshCommandProgress() override {}
    void Beep(unsigned int) override {}
    void SetStatusText(const std::string&) override {}
    bool IsMainWindowBlocked() override { return false; }
    unsigned int GetAsyncKeys() override { return MK_SHIFT; }
    void ProcessPendingEvents() override {}

    std::unique_ptr<ZQUiVisitor> m_posted;
};

TEST(ZQUiServiceTest, DefaultServiceAnswersAsACancelledBoxAndDropsPosts)
{
    // Resets to the default service first; the null return also proves no earlier test left a
    // service installed.
    ASSERT_EQ(UiServiceHook().Install(nullptr), nullptr);
    ZQUiService& ui = ZQUi();
    ZQUiService::BoxAnswer answer = ui.MessageBox("text", "caption", MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(answer.id, IDCANCEL);
    EXPECT_EQ(answer.keys, 0u);
    EXPECT_EQ(ThreadMessageBox("text", "caption", MB_OK), IDCANCEL);

    bool ran = false;
    // The default never calls the function and answers IDCANCEL in its place.
    EXPECT_EQ(ui.RunOnUIThread([&] { ran = true; return IDOK; }), IDCANCEL);
    EXPECT_FALSE(ran);

    int visits = 0;
    int deletions = 0;
    EXPECT_FALSE(ui.Post(std::make_unique<CountingVisitor>(visits, deletions)));
    EXPECT_EQ(visits, 0);
    // The rejected visitor is destroyed exactly once without ever being visited.
    EXPECT_EQ(deletions, 1);
    EXPECT_FALSE(PostToUiThread([&] { ++visits; }));
    EXPECT_EQ(visits, 0);

    EXPECT_FALSE(ui.IsMainWindowBlocked());
    EXPECT_EQ(ui.GetAsyncKeys(), 0u);
}

TEST(ZQUiServiceTest, InstalledServiceAnswersUntilItIsReplaced)
{
    YesService yes;
    EXPECT_EQ(UiServiceHook().Install(&yes), nullptr);
    EXPECT_EQ(&ZQUi(), &yes);
    EXPECT_EQ(ThreadMessageBox("text", "caption", MB_YESNO), IDYES);

    int visits = 0;
    EXPECT_TRUE(PostToUiThread([&] { ++visits; }));
    // Posting only hands the visitor over; nothing runs until the test visits the stored one.
    EXPECT_EQ(visits, 0);
    yes.m_posted->Visit();
    EXPECT_EQ(visits, 1);

    // Uninstalling hands back this test's service and leaves the hook empty for later tests.
    EXPECT_EQ(UiServiceHook().Install(nullptr), &yes);
    EXPECT_EQ(ThreadMessageBox("text", "caption", MB_YESNO), IDCANCEL);
}

}  // namespace
