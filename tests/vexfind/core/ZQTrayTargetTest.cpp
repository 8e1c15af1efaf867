#include "vexfind/core/ZQTrayTarget.h"

#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class ZQTrayTargetTest : public ::testing::Test {
protected:
    ZQTempTree m_tree{{"settings/検索結果.FTR", "work/notes.txt", "work/jp.ftr", "work/old.FTR"}};
    ZQScopedDrives m_drives{{{'T', m_tree.Root()}}};
};

// The offered name is unique as the search will write it (".ftr" added to a
// name without extension), so that a new search never empties the file an
// earlier one filled.
TEST_F(ZQTrayTargetTest, TheOfferedTrayNeverEmptiesAnEarlierResult)
{
    struct Case {
        std::string saved;
        std::string offered;
    };
    const std::vector<Case> cases = {
        {"", "T:\\settings\\検索結果(2).FTR"},
        {"T:\\work\\jp", "T:\\work\\jp(2).ftr"},
        {m_tree.Host("work/jp"), "T:\\work\\jp(2).ftr"},
        {"T:\\work\\new", "T:\\work\\new.ftr"},
        {"T:\\work\\old.FTR", "T:\\work\\old(2).FTR"},
        {"T:\\work\\notes.txt", "T:\\work\\notes(2).txt"},
        {"T:\\work\\new.ftr", "T:\\work\\new.ftr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        EXPECT_EQ(ZQTrayTarget::Initial(c.saved, [] { return std::string("T:\\settings"); }).GetText(), c.offered);
    }

    const ZQPath temporary = ZQTrayTarget::Initial("", [] { return std::string(); });
    EXPECT_EQ(temporary.GetFileName(), "検索結果.FTR");
    EXPECT_TRUE(temporary.GetParent().IsDirectory());
}

// Typed in the program's grammar or as a host path, a tray is the same.
TEST_F(ZQTrayTargetTest, TypedPaths)
{
    struct Case {
        std::string typed;
        std::string tray;
    };
    const std::vector<Case> cases = {
        {"T:\\work\\found", "T:\\work\\found.ftr"},
        {"T:\\work\\found.", "T:\\work\\found.ftr"},
        {"T:\\work\\found.txt", "T:\\work\\found.txt"},
        {"T:\\work\\found.FTR", "T:\\work\\found.FTR"},
        {"found", "T:\\work\\found.ftr"},
        {m_tree.Host("work/hosttray"), "T:\\work\\hosttray.ftr"},
        {m_tree.Host("work/kept.log"), "T:\\work\\kept.log"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(ZQTrayTarget::FromTyped(test.typed, "T:\\work").GetText(), test.tray) << test.typed;

}

// Whether a search may empty a file goes by what the file holds, not by
// its name or the name of a link to it.
TEST_F(ZQTrayTargetTest, WhatAFileHoldsTellsWhetherItIsATray)
{
    m_tree.Add("work/notes.txt", "a note\n");
    m_tree.Add("work/imp.txt", "important notes\n");
    m_tree.Add("work/paths.txt", "T:\\work\\notes.txt //a note\r\n");
    m_tree.Add("work/nul.ftr", std::string("T:\\a\0\r\n", 7));
    std::filesystem::create_symlink(m_tree.Host("work/imp.txt"), m_tree.Host("work/lk.ftr"));
    ASSERT_EQ(::mkfifo(m_tree.Host("work/fifo.ftr").c_str(), 0600), 0);
    using Kind = ZQTrayTarget::Kind;
    const struct {
        const char* tray;
        Kind kind;
    } rows[] = {
        {"T:\\work\\absent.ftr", Kind::kNone},
        {"T:\\settings\\検索結果.FTR", Kind::kTray},
        {"T:\\work\\paths.txt", Kind::kTray},
        {"T:\\work\\notes.txt", Kind::kOtherFile},
        {"T:\\work\\lk.ftr", Kind::kOtherFile},
        {"T:\\work\\nul.ftr", Kind::kOtherFile},
        {"T:\\work\\fifo.ftr", Kind::kNoFile},
        {"T:\\work", Kind::kNoFile},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tray);
        EXPECT_EQ(ZQTrayTarget::Examine(ZQPath(row.tray)), row.kind);
    }
}

}  // namespace
