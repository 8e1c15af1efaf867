/*
 * Tests SetTimestampsOfMarked on entries marked under T:\src, with the timestamp dialog answered
 * by a scripted ZQScriptedOptionQuestion. AnswerWrite installs an answer that fills all three time
 * rows with one moment and switches on only the chosen groups. The tests then read times back from
 * disk and check the question asked, the report, the boxes and the return code. The codes expected
 * are 4 after an OK run, 5 after a cancel and 7 when one target fails.
 */
#include "operations/ZQOperationBodies.h"

#include "common/ZQFileTime.h"
#include "common/ZQWinConstants.h"
#include "tests/operations/ZQEngineFixture.h"
#include "tests/operations/ZQScriptedOptionQuestion.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using Q = ZQTimestampQuestion;

// Builds a time from local calendar fields so expectations read as plain dates.
ZQFileTime Local(int year, int month, int day, int hour, int minute, int second)
{
    ZQFileTime time;
    time.SetLocal(year, month, day, hour, minute, second);
    return time;
}

struct Times {
    ZQFileTime creation;
    ZQFileTime access;
    ZQFileTime write;
};

class ZQTimestampEngineTest : public ZQEngineFixture {
protected:
    // Snapshots T:\src with the given names marked, runs the body on it and returns the body's
    // result code.
    int Change(const std::vector<std::string>& marked)
    {
        return m_bodies.SetTimestampsOfMarked(Snapshot("T:\\src", marked));
    }

    static std::string Path(const std::string& name) { return "T:\\src\\" + name; }
    static Times Read(const std::string& name)
    {
        Times times;
        EXPECT_TRUE(GetFileTimes(Path(name), &times.creation, &times.access, &times.write)) << name;
        return times;
    }
    static void Write(const std::string& name, const ZQFileTime& creation, const ZQFileTime& access,
                      const ZQFileTime& write)
    {
        // ASSERT inside a void helper only leaves the helper, not the test that called it.
        ASSERT_TRUE(SetFileTimes(Path(name), &creation, &access, &write)) << name;
    }

    /// The dialog answers OK with `write` as the new last-write time and
    /// only the groups `enabled` switched on.
    void AnswerWrite(const ZQFileTime& write, int creation = 0, int access = 0, int lastWrite = 1)
    {
        // The lambda captures the time and flags by value, so it stays valid after AnswerWrite
        // returns. It copies the same six fields into every row, so only the enabled flags decide
        // which times change.
        m_options.timestamps = [=](Q& question) {
            const int fields[6] = {write.GetYear(), write.GetMonth(),  write.GetDay(),
                                   write.GetHour(), write.GetMinute(), write.GetSecond()};
            for (int time = 0; time < 3; ++time)
                std::copy(std::begin(fields), std::end(fields), question.fields[time]);
            question.enabled[Q::kCreation] = creation;
            question.enabled[Q::kLastAccess] = access;
            question.enabled[Q::kLastWrite] = lastWrite;
            return IDOK;
        };
    }

    ZQScriptedOptionQuestion m_options;
};

TEST_F(ZQTimestampEngineTest, TheDialogStartsFromTheFileAndOnlyEnabledTimesChange)
{
    m_tmp.Add("src/a.txt");
    const ZQFileTime oldCreation = Local(2001, 2, 3, 4, 5, 6);
    const ZQFileTime oldAccess = Local(2002, 3, 4, 5, 6, 7);
    Write("a.txt", oldCreation, oldAccess, Local(2003, 4, 5, 6, 7, 8));
    AnswerWrite(Local(2010, 6, 7, 8, 9, 10));

    EXPECT_EQ(Change({"a.txt"}), 4);

    const std::vector<Q> asked = m_options.TimestampQuestions();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].targetText, "a.txt");
    // The question arrives filled from the file, with rows in the order creation, access, write,
    // as Write set them above.
    const int expected[3][6] = {{2001, 2, 3, 4, 5, 6}, {2002, 3, 4, 5, 6, 7}, {2003, 4, 5, 6, 7, 8}};
    for (int time = 0; time < 3; ++time)
        for (int field = 0; field < 6; ++field)
            EXPECT_EQ(asked[0].fields[time][field], expected[time][field]) << time << "/" << field;
    const Times now = Read("a.txt");
    EXPECT_EQ(now.write, Local(2010, 6, 7, 8, 9, 10));
    EXPECT_EQ(now.creation, oldCreation);
    // The report starts with the folder and CRLF, then "name..." for each target.
    EXPECT_EQ(Report(), "T:\\src\r\na.txt...");
}

TEST_F(ZQTimestampEngineTest, SeveralTargetsShareOneAnswerAndDirectoriesKeepTheirTimes)
{
    m_tmp.Add("src/a.txt");
    m_tmp.Add("src/d/x.txt");
    m_tmp.Add("src/z.txt");
    const ZQFileTime before = Local(2000, 1, 1, 12, 0, 0);
    // The directory gets a known time so the test can show the body leaves it unchanged.
    Write("d", before, before, before);
    AnswerWrite(Local(2020, 2, 29, 23, 59, 58));

    EXPECT_EQ(Change({"a.txt", "d", "z.txt"}), 4);

    ASSERT_EQ(m_options.TimestampQuestions().size(), 1u);
    // Several targets bring a single question with a collective label rather than one question per
    // file.
    EXPECT_EQ(m_options.TimestampQuestions()[0].targetText, "マークしたファイルすべて");
    EXPECT_EQ(Read("a.txt").write, Local(2020, 2, 29, 23, 59, 58));
    EXPECT_EQ(Read("z.txt").write, Local(2020, 2, 29, 23, 59, 58));
    EXPECT_EQ(Read("d").write, before);
    // A directory's line carries its refusal and is followed by an extra blank line, unlike the
    // file lines.
    EXPECT_EQ(Report(), "T:\\src\r\na.txt...\r\nd...ディレクトリは変更できません\r\n\r\nz.txt...");
}

TEST_F(ZQTimestampEngineTest, AReadOnlyFileGetsItsTimesAndStaysReadOnly)
{
    m_tmp.Add("src/ro.txt");
    ASSERT_TRUE(plat::SetFileAttributes(Path("ro.txt"), plat::FILE_ATTRIBUTE_READONLY));
    AnswerWrite(Local(2015, 5, 5, 5, 5, 5));

    EXPECT_EQ(Change({"ro.txt"}), 4);

    EXPECT_EQ(Read("ro.txt").write, Local(2015, 5, 5, 5, 5, 5));
    // The body must leave the read-only bit set after writing the times.
    EXPECT_NE(plat::GetFileAttributes(Path("ro.txt")) & plat::FILE_ATTRIBUTE_READONLY, 0u);
}

TEST_F(ZQTimestampEngineTest, CancelPutsTheLastAccessBackAndChangesNothing)
{
    m_tmp.Add("src/a.txt");
    const ZQFileTime access = Local(2004, 4, 4, 4, 4, 4);
    const ZQFileTime write = Local(2005, 5, 5, 5, 5, 5);
    Write("a.txt", Local(2003, 3, 3, 3, 3, 3), access, write);
    // The answer moves the last access itself before cancelling, so the check below shows a cancel
    // restores the access time read before the dialog.
    m_options.timestamps = [this, access](Q&) {
        // Whatever moved the last access meanwhile is undone.
        const ZQFileTime moved = Local(2022, 1, 1, 0, 0, 0);
        SetFileTimes(Path("a.txt"), nullptr, &moved, nullptr);
        return IDCANCEL;
    };

    EXPECT_EQ(Change({"a.txt"}), 5);

    EXPECT_EQ(Read("a.txt").access, access);
    EXPECT_EQ(Read("a.txt").write, write);
}

TEST_F(ZQTimestampEngineTest, OnNtfsANewCreationTimeKeepsTheLowByteOfTheOldOne)
{
    ASSERT_TRUE(ZQPath("T:\\").IsNTFS());
    m_tmp.Add("src/a.txt");
    plat::FILETIME old = Local(2001, 1, 1, 0, 0, 0).GetFileTime();
    // The low byte of the old creation time is forced to 0x5A so the check below can tell it was
    // kept; the other bits must match the typed time.
    old.dwLowDateTime |= 0x5A;
    const ZQFileTime oldCreation(old);
    Write("a.txt", oldCreation, oldCreation, oldCreation);
    // Only the creation group is switched on.
    AnswerWrite(Local(2011, 11, 11, 11, 11, 11), 1, 0, 0);

    EXPECT_EQ(Change({"a.txt"}), 4);

    const plat::FILETIME now = Read("a.txt").creation.GetFileTime();
    const plat::FILETIME typed = Local(2011, 11, 11, 11, 11, 11).GetFileTime();
    EXPECT_EQ(now.dwLowDateTime & 0xFF, 0x5Au);
    EXPECT_EQ(now.dwLowDateTime & ~0xFFu, typed.dwLowDateTime & ~0xFFu);
    EXPECT_EQ(now.dwHighDateTime, typed.dwHighDateTime);
}

TEST_F(ZQTimestampEngineTest, AFileWhoseTimesCannotBeSetIsSaidAndTheOthersAreStillDone)
{
    m_tmp.Add("src/a.txt");
    m_tmp.Add("src/b.txt");
    m_tmp.Add("src/c.txt");
    AnswerWrite(Local(2012, 12, 12, 12, 12, 12));
    // Opening b.txt fails. The run still sets a.txt and c.txt, shows one box captioned with the
    // failing name, and returns 7.
    plat::InjectFault("CreateFile", plat::ERROR_ACCESS_DENIED, "b.txt");

    EXPECT_EQ(Change({"a.txt", "b.txt", "c.txt"}), 7);

    // Faults are cleared before the read-back so the injected CreateFile failure cannot touch the
    // reads that follow.
    plat::ClearFaults();
    EXPECT_EQ(Read("a.txt").write, Local(2012, 12, 12, 12, 12, 12));
    EXPECT_NE(Read("b.txt").write, Local(2012, 12, 12, 12, 12, 12));
    EXPECT_EQ(Read("c.txt").write, Local(2012, 12, 12, 12, 12, 12));
    const std::vector<ZQScriptedUiService::ShownBox> boxes = m_ui.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "タイムスタンプの取得に失敗しました");
    EXPECT_EQ(boxes[0].caption, "b.txt");
}

}  // namespace
