/*
 * Tests ZQPagedIni through ZQTestBook, which fixes the file T:\book.xml with root "book", pages
 * told apart by a "no" attribute and items keyed "k<index>". The fixture maps drive T to a
 * temporary tree. Each test loads the book, then edits pages, the active page and items in memory,
 * saves, or reloads when the file's time or size has changed. korvel::SetCreationRefused makes
 * document creation fail, and TearDown clears it again.
 */
#include "common/ZQPagedIni.h"

#include "korvel/Component.h"
#include "platform/FileApi.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A paged file as the subclasses make one: root "book", pages by number,
// items by their key "k<index>".
class ZQTestBook : public ZQPagedIni {
public:
    std::string GetItemKey(int index) const override { return "k" + std::to_string(index); }
    std::string GetFileName() const override { return "T:\\book.xml"; }
    korvel::Path GetRootPath() const override { return korvel::Path(korvel::Step("book")); }
    korvel::Path GetPagePath(int page) const override
    {
        return GetRootPath() / korvel::Step("page").Attr("no", std::to_string(page));
    }
    korvel::Path GetItemPath(int page, int index) const override
    {
        // Each item path nests under its page path, so GetItemPath(1, 3) names the item keyed k3
        // in page 1 of book.
        return GetPagePath(page) / korvel::Step("item").Attr("key", GetItemKey(index));
    }

    korvel::Document* Document() const { return GetDocument(); }
    korvel::Element Root() const { return GetDocument()->SelectNode(GetRootPath()); }

    /// The "no" of every page, in document order.
    std::vector<std::string> PageNumbers() const
    {
        std::vector<std::string> numbers;
        // Reads each root child's no attribute in document order, so the result shows where
        // AddPage and RenumberPages put pages.
        for (korvel::Element page = Root().FirstChild(); page; page = page.NextSibling())
            numbers.push_back(page.GetAttribute("no"));
        return numbers;
    }
};

class ZQPagedIniTest : public ::testing::Test {
protected:
    ZQPagedIniTest() : drives({{'T', tree.Root()}}) {}

    // Clears the refusal set by WithoutAComponentNothingAnswers, so a failing test cannot leave it
    // on for the next one.
    void TearDown() override { korvel::SetCreationRefused(false); }

    /// Sets the file's last-write time to `seconds` past a fixed whole
    /// second, plus `ticks` hundreds of nanoseconds.
    void SetWriteTime(long long ticks)
    {
        // Opens the existing file for writing only to set its time; the test stops at once if the
        // file is missing.
        plat::HANDLE file = plat::CreateFile("T:\\book.xml", plat::GENERIC_WRITE, plat::OPEN_EXISTING);
        ASSERT_NE(file, plat::INVALID_HANDLE_VALUE);
        const unsigned long long value = 133000000000000000ULL + static_cast<unsigned long long>(ticks);
        plat::FILETIME time;
        // The 64-bit count is split into low and high 32-bit halves as FILETIME stores it; 5000000
        // ticks move it half a second, within the same whole second.
        time.dwLowDateTime = static_cast<plat::DWORD>(value);
        time.dwHighDateTime = static_cast<plat::DWORD>(value >> 32);
        EXPECT_TRUE(plat::SetFileTime(file, nullptr, nullptr, &time));
        plat::CloseHandle(file);
    }

    ZQTempTree tree;
    ZQScopedDrives drives;
    ZQTestBook book;
};

}  // namespace

TEST_F(ZQPagedIniTest, MissingFileStartsWithPageOneAndIsMadeBySave)
{
    // With no file, Load still succeeds and creates page 1 in memory; nothing is written until
    // Save.
    ASSERT_TRUE(book.Load());
    EXPECT_EQ(book.PageNumbers(), std::vector<std::string>{"1"});
    EXPECT_EQ(book.GetActivePage(), 1);
    EXPECT_EQ(book.GetItemCount(), 0);
    EXPECT_TRUE(book.Save());
    EXPECT_NE(tree.Read("book.xml").find("<page no=\"1\" />"), std::string::npos) << tree.Read("book.xml");
}

TEST_F(ZQPagedIniTest, PagesAreAddedDeletedAndRenumbered)
{
    ASSERT_TRUE(book.Load());
    EXPECT_EQ(book.AddPage(), 2);
    EXPECT_EQ(book.AddPage(), 3);
    book.SetPageTitle(3, "三");

    EXPECT_TRUE(book.DeletePage(2));
    EXPECT_EQ(book.PageNumbers(), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(book.GetPageTitle(3), "三");
    EXPECT_EQ(book.AddPage(), 2) << "the smallest free number";
    // The reused number 2 is appended after page 3, so document order no longer follows the
    // numbers until RenumberPages.
    EXPECT_EQ(book.PageNumbers(), (std::vector<std::string>{"1", "3", "2"}));

    EXPECT_TRUE(book.RenumberPages());
    // RenumberPages numbers the pages 1 to n in document order, so the page titled 三, numbered 3
    // and first after page 1, becomes 2.
    EXPECT_EQ(book.PageNumbers(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(book.GetPageTitle(2), "三");

    // Page 0 is the active page.
    ASSERT_TRUE(book.SetActivePage(2));
    EXPECT_EQ(book.GetPageTitle(0), "三");
    EXPECT_TRUE(book.SetPageTitle(0, "二"));
    EXPECT_EQ(book.GetPageTitle(2), "二");
    // Deleting page 0 removes the active page, number 2; the pages left keep 1 and 3 without
    // renumbering.
    EXPECT_TRUE(book.DeletePage(0));
    EXPECT_EQ(book.PageNumbers(), (std::vector<std::string>{"1", "3"}));
    // An unknown page reads as an empty title, and setting one returns true without creating page
    // 9.
    EXPECT_EQ(book.GetPageTitle(9), "");
    EXPECT_TRUE(book.SetPageTitle(9, "none")) << "a missing page takes nothing";
    EXPECT_EQ(book.PageNumbers(), (std::vector<std::string>{"1", "3"}));
}

TEST_F(ZQPagedIniTest, ActivePageAndItemLimits)
{
    struct Row {
        const char* active;
        int page;
    };
    // The active attribute is read as a leading integer: "2x" gives 2, "x" gives 0, "-1" stays -1,
    // and an empty value gives 1, as no attribute does.
    for (const Row& row : {Row{"", 1}, Row{"3", 3}, Row{"12", 12}, Row{"x", 0}, Row{"2x", 2}, Row{"-1", -1}}) {
        SCOPED_TRACE(row.active);
        // tree.Add rewrites book.xml each round, and Load reads it anew into the same book.
        tree.Add("book.xml", std::string("<book active=\"") + row.active + "\"><page no=\"1\"/></book>");
        ASSERT_TRUE(book.Load());
        EXPECT_EQ(book.GetActivePage(), row.page);
    }
    tree.Add("book.xml", "<book><page no=\"1\"/></book>");
    ASSERT_TRUE(book.Load());
    EXPECT_EQ(book.GetActivePage(), 1) << "no active attribute";
    // Page 4 does not exist, so SetActivePage fails and writes no active attribute; setting page 1
    // writes it as "1".
    EXPECT_FALSE(book.SetActivePage(4));
    EXPECT_EQ(book.Root().GetAttribute("active"), "");
    EXPECT_TRUE(book.SetActivePage(1));
    EXPECT_EQ(book.Root().GetAttribute("active"), "1");

    struct Limit {
        const char* max;
        int items;
    };
    // GetMaxItems falls back to 120 for a missing, zero, negative or non-numeric max, and takes
    // any positive value, down to 1.
    for (const Limit& row : {Limit{nullptr, 120}, Limit{"0", 120}, Limit{"-5", 120}, Limit{"abc", 120},
                             Limit{"30", 30}, Limit{"1", 1}}) {
        SCOPED_TRACE(row.max ? row.max : "(none)");
        // A free-standing element from the static CreateElement is enough, so GetMaxItems needs no
        // loaded book.
        korvel::Element page = korvel::Document::CreateElement("page");
        if (row.max)
            page.SetAttribute("max", row.max);
        EXPECT_EQ(ZQPagedIni::GetMaxItems(page), row.items);
    }
}

TEST_F(ZQPagedIniTest, ItemsLiveOnPageOneWhateverPageIsActive)
{
    tree.Add("book.xml", "<book active=\"2\"><page no=\"1\"><item/><item/><item/></page><page no=\"2\"><item/></page></book>");
    ASSERT_TRUE(book.Load());
    EXPECT_EQ(book.GetItemCount(), 3) << "counted where GetItem reads them";
    // Index 2 is the third and last item of page 1, so index 3 fails; ClearItems empties page 1
    // and leaves page 2's item.
    EXPECT_TRUE(book.GetItem(2));
    EXPECT_FALSE(book.GetItem(3));
    EXPECT_TRUE(book.ClearItems());
    EXPECT_EQ(book.GetItemCount(), 0);
    EXPECT_EQ(ZQPagedIni::CountChildren(book.GetPageNode(2)), 1);
}

TEST_F(ZQPagedIniTest, ReloadTakesOnlyAFileThatChangedAndReadsWhole)
{
    tree.Add("book.xml", "<book><page no=\"1\" title=\"a\"/></book>");
    // The time is set after the file is written, since writing would move it.
    SetWriteTime(0);
    ASSERT_TRUE(book.Load());
    book.SetPageTitle(1, "in memory");
    EXPECT_TRUE(book.ReloadIfChanged());
    EXPECT_EQ(book.GetPageTitle(1), "in memory") << "an unchanged file is not read";

    // A change of the same size within the same second.
    tree.Add("book.xml", "<book><page no=\"1\" title=\"b\"/></book>");
    // Same size as before and half a second later: the sub-second part of the time alone must
    // trigger the reload.
    SetWriteTime(5000000);
    EXPECT_TRUE(book.ReloadIfChanged());
    EXPECT_EQ(book.GetPageTitle(1), "b");

    // A change of size under the same time.
    tree.Add("book.xml", "<book><page no=\"1\" title=\"cc\"/></book>");
    // The time is set to the same value again, so only the longer title changes the size.
    SetWriteTime(5000000);
    EXPECT_TRUE(book.ReloadIfChanged());
    EXPECT_EQ(book.GetPageTitle(1), "cc");

    // Half-written: the document and pages stay, and the file is kept
    // aside before the save over it.
    const std::string half = "<book><page no=\"1\" title=\"d";
    tree.Add("book.xml", half);
    EXPECT_FALSE(book.ReloadIfChanged());
    EXPECT_EQ(book.GetPageTitle(1), "cc");
    // The broken file's time and size are remembered, so the next check sees no change and returns
    // true.
    EXPECT_TRUE(book.ReloadIfChanged()) << "the same broken file is not read twice";
    ASSERT_TRUE(book.Save());
    EXPECT_EQ(tree.Read("book.xml.bak"), half);

    // Gone: the document stays; once it is back, it is read.
    ASSERT_TRUE(plat::DeleteFile("T:\\book.xml"));
    EXPECT_FALSE(book.ReloadIfChanged());
    EXPECT_EQ(book.GetPageTitle(1), "cc");
    tree.Add("book.xml", "<book/>");
    EXPECT_TRUE(book.ReloadIfChanged());
    // A root with no pages gets page 1 on reload, as it does on Load.
    EXPECT_EQ(book.PageNumbers(), std::vector<std::string>{"1"}) << "page 1 is made again";
}

TEST_F(ZQPagedIniTest, UnreadableFileLoadsEmptyAndIsKeptAside)
{
    tree.Add("book.xml", "<book><page");
    // Load fails yet still leaves a usable book holding page 1, so Save can run and first keeps
    // the broken file as book.xml.bak.
    EXPECT_FALSE(book.Load());
    EXPECT_EQ(book.PageNumbers(), std::vector<std::string>{"1"});
    ASSERT_TRUE(book.Save());
    EXPECT_EQ(tree.Read("book.xml.bak"), "<book><page");
}

TEST_F(ZQPagedIniTest, WithoutAComponentNothingAnswers)
{
    // Every call below must fail or give its neutral value (0 for a new page, active page 1, an
    // empty title, zero items), and no file may be created.
    korvel::SetCreationRefused(true);
    EXPECT_FALSE(book.Load());
    EXPECT_FALSE(book.HasDocument());
    EXPECT_FALSE(book.ReloadIfChanged());
    EXPECT_FALSE(book.Save());
    EXPECT_FALSE(book.EnsurePages(1, 2));
    EXPECT_EQ(book.AddPage(), 0);
    EXPECT_FALSE(book.DeletePage(1));
    EXPECT_FALSE(book.RenumberPages());
    EXPECT_EQ(book.GetActivePage(), 1);
    EXPECT_FALSE(book.SetActivePage(1));
    EXPECT_EQ(book.GetPageTitle(1), "");
    EXPECT_FALSE(book.SetPageTitle(1, "x"));
    EXPECT_EQ(book.GetItemCount(), 0);
    EXPECT_FALSE(book.ClearItems());
    EXPECT_FALSE(book.GetItem(0));
    EXPECT_FALSE(tree.Exists("book.xml"));
}
