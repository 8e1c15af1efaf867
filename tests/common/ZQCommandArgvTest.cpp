/*
 * Checks SplitCommandWords against a table of Windows-style command lines. It also checks
 * CommandLineToArgv and HostArgument, which turn paths under mapped drive letters into host paths
 * and pass every other word through unchanged.
 */
#include "common/ZQCommandArgv.h"

#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

TEST(ZQCommandArgvTest, SplitsAsWindowsProgramsSplitTheirCommandLine)
{
    struct Row {
        std::string line;
        Words words;
    };
    // In later words, backslashes are special only before a quote. For example, three backslashes
    // and a quote give one backslash and a literal quote. A doubled quote inside quotes gives one
    // quote, and backslashes not followed by a quote stay as written. Shell characters are plain
    // text.
    const Row rows[] = {
        {"", {}},
        {"   \t ", {}},
        {"ed", {"ed"}},
        {"  ed  -n   x  ", {"ed", "-n", "x"}},
        {"\"C:\\Program Files\\ed.exe\" -n", {"C:\\Program Files\\ed.exe", "-n"}},
        // The program's word takes backslashes as they are, even before a quote.
        {"\"C:\\dir\\\" arg", {"C:\\dir\\", "arg"}},
        {"\"C:\\no end", {"C:\\no end"}},
        {"ed \"C:\\a b.txt\"", {"ed", "C:\\a b.txt"}},
        {"ed a\"b c\"d", {"ed", "ab cd"}},
        {"ed C:\\dir\\", {"ed", "C:\\dir\\"}},
        {"ed a\\\\b", {"ed", "a\\\\b"}},
        {"ed a\\\"b", {"ed", "a\"b"}},
        {"ed a\\\\\"b c\"", {"ed", "a\\b c"}},
        {"ed a\\\\\\\"b", {"ed", "a\\\"b"}},
        {"ed \"q \"\"r\"\" s\"", {"ed", "q \"r\" s"}},
        {"ed \"\"", {"ed", ""}},
        {"ed \"unclosed arg", {"ed", "unclosed arg"}},
        {"ed ;rm -rf $HOME `x` |y", {"ed", ";rm", "-rf", "$HOME", "`x`", "|y"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(SplitCommandWords(row.line), row.words);
    }
}

TEST(ZQCommandArgvTest, PathsInTheProgramsGrammarBecomeHostPathsAndNothingElseChanges)
{
    ZQTempTree tree({"bin/", "a b.txt"});
    ZQScopedDrives drives({{'T', tree.Root()}});
    // Only a word that starts with a mapped drive is converted. "/D=T:\x", the unmapped Q: and the
    // relative path are kept as given.
    EXPECT_EQ(CommandLineToArgv("T:\\bin\\ed -n \"T:\\a b.txt\" /D=T:\\x Q:\\unmapped rel\\x"),
              (Words{tree.Host("bin/ed"), "-n", tree.Host("a b.txt"), "/D=T:\\x", "Q:\\unmapped", "rel\\x"}));
    EXPECT_EQ(HostArgument("-n"), "-n");
    // A drive alone stays a drive; a bare name is the host's name.
    EXPECT_EQ(HostArgument("T:"), "T:");
    // The escaped character in the name comes out as a colon on the host, with or without a mapped
    // drive.
    EXPECT_EQ(HostArgument("p\xEF\x80\xBAq.txt"), "p:q.txt");
    EXPECT_EQ(HostArgument("T:\\p\xEF\x80\xBAq.txt"), tree.Host("p:q.txt"));
    EXPECT_TRUE(CommandLineToArgv("  ").empty());
    // An empty program word produces no argument vector at all, not one holding an empty string.
    EXPECT_TRUE(CommandLineToArgv("\"\" x").empty());
}

}  // namespace
