/*
 * Checks ZQDesktopEntry's parsing of desktop entry text and CommandLines, which expands Exec field
 * codes into argument vectors without a shell. Entry builds an application entry with a fixed Name
 * and Icon, so %c and %i have values to expand. Rows cover file and URL codes, quoting, escapes
 * and the entries Parse refuses.
 */
#include "common/ZQDesktopEntry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::vector<std::string>>;

// Parse's result is not checked here, so each row's expected lines alone show whether its Exec
// value is accepted.
ZQDesktopEntry Entry(const std::string& exec, const std::string& more = {})
{
    ZQDesktopEntry entry;
    entry.Parse("[Desktop Entry]\nType=Application\nName=Viewer\nIcon=viewer-icon\nExec=" + exec + "\n" + more);
    return entry;
}

TEST(ZQDesktopEntryTest, ReadsTheEntryGroupWithTheJapaneseName)
{
    ZQDesktopEntry entry;
    // Only the Desktop Entry group counts, so the Name in [Other] and in the action group are
    // ignored, and the Japanese name is chosen over the plain and German ones.
    ASSERT_TRUE(entry.Parse("# comment\n[Other]\nName=wrong\n[Desktop Entry]\nType=Application\nName=Editor\n"
                            "Name[ja]=エディタ\nName[de]=Bearbeiter\nExec=editor %F\nMimeType=text/plain;text/x-c;\n"
                            "NoDisplay=true\nTerminal=true\n[Desktop Action new]\nName=ignored\n"));
    EXPECT_EQ(entry.GetName(), "エディタ");
    EXPECT_EQ(entry.GetExec(), "editor %F");
    EXPECT_EQ(entry.GetMimeTypes(), (std::vector<std::string>{"text/plain", "text/x-c"}));
    EXPECT_TRUE(entry.HandlesMimeType("text/x-c"));
    // A MIME type must match a listed entry whole; a prefix such as text/x does not.
    EXPECT_FALSE(entry.HandlesMimeType("text/x"));
    EXPECT_TRUE(entry.IsNoDisplay());
    EXPECT_TRUE(entry.RunsInTerminal());
    EXPECT_FALSE(entry.IsHidden());

    struct Row {
        const char* what;
        const char* text;
        bool hidden;
    };
    // Parse returns false for every row; only the entry with Hidden=true reports IsHidden after
    // refusal.
    const Row refused[] = {
        {"no entry group", "[Other]\nType=Application\nExec=x\n", false},
        {"a link, not an application", "[Desktop Entry]\nType=Link\nURL=http://x\n", false},
        {"no command", "[Desktop Entry]\nType=Application\nName=x\n", false},
        {"an open quote", "[Desktop Entry]\nType=Application\nExec=\"x\n", false},
        {"an unknown field code", "[Desktop Entry]\nType=Application\nExec=x %z\n", false},
        {"a deleted entry", "[Desktop Entry]\nHidden=true\n", true},
    };
    for (const Row& row : refused) {
        SCOPED_TRACE(row.what);
        ZQDesktopEntry bad;
        EXPECT_FALSE(bad.Parse(row.text));
        EXPECT_EQ(bad.IsHidden(), row.hidden);
    }
}

TEST(ZQDesktopEntryTest, AnEntryThatNamesNoTypeIsAnApplication)
{
    ZQDesktopEntry entry;
    ASSERT_TRUE(entry.Parse("[Desktop Entry]\nExec=\"/opt/my editor/ed\" --new %f\n"));
    // The quoted program path containing a space stays one word, and %f becomes the file path as a
    // single argument.
    EXPECT_EQ(entry.CommandLines({"/a b"}), (std::vector<std::vector<std::string>>{{"/opt/my editor/ed", "--new", "/a b"}}));
}

TEST(ZQDesktopEntryTest, FieldCodesBecomeArgumentsWithoutAnyShell)
{
    const std::string odd = "/w/a b/$(rm -rf x) \"q\" %f;.txt";
    struct Row {
        const char* what;
        std::string exec;
        std::vector<std::string> files;
        Lines expected;
    };
    // %f repeats the command once per file, while %F and %U put all files on one command. With no
    // files the program runs alone, and %U writes file URLs with spaces and non-ASCII bytes
    // percent-encoded. %c gives the Name and %i gives "--icon" plus the Icon as two words. %% is a
    // literal percent, %d is dropped, and a list code inside a larger argument yields no command
    // lines.
    const Row rows[] = {
        {"one file", "viewer %f", {"/w/a.txt"}, {{"viewer", "/w/a.txt"}}},
        {"one file each", "viewer %f", {"/w/a", "/w/b"}, {{"viewer", "/w/a"}, {"viewer", "/w/b"}}},
        {"a list", "viewer --all %F", {"/w/a", "/w/b"}, {{"viewer", "--all", "/w/a", "/w/b"}}},
        {"no file", "viewer %f", {}, {{"viewer"}}},
        {"a name that would mean something to a shell", "viewer %F", {odd}, {{"viewer", odd}}},
        {"addresses", "viewer %U", {"/w/a b.txt", "/w/日本.txt"},
         {{"viewer", "file:///w/a%20b.txt", "file:///w/%E6%97%A5%E6%9C%AC.txt"}}},
        {"a code inside an argument", "viewer --file=%f", {"/w/a"}, {{"viewer", "--file=/w/a"}}},
        {"name, icon, percent and old codes", "viewer %c %i 100%% %d %f", {"/w/a"},
         {{"viewer", "Viewer", "--icon", "viewer-icon", "100%", "/w/a"}}},
        {"a quoted program", "\"/opt/my viewer/bin/v\" \"say \\\"hi\\\" \\$HOME\" %f", {"/w/a"},
         {{"/opt/my viewer/bin/v", "say \"hi\" $HOME", "/w/a"}}},
        {"a list inside an argument", "viewer --all=%F", {"/w/a"}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Entry(row.exec).CommandLines(row.files), row.expected);
    }
}

TEST(ZQDesktopEntryTest, StringEscapesAreUndoneBeforeTheQuotingRules)
{
    // In the file: Exec=prog "a\\\\b" x\sy  ⇒  the value prog "a\\b" x y
    const ZQDesktopEntry entry = Entry("prog \"a\\\\\\\\b\" x\\sy");
    // Inside quotes the remaining double backslash collapses to one, and \s had already become a
    // space that splits x and y.
    EXPECT_EQ(entry.CommandLines({}), (Lines{{"prog", "a\\b", "x", "y"}}));
}

}  // namespace
