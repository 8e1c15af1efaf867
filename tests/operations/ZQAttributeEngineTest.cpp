/*
 * Tests of the attribute command: each test lays out files under T:\src, scripts the dialog's
 * answer, runs SetAttributesOfMarked on a snapshot of the marked names, then checks the result
 * code, the read-only, hidden, system and archive bits left on disk, the questions asked and any
 * message box. In these tests the command returns 4 when it runs through, 5 when cancelled, and 7
 * when a target fails or there is nothing to work on. Injected faults and a cancel request set
 * inside the dialog show where the walk stops. The last test checks AttributreChanger::Apply
 * alone, on bits and modes.
 */
#include "operations/ApplyToTree.h"
#include "operations/AttributreChanger.h"
#include "operations/ZQOperationBodies.h"

#include "common/ZQWinConstants.h"
#include "tests/operations/ZQEngineFixture.h"
#include "tests/operations/ZQScriptedOptionQuestion.h"
#include "tests/support/ZQScopedMount.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Q = ZQAttributesQuestion;

constexpr plat::DWORD kRO = plat::FILE_ATTRIBUTE_READONLY;
constexpr plat::DWORD kH = plat::FILE_ATTRIBUTE_HIDDEN;
constexpr plat::DWORD kS = plat::FILE_ATTRIBUTE_SYSTEM;
constexpr plat::DWORD kA = plat::FILE_ATTRIBUTE_ARCHIVE;
// Bits masks with this, so flags such as FILE_ATTRIBUTE_DIRECTORY never enter a comparison.
constexpr plat::DWORD kFour = kRO | kH | kS | kA;

class ZQAttributeEngineTest : public ZQEngineFixture {
protected:
    // An empty cursor leaves only the marked names as targets; the result is the command's code.
    int Change(const std::vector<std::string>& marked, const std::string& cursor = {})
    {
        return m_bodies.SetAttributesOfMarked(Snapshot("T:\\src", marked, cursor));
    }

    /// The four bits the command handles, of T:\src\<relative>.
    static plat::DWORD Bits(const std::string& relative)
    {
        const plat::DWORD attributes = plat::GetFileAttributes("T:\\src\\" + relative);
        EXPECT_NE(attributes, plat::INVALID_FILE_ATTRIBUTES) << relative;
        return attributes & kFour;
    }
    static void Give(const std::string& relative, plat::DWORD bits)
    {
        // The ASSERT inside a void helper returns only from Give, so a failed setup marks the test
        // failed, and its later checks still run.
        ASSERT_TRUE(plat::SetFileAttributes("T:\\src\\" + relative, bits)) << relative;
    }

    /// The dialog answers OK with these modes and subdirectory check.
    void Answer(int readOnly, int hidden, int system, int archive, int recurse = 0)
    {
        // The lambda captures by value because it runs later, when the command shows its dialog;
        // it overwrites all four modes and the subdirectory check.
        m_options.attributes = [=](Q& question) {
            const int modes[Q::kCount] = {readOnly, hidden, system, archive};
            std::copy(std::begin(modes), std::end(modes), question.modes);
            question.recurse = recurse;
            return IDOK;
        };
    }

    ZQScriptedOptionQuestion m_options;
};

TEST_F(ZQAttributeEngineTest, OneDirectoryAsksOnceFromItsOwnBitsAndTheAnswerHoldsThroughItsTree)
{
    struct Row {
        int recurse;
        plat::DWORD inside;
    };
    // Inside the tree: a.txt starts read-only, the rest plain.
    const Row rows[] = {{0, 0}, {1, kS | kA}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.recurse);
        fs::remove_all(m_tmp.Host("src"));
        fs::remove_all(m_tmp.Host("outside"));
        m_tmp.Add("src/top/a.txt");
        m_tmp.Add("src/top/sub/deeper/b.txt");
        m_tmp.Add("outside/c.txt");
        // The link into outside proves that the walk neither changes nor follows links: c.txt
        // keeps no bits.
        fs::create_directory_symlink(m_tmp.Host("outside"), m_tmp.Host("src/top/link"));
        Give("top", kH);
        Give("top\\a.txt", kRO);
        // The questions are read back from this same object once the command has run.
        ZQScriptedOptionQuestion options;
        options.attributes = [&](Q& question) {
            question.modes[Q::kReadOnly] = Q::kClear;
            question.modes[Q::kHidden] = Q::kClear;
            question.modes[Q::kSystem] = Q::kSet;
            question.modes[Q::kArchive] = Q::kSet;
            question.recurse = row.recurse;
            return IDOK;
        };

        EXPECT_EQ(Change({"top"}), 4);

        const std::vector<Q> asked = options.AttributeQuestions();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].targetText, "top");
        EXPECT_TRUE(asked[0].singleItem);
        // top was given only hidden, so the dialog starts with hidden checked and the other three
        // clear.
        const int current[] = {0, 1, 0, 0};
        for (int i = 0; i < Q::kCount; ++i) {
            EXPECT_EQ(asked[0].current[i], current[i]) << i;
            EXPECT_EQ(asked[0].modes[i], current[i]) << i;  // two-state boxes start at the item's bits
        }
        EXPECT_EQ(Bits("top"), kS | kA);
        // Without recursion, a.txt keeps its read-only bit; with it, read-only is cleared and
        // system and archive are set.
        EXPECT_EQ(Bits("top\\a.txt"), row.recurse ? row.inside : kRO);
        EXPECT_EQ(Bits("top\\sub"), row.inside);
        EXPECT_EQ(Bits("top\\sub\\deeper\\b.txt"), row.inside);
        // A link is neither changed nor followed.
        EXPECT_EQ(plat::GetFileAttributes("T:\\outside\\c.txt") & kFour, 0u);
    }
}

TEST_F(ZQAttributeEngineTest, SeveralTargetsAreAskedOnceAndAnUndeterminedCheckKeepsEachFilesBit)
{
    m_tmp.Add("src/a.txt");
    m_tmp.Add("src/b.txt");
    m_tmp.Add("src/c.txt");
    Give("a.txt", kRO | kS);
    Give("b.txt", kA | kH);
    // Trace: a.txt (read-only, system) keeps both, gains hidden, and loses an archive bit it never
    // had; b.txt (archive, hidden) loses archive; c.txt (none) gains hidden.
    Answer(Q::kKeep, Q::kSet, Q::kKeep, Q::kClear);

    EXPECT_EQ(Change({"a.txt", "b.txt", "c.txt"}), 4);

    const std::vector<Q> asked = m_options.AttributeQuestions();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].targetText, "マークされた項目");
    EXPECT_FALSE(asked[0].singleItem);
    // Several targets are asked about once, with the current bits shown taken from a.txt alone.
    const int current[] = {1, 0, 1, 0};  // the first target's
    for (int i = 0; i < Q::kCount; ++i) {
        EXPECT_EQ(asked[0].current[i], current[i]) << i;
        EXPECT_EQ(asked[0].modes[i], Q::kKeep) << i;
    }
    EXPECT_EQ(Bits("a.txt"), kRO | kH | kS);
    EXPECT_EQ(Bits("b.txt"), kH);
    EXPECT_EQ(Bits("c.txt"), kH);
    // A run with no failure writes nothing to the report.
    EXPECT_EQ(m_slot->GetReport().GetText(), "");
}

TEST_F(ZQAttributeEngineTest, CancelOrNoDialogChangesNothing)
{
    m_tmp.Add("src/a.txt");
    m_tmp.Add("src/b.txt");
    // Without an answer the scripted dialog is cancelled.
    EXPECT_EQ(Change({"a.txt", "b.txt"}), 5);
    EXPECT_EQ(Bits("a.txt"), 0u);

    // Nothing to work on: the cursor on "..".
    m_tmp.Add("src/sub/x.txt");
    // With no marks and the cursor on "..", the command ends with 7 before asking, so the count
    // stays at the one question from the cancelled run.
    EXPECT_EQ(m_bodies.SetAttributesOfMarked(Snapshot("T:\\src\\sub", {}, "..")), 7);
    EXPECT_EQ(m_options.AttributeQuestions().size(), 1u);
}

TEST_F(ZQAttributeEngineTest, AFailureEndsTheCommandAtATargetButOnlyItsLevelInsideATree)
{
    struct Row {
        const char* label;
        const char* failing;
        bool secondDone;
    };
    // The fault is keyed by row.failing: on d1\sub only that level of d1's walk fails, while on d1
    // itself the command ends before d2.
    const Row rows[] = {
        // The walk of d1 stops at sub, d2 is still done, and the command tells of the failure.
        {"inside a tree", "d1\\sub", true},
        {"at a target", "src\\d1", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        fs::remove_all(m_tmp.Host("src"));
        m_tmp.Add("src/d1/sub/x.txt");
        m_tmp.Add("src/d2/y.txt");
        ZQScriptedUiService ui;
        Answer(Q::kKeep, Q::kKeep, Q::kKeep, Q::kSet, 1);
        plat::InjectFault("SetFileAttributes", plat::ERROR_ACCESS_DENIED, row.failing);

        EXPECT_EQ(Change({"d1", "d2"}), 7);

        plat::ClearFaults();
        // In both rows the walk never reaches x.txt under the failing level.
        EXPECT_EQ(Bits("d1\\sub\\x.txt"), 0u);
        EXPECT_EQ(Bits("d2"), row.secondDone ? kA : 0u);
        EXPECT_EQ(Bits("d2\\y.txt"), row.secondDone ? kA : 0u);
        const std::vector<ZQScriptedUiService::ShownBox> boxes = ui.Boxes();
        // Either way the failure is told once, in one box.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "属性の変更に失敗しました");
        EXPECT_EQ(boxes[0].caption, "属性変更");
        EXPECT_EQ(boxes[0].type, static_cast<unsigned>(MB_ICONEXCLAMATION));
    }
}

// Mounts a volume: run by the part of the suite that runs as root.
class ZQAttributeEngineMountTest : public ZQAttributeEngineTest {};

// Another volume mounted inside the tree is passed over like a directory
// link: neither its top directory nor anything in it changes (skipped
// where mounting is not allowed).
TEST_F(ZQAttributeEngineMountTest, AMountPointInsideATreeIsPassedOverLikeALink)
{
    m_tmp.Add("src/top/mnt/");
    m_tmp.Add("src/top/sub/b.txt");
    // A tmpfs is mounted on mnt; without the right to mount, the test is skipped.
    const ZQScopedMount volume(ZQScopedMount::Kind::kTmpfs, m_tmp.Host("src/top/mnt"));
    if (!volume.Mounted())
        GTEST_SKIP() << "no right to mount";
    std::ofstream(m_tmp.Host("src/top/mnt/inner.txt")) << "inner";
    Answer(Q::kKeep, Q::kKeep, Q::kKeep, Q::kSet, 1);

    EXPECT_EQ(Change({"top"}), 4);

    EXPECT_EQ(Bits("top\\sub\\b.txt"), kA);
    // The mounted volume's top directory and its file keep no bits, while b.txt beside it gains
    // archive.
    EXPECT_EQ(Bits("top\\mnt"), 0u);
    EXPECT_EQ(Bits("top\\mnt\\inner.txt"), 0u);
}

TEST_F(ZQAttributeEngineTest, ACancelInsideATreeEndsTheCommandCancelled)
{
    m_tmp.Add("src/d1/x.txt");
    m_tmp.Add("src/d2/y.txt");
    m_options.attributes = [this](Q& question) {
        question.modes[Q::kArchive] = Q::kSet;
        question.recurse = 1;
        // The cancel is requested before any change is made, yet d1 itself still gets its bit; the
        // walk inside it and the second target are both skipped.
        m_slot->RequestCancel();  // the user cancels while the first target's tree is walked
        return IDOK;
    };

    EXPECT_EQ(Change({"d1", "d2"}), 5);

    EXPECT_EQ(Bits("d1"), kA);
    EXPECT_EQ(Bits("d1\\x.txt"), 0u);
    EXPECT_EQ(Bits("d2"), 0u);
}

TEST(AttributreChangerTest, ModesClearSetOrKeepTheirBitAndLeaveTheOthers)
{
    struct Row {
        plat::DWORD attributes;
        int modes[Q::kCount];
        plat::DWORD expected;
    };
    // Row 1: set read-only and clear archive gives read-only alone. Row 2: the directory bit
    // passes through while hidden goes and system comes. Row 3: all keep returns the input
    // unchanged.
    const Row rows[] = {
        {kA | kRO, {Q::kSet, Q::kKeep, Q::kKeep, Q::kClear}, kRO},
        {plat::FILE_ATTRIBUTE_DIRECTORY | kH, {Q::kKeep, Q::kClear, Q::kSet, Q::kKeep},
         plat::FILE_ATTRIBUTE_DIRECTORY | kS},
        {plat::FILE_ATTRIBUTE_NORMAL, {Q::kKeep, Q::kKeep, Q::kKeep, Q::kKeep}, plat::FILE_ATTRIBUTE_NORMAL},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.attributes);
        EXPECT_EQ(AttributreChanger::Apply(row.attributes, row.modes), row.expected);
    }
}

}  // namespace
