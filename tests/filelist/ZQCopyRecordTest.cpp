/*
 * Checks that a ZQCopyRecord survives Format followed by Parse unchanged, including names with
 * leading and trailing spaces and non-ASCII text. Empty text, a lone header line and a lone owner
 * line all give no record. A damaged copy line is skipped, and PathFor and FolderOf undo each
 * other, while FolderOf of a path not made by PathFor gives "".
 */
#include "filelist/virtual/ZQCopyRecord.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(ZQCopyRecordTest, ARecordReadsBackAsWrittenAndAnythingElseIsNoRecord)
{
    ZQCopyRecord record;
    record.owner = "boot:12:34";
    record.archive = "W:\\a b\\t.lzh";
    record.file = "W:\\a b\\t.lzh";
    record.writer = "boot:12:34";
    record.users = {"boot:13:35", "boot:14:36"};
    record.copies = {{"名前 x.txt", {1, 2}, 0}, {" lead and trail ", {3, 4}, 5}};
    EXPECT_EQ(ZQCopyRecord::Parse(record.Format()), record);
    for (const char* text : {"", "zqy copies 2\n", "owner x\n"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ZQCopyRecord::Parse(text).has_value());
    }
    // A damaged line is passed over.
    const std::optional<ZQCopyRecord> damaged = ZQCopyRecord::Parse("zqy copies 1\ncopy 1 x 0 a.txt\ncopy 1 2 0 b.txt\n");
    ASSERT_TRUE(damaged.has_value());
    EXPECT_EQ(damaged->copies, (std::vector<ZQCopyRecord::Copy>{{"b.txt", {1, 2}, 0}}));
    EXPECT_EQ(ZQCopyRecord::FolderOf(ZQCopyRecord::PathFor("W:\\x\\ZQT1.tmp")), "W:\\x\\ZQT1.tmp");
    EXPECT_EQ(ZQCopyRecord::FolderOf("W:\\x\\ZQT1.tmp"), "");
}

}  // namespace
