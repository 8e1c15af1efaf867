/*
 * Tests Korvel's path parser and builders: Path::Parse reads absolute paths of named steps with
 * [@name="value"] and [n] tests, and ToString writes them back in the same form. Step::Parse reads
 * one relative step. Malformed text is refused with an error message and leaves the target path as
 * it was. Paths built from Step objects skip parsing, so their values may hold characters a parsed
 * value cannot.
 */
#include "korvel/Path.h"

#include <gtest/gtest.h>

#include <string>

using korvel::Path;
using korvel::Step;

TEST(KorvelPathTest, ReadsWellFormedPaths)
{
    // Each row gives the text, its expected ToString form and its number of steps.
    struct Row {
        const char* text;
        const char* readBack;
        std::size_t steps;
    };
    const Row rows[] = {
        {"/jump", "/jump", 1},
        {"/jump/page[@no=\"2\"]", "/jump/page[@no=\"2\"]", 2},
        {"/jump/page[@no=\"2\"]/item[@key=\"C1\"]", "/jump/page[@no=\"2\"]/item[@key=\"C1\"]", 3},
        {"/history/page[@no=\"1\"]/item[3]", "/history/page[@no=\"1\"]/item[3]", 3},
        {"/a/tab[@no=\"0\"][@lock=\"1\"]", "/a/tab[@no=\"0\"][@lock=\"1\"]", 2},
        // A value runs to the next quote: slashes, brackets and backslashes are its own.
        {"/h/item[@dir=\"C:\\a/b[1]\"]/x", "/h/item[@dir=\"C:\\a/b[1]\"]/x", 3},
        {"/h/item[@dir=\"\"]", "/h/item[@dir=\"\"]", 2},
        {"/日本語/項目[@名前=\"値\"]", "/日本語/項目[@名前=\"値\"]", 2},
        {"/a-b.c/_d:e", "/a-b.c/_d:e", 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        Path path;
        std::string error;
        ASSERT_TRUE(Path::Parse(row.text, path, &error)) << error;
        EXPECT_EQ(path.GetSteps().size(), row.steps);
        EXPECT_EQ(path.ToString(), row.readBack);
    }

    Path path;
    // The value C:\x] ends at its closing quote, so the bracket inside it does not close the test;
    // [2] then adds a second, positional predicate.
    ASSERT_TRUE(Path::Parse("/h/item[@dir=\"C:\\x]\"][2]", path));
    const Step& item = path.GetSteps()[1];
    ASSERT_EQ(item.GetPredicates().size(), 2u);
    EXPECT_EQ(item.GetPredicates()[0].name, "dir");
    EXPECT_EQ(item.GetPredicates()[0].value, "C:\\x]");
    EXPECT_EQ(item.GetPredicates()[1].position, 2);
}

TEST(KorvelPathTest, RefusesMalformedPathsWithAReason)
{
    const char* const rows[] = {
        "",
        "jump",
        "/",
        "//jump",
        "/jump/",
        "/jump//page",
        "/1abc",
        "/a b",
        "/page[",
        "/page[]",
        "/page[@]",
        "/page[@no]",
        "/page[@no=]",
        "/page[@no=2]",
        "/page[@no=\"2]",
        "/page[@no=\"2\"",
        "/page[@no=\"2\"]x",
        "/page[0]",
        "/page[-1]",
        "/page[1x]",
        "/page[99999999999999999999]",
        "/page[@no='2']",
        "/page [@no=\"2\"]",
        "/<item>",
    };
    for (const char* text : rows) {
        SCOPED_TRACE(text);
        // Seeding the path with /untouched shows that a refused parse does not overwrite its
        // output.
        Path path = Path(Step("untouched"));
        std::string error;
        EXPECT_FALSE(Path::Parse(text, path, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(path.ToString(), "/untouched") << "a refused path leaves the old one";
    }
}

TEST(KorvelPathTest, OneRelativeStep)
{
    Step step;
    ASSERT_TRUE(Step::Parse("tab[@no=\"0\"][@lock=\"1\"]", step));
    EXPECT_EQ(step.GetName(), "tab");
    EXPECT_EQ(step.GetPredicates().size(), 2u);

    // Each of these is empty, starts with a slash, holds more than one step, or has a stray
    // closing bracket.
    for (const char* text : {"", "/tab", "tab/x", "tab[@no=\"0\"]/x", "tab]"}) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(Step::Parse(text, step, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(KorvelPathTest, BuiltStepsTakeAnyValue)
{
    // The value holds a quote, which a parsed value cannot since it ends at the next quote; Attr
    // stores it as given, and Index adds the position.
    const Path path = Path(Step("history")) / Step("item").Attr("dir", "C:\\\"quoted\" <&>").Index(2);
    const Step& item = path.GetSteps()[1];
    EXPECT_EQ(item.GetPredicates()[0].value, "C:\\\"quoted\" <&>");
    EXPECT_EQ(item.GetPredicates()[1].position, 2);
}

TEST(KorvelPathTest, ValidNames)
{
    // A name starts with a letter or underscore and may go on with digits, '-' and '.'; non-ASCII
    // letters count as letters.
    EXPECT_TRUE(korvel::IsValidName("item"));
    EXPECT_TRUE(korvel::IsValidName("_x-1.y"));
    EXPECT_TRUE(korvel::IsValidName("項目"));
    EXPECT_FALSE(korvel::IsValidName(""));
    EXPECT_FALSE(korvel::IsValidName("1item"));
    EXPECT_FALSE(korvel::IsValidName("-x"));
    EXPECT_FALSE(korvel::IsValidName("a b"));
    EXPECT_FALSE(korvel::IsValidName("a\"b"));
    EXPECT_FALSE(korvel::IsValidName("a<b"));
}
