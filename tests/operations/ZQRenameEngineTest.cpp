/*
 * Tests the rename operation end to end on a temporary `T:\src` folder. Each test queues typed
 * names into `m_questions`, runs `RenameMarked` on a snapshot of the marked entries, and then
 * checks the resulting folder listing, the recorded questions, the message boxes, the report text
 * and the posted cursor moves. `TearDown` drops the directory locks the rename left on the test
 * thread.
 */
#include "operations/ZQOperationBodies.h"
#include "operations/detail/ZQRenameBody.h"

#include "common/ZQWinConstants.h"
#include "tests/filelist/ZQRecordingOperatorServices.h"
#include "tests/operations/ZQEngineFixture.h"
#include "workers/ZQDirectoryLocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>

namespace {

namespace fs = std::filesystem;
using zqoperations::detail::ZQRenameBody;

class ZQRenameEngineTest : public ZQEngineFixture {
protected:
    void TearDown() override
    {
        // `RenameMarked` returns still holding a write lock on `T:\src` for this thread, as the
        // last test shows; releasing it here stops that lock from carrying over into the next
        // test.
        ZQDirectoryLocks::Instance().ReleaseThread();
        ZQEngineFixture::TearDown();
    }

    int Rename(const std::vector<std::string>& marked)
    {
        ZQFileOperator& snapshot = Snapshot("T:\\src", marked);
        // As a starter's snapshot has it: the folder as the pane shows it.
        snapshot.SetPath(snapshot.GetRealPath());
        // The tests expect 4 from a rename that ran through, and 5 when the question is cancelled.
        return m_bodies.RenameMarked(snapshot);
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_tmp.Host("src")))
            names.push_back(entry.path().filename().string());
        // Sorted so the comparisons do not depend on the order in which `directory_iterator`
        // yields the entries.
        std::sort(names.begin(), names.end());
        return names;
    }

    /// How strongly threads other than the asking one lock T:\src.
    static int LockLevelSeenFromElsewhere()
    {
        // Asked on a separate thread, and `.get()` waits for the answer, so the level seen is the
        // one the test thread's locks impose on others.
        return std::async(std::launch::async, [] {
                   return ZQDirectoryLocks::Instance().ConflictLevel(ZQPath("T:\\src"));
               }).get();
    }
};

TEST_F(ZQRenameEngineTest, ATakenNameIsSaidAndTheDialogComesAgainWithTheTypedName)
{
    m_tmp.Add("src/a.txt", "a");
    m_tmp.Add("src/b.txt", "b");
    // The first answer clashes with the existing `b.txt`, so the second answer is needed for the
    // rename to finish.
    m_questions.QueueName(ZQScriptedNameClash::Typed("b.txt"));
    m_questions.QueueName(ZQScriptedNameClash::Typed("c.txt"));

    EXPECT_EQ(Rename({"a.txt"}), 4);

    EXPECT_EQ(Names(), (std::vector<std::string>{"b.txt", "c.txt"}));
    EXPECT_EQ(m_tmp.Read("src/c.txt"), "a");
    const std::vector<ZQRenameQuestion> asked = m_questions.NameQuestions();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].caption, "名前変更");
    EXPECT_EQ(asked[0].currentName, "a.txt");
    // The first question offers the current name as the default new name; the second one offers
    // the typed name that was refused.
    EXPECT_EQ(asked[0].newName, "a.txt");
    EXPECT_EQ(asked[0].historyUsed, 1);
    EXPECT_EQ(asked[1].newName, "b.txt");
    const std::vector<ZQScriptedUiService::ShownBox> boxes = m_ui.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "\"b.txt\"は、すでに存在します");
    EXPECT_EQ(boxes[0].caption, "名前変更");
    EXPECT_EQ(boxes[0].type, static_cast<unsigned>(MB_ICONEXCLAMATION));
    // The report names only `a.txt`, once, although the question was asked twice.
    EXPECT_EQ(Report(), "\r\na.txt...");
}

TEST_F(ZQRenameEngineTest, OnlyTheLetterCaseChanges)
{
    m_tmp.Add("src/abc.txt", "x");
    m_questions.QueueName(ZQScriptedNameClash::Typed("ABC.txt"));

    EXPECT_EQ(Rename({"abc.txt"}), 4);

    EXPECT_EQ(Names(), std::vector<std::string>{"ABC.txt"});
    // A case-only change is not treated as a clash with the file itself, so no box is shown.
    EXPECT_TRUE(m_ui.Boxes().empty());
}

TEST_F(ZQRenameEngineTest, ANameThatLeavesTheFolderOrCannotBeCarriedIsRefusedAndAskedAgain)
{
    const char* refused[] = {"..\\x.txt", "sub\\x.txt", "sub/x.txt", "c:x.txt", ".", "..", "a*b", "a?b", "a|b"};
    m_tmp.Add("src/a.txt");
    m_tmp.Add("src/sub/");
    for (const char* name : refused)
        m_questions.QueueName(ZQScriptedNameClash::Typed(name));

    // Each of the nine refused names produces one box, and the tenth question finds the queue
    // empty and gets `IDCANCEL`.
    EXPECT_EQ(Rename({"a.txt"}), 5);  // the queue runs out: the user cancels

    EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "sub"}));
    // `sub\x.txt` and `sub/x.txt` must not move `a.txt` into the subfolder.
    EXPECT_TRUE(fs::is_empty(m_tmp.Host("src/sub")));
    const std::vector<ZQScriptedUiService::ShownBox> boxes = m_ui.Boxes();
    ASSERT_EQ(boxes.size(), std::size(refused));
    for (std::size_t i = 0; i < boxes.size(); ++i)
        EXPECT_EQ(boxes[i].text, std::string("\"") + refused[i] + "\"には、変更できませんでした");
}

TEST(ZQRenameBodyTest, NewNames)
{
    struct Row {
        const char* name;
        bool accepted;
    };
    const Row rows[] = {
        {"a.txt", true}, {"新しい名前.txt", true}, {".profile", true}, {"a b", true},  {"...", true},
        {"", false},     {".", false},             {"..", false},      {"a\tb", false}, {"a<b>", false},
        {"\"a\"", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ZQRenameBody::IsNewName(row.name), row.accepted);
    }
}

TEST_F(ZQRenameEngineTest, EachTargetIsAskedInTurnTheLockComesAfterTheFirstAnswerAndTheCursorFollows)
{
    ZQRecordingOperatorServices services;
    m_tmp.Add("src/a.txt");
    m_tmp.Add("src/b.txt");
    int levelWhileAsked = -1;
    ZQScriptedNameClash::Answer first = ZQScriptedNameClash::Typed("a2.txt");
    first.meanwhile = [&] { levelWhileAsked = LockLevelSeenFromElsewhere(); };
    m_questions.QueueName(first);
    m_questions.QueueName(ZQScriptedNameClash::Typed("b.txt"));  // unchanged

    EXPECT_EQ(Rename({"a.txt", "b.txt"}), 4);

    // 0 means nothing blocked other threads while the first question was open, so the lock is
    // taken only after that answer.
    EXPECT_EQ(levelWhileAsked, 0);
    EXPECT_EQ(LockLevelSeenFromElsewhere(), ZQDirectoryLocks::kWrite);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a2.txt", "b.txt"}));
    EXPECT_EQ(m_slot->GetName(), "名前変更");
    EXPECT_EQ(Report(), "\r\na.txt...\r\nb.txt...");
    // Two cursor moves are posted, one per target, including `b.txt` whose name stayed the same.
    EXPECT_EQ(m_ui.RunPosted(), 2);
    EXPECT_EQ(services.calls,
              (std::vector<std::string>{"MoveCursorTo(T:\\src|a2.txt)", "MoveCursorTo(T:\\src|b.txt)"}));
}

}  // namespace
