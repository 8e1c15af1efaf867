/*
 * Tests command template expansion and the running of commands over marked files.
 * ZQCommandTemplateTest builds two pane lists in memory. It expands templates with "$" macros
 * against the cursor, the marks and the other pane, and checks both the argument text and the
 * flags (repeat, prompt, easyView, batch) the expansion sets. ZQCommandOverMarkedTest runs
 * RunCommandOverMarked over the real panes of a folder factory. Through recorded operator calls it
 * checks which launches, prompts and viewer openings happen, and reads back the sh scripts written
 * for redirection. Fake programs report the arguments and working directory a started process
 * actually receives.
 */
#include "filelist/ZQCommandOverMarked.h"

#include "filelist/ZQNTFS_Files.h"
#include "options/ZQOptions.h"
#include "platform/ShellFolders.h"
#include "platform/VolumeApi.h"
#include "tests/filelist/ZQFolderFactoryFixture.h"
#include "tests/filelist/ZQRecordingOperatorServices.h"
#include "tests/filelist/ZQTestFileList.h"
#include "tests/support/ZQFakeProgram.h"
#include "workers/ZQLaunchHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace std::chrono_literals;
using Calls = std::vector<std::string>;

// Pane lists without a disk: this one in T:\d, the other in U:\o.
class ZQCommandTemplateTest : public ::testing::Test {
protected:
    // The list holds "..", "sub" and four files in that order, with the cursor on a.txt. The other
    // pane sits on a UNC path, so macros about its drive have no letter to give.
    void SetUp() override
    {
        list.SetPath("T:\\d");
        list.SetRealPath("T:\\d");
        for (const char* name : {"..", "sub"})
            AddTestItem(list, name, kDir);
        for (const char* name : {"a.txt", "b c.txt", "my $x.txt", "it's.sh"})
            AddTestItem(list, name);
        other.SetPath("\\\\srv\\share\\o");
        other.SetRealPath("\\\\srv\\share\\o");
        AddTestItem(other, "other.doc");
        PutCursorOn("a.txt");
    }
    void PutCursorOn(const std::string& name) { ASSERT_TRUE(list.SetCursor(list.IndexOfName(name))); }
    void Mark(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            list.MarkItem(*list.FindItem(name));
    }
    // Flags are reset on each call, so after a call they describe only that expansion. The call
    // must succeed, and it expands over the list's first target.
    std::string Expand(const std::string& commandTemplate, bool forScript = false)
    {
        flags = {};
        std::string arguments;
        EXPECT_TRUE(ZQCommandTemplate(list, &other).Expand(commandTemplate, list.FirstTarget(), forScript, flags,
                                                            arguments));
        return arguments;
    }

    // Only the folder "d" exists on disk, mapped as T:, so a launch can use T:\d as its working
    // directory; the items are added to the lists only.
    ZQTempTree tree{"d/"};
    ZQScopedDrives drives{{{'T', tree.Root()}}};
    ZQNTFS_Files list;
    ZQNTFS_Files other;
    ZQTemplateFlags flags;
};

TEST_F(ZQCommandTemplateTest, MacrosInsertTheCursorTheTargetsTheFoldersAndTheDrive)
{
    struct Row {
        const char* commandTemplate;
        std::string arguments;
    };
    // For example, "$fbC" is the full path without the extension, "T:\d\a", and "$A" leaves a
    // space after each target. For the UNC pane, "$aD" gives a blank where the letter would be.
    // "$$" is a literal "$", a macro inside double quotes stays as written, the unknown modifier
    // "z" is ignored, and a lone "$" expands to nothing.
    const Row rows[] = {
        {"$C", "a.txt"},
        {"$fC", "T:\\d\\a.txt"},
        {"$sC", "a.txt"},
        {"$bC", "a"},
        {"$fbC", "T:\\d\\a"},
        {"$A", "a.txt "},
        {"$aC", "other.doc"},
        {"$P", "T:\\d"},
        {"$aP", "\\\\srv\\share\\o"},
        {"$D", "T:"},
        {"$aD", " :"},
        {"$$C and $\"", "$C and \""},
        {"-x \"$C\" $C", "-x \"$C\" a.txt"},
        {"$zC", "a.txt"},
        {"$", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.commandTemplate);
        EXPECT_EQ(Expand(row.commandTemplate), row.arguments);
    }
}

// What a started program receives: host names, and the drive as a letter
// and a colon.
TEST_F(ZQCommandTemplateTest, AStartedProgramGetsHostNamesAndTheDrive)
{
    const std::string colonName = "p\xEF\x80\xBAq.txt";  // the host's "p:q.txt"
    tree.Add("d/p:q.txt");
    AddTestItem(list, colonName);
    PutCursorOn(colonName);
    ZQFakeProgram fake("zqy-recorder");
    // Started in T:\d, the program sees the host form of the names. The full path from $fC is a
    // host path, $D is "T:", and the blank from $aD is lost in splitting, which leaves just ":".
    ASSERT_TRUE(LaunchCommandLine("zqy-recorder", Expand("$C $fC $D $aD"), "T:\\d"));
    std::optional<std::vector<std::string>> got = fake.WaitForArguments(10s);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, (std::vector<std::string>{"p:q.txt", tree.Host("d/p:q.txt"), "T:", ":"}));
}

TEST_F(ZQCommandTemplateTest, TargetsAreTheMarksOrTheCursorAndNamesAreQuotedWhenNeeded)
{
    // Targets come in list order: the marked folder "sub" first, then the marked files. Names with
    // spaces are double-quoted, and a "$" inside a name is left as it is. $M gives the first
    // target only and sets repeat.
    Mark({"b c.txt", "my $x.txt", "sub"});
    EXPECT_EQ(Expand("$A"), "sub \"b c.txt\" \"my $x.txt\" ");
    EXPECT_EQ(Expand("$fT"), "T:\\d\\sub \"T:\\d\\b c.txt\" \"T:\\d\\my $x.txt\" ");
    EXPECT_EQ(Expand("$M"), "sub");
    EXPECT_TRUE(flags.repeat);

    list.ClearMarks();
    // With no marks the cursor is the only target, even on "..".
    PutCursorOn("..");
    EXPECT_EQ(Expand("$A"), "..");
    EXPECT_EQ(Expand("$M"), "..");
}

TEST_F(ZQCommandTemplateTest, AScriptIsChosenByRedirectionOutsideQuotesOrByTheMacro)
{
    struct Row {
        const char* commandTemplate;
        bool script;
    };
    // The rows read as follows. A redirection outside quotes or the $B macro (here "$fbB") asks
    // for a script, while a ">" inside double quotes does not. "$\"" inserts a quote character
    // without opening a quoted span, so the ">" after it still counts. $O and $S alone, and an
    // empty template, ask for nothing.
    const Row rows[] = {
        {"$A > list.txt", true}, {"< in.txt", true},      {"$fbB", true},       {"\">\" $A", false},
        {"$A", false},           {"$\">\"", true},        {"$O$S$A", false},    {"", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.commandTemplate);
        EXPECT_EQ(ZQCommandTemplate::WantsScript(row.commandTemplate), row.script);
    }
    // $O sets prompt and $S sets easyView, but neither asks for a script.
    Expand("$O$S x");
    EXPECT_TRUE(flags.prompt);
    EXPECT_TRUE(flags.easyView);
    EXPECT_FALSE(flags.batch);
}

// ">" and "|" inside a macro are dropped with the macro's other unknown
// characters and never make a script; after the macro ">" does and "|" is
// copied. Whether a script is made and what the expansion writes agree.
TEST_F(ZQCommandTemplateTest, RedirectionAndPipeInsideAndAfterEveryMacro)
{
    // For every macro kind and modifier set, the macro expanded alone is the reference. A ">" or
    // "|" placed after the "$" or between the modifiers and the kind is dropped, so the output
    // equals the reference, and a script is wanted only for kind B. Placed after the macro, ">"
    // and "<" always give a script, while "|" is copied into the output and gives one only for B.
    Mark({"b c.txt", "sub"});
    for (const char* kind : {"C", "A", "T", "M", "P", "D", "B", "O", "S", "\"", "$"}) {
        for (const char* modifiers : {"", "f", "a", "z", "sb"}) {
            const std::string macro = std::string("$") + modifiers + kind;
            const std::string alone = Expand(macro);
            const bool byMacro = *kind == 'B';
            struct Row {
                std::string commandTemplate;
                std::string arguments;
                bool script;
            };
            const Row rows[] = {
                {std::string("$") + modifiers + ">" + kind, alone, byMacro},
                {std::string("$>") + modifiers + kind, alone, byMacro},
                {std::string("$") + modifiers + "|" + kind, alone, byMacro},
                {macro + ">x", alone + ">x", true},
                {macro + " > x", alone + " > x", true},
                {macro + "|x", alone + "|x", byMacro},
                {macro + "<x", alone + "<x", true},
            };
            for (const Row& row : rows) {
                SCOPED_TRACE(row.commandTemplate);
                EXPECT_EQ(Expand(row.commandTemplate), row.arguments);
                EXPECT_EQ(flags.batch, row.script);
                EXPECT_EQ(ZQCommandTemplate::WantsScript(row.commandTemplate), row.script);
            }
        }
    }
}

TEST_F(ZQCommandTemplateTest, InAScriptNamesAreHostPathsQuotedForSh)
{
    Mark({"it's.sh", "b c.txt"});
    // In a script, names are single-quoted for sh, with an embedded quote written as '\''. $P
    // becomes the folder's host path. The double space comes from the space $A leaves plus the
    // template's own.
    EXPECT_EQ(Expand("$A > $P/out", true), "'b c.txt' 'it'\\''s.sh'  > '" + tree.Host("d") + "'/out");
    EXPECT_EQ(Expand("$fM", true), "'" + tree.Host("d/b c.txt") + "'");

    AddTestItem(list, "line\xEF\x80\x8A" "break.txt");  // a host name with a line break
    list.MarkItem(*list.FindItem("line\xEF\x80\x8A" "break.txt"));
    std::string arguments;
    // A name whose host form holds a line break cannot be written into a script, so the expansion
    // fails.
    EXPECT_FALSE(ZQCommandTemplate(list, &other).Expand("$A", list.FirstTarget(), true, flags, arguments));
}

TEST(ZQCommandOverMarkedHelpersTest, EscapeDollarAndItemArgument)
{
    // EscapeDollar doubles every "$". With the first call's flags, the name comes alone with both
    // extensions and is quoted for its leading space. With the second call's flags, the folder is
    // put in front and only ".gz" is dropped. An index past the list's single item gives an empty
    // string.
    EXPECT_EQ(EscapeDollar("C:\\$x\\$$"), "C:\\$$x\\$$$$");
    EXPECT_EQ(EscapeDollar(""), "");
    ZQTestFileList list;
    list.SetRealPath("C:\\a b");
    AddTestItem(list, " lead.tar.gz");
    EXPECT_EQ(ItemArgument(list, 0, false, true, true), "\" lead.tar.gz\"");
    EXPECT_EQ(ItemArgument(list, 0, true, false, false), "\"C:\\a b\\ lead.tar\"");
    EXPECT_EQ(ItemArgument(list, 5, true, true, true), "");
}

// The runner over the real panes of a folder factory.
class ZQCommandOverMarkedTest : public ZQFolderFactoryTest {
protected:
    // Pane 0 shows T:\a and is active, and pane 1 shows T:\b. The added names cover non-ASCII text
    // and a space, and a quote with "$(x)" that sh would otherwise interpret.
    void SetUp() override
    {
        ZQFolderFactoryTest::SetUp();
        tree.Add("a/名前 一.txt");
        tree.Add("a/it's $(x).txt");
        Show(0, "T:\\a");
        Show(1, "T:\\b");
        factory->SetActivePaneIndex(0);
    }
    void Mark(const std::vector<std::string>& names)
    {
        ZQFileOperator* list = factory->GetCurrentList(0);
        for (const std::string& name : names)
            list->MarkItem(*list->FindItem(name));
    }

    ZQPrivateHome home;  // a temporary folder of this test's own
    ZQRecordingOperatorServices recording;
};

TEST_F(ZQCommandOverMarkedTest, RepeatRunsOncePerMarkedFileAndAllRunsOnce)
{
    Mark({"x.txt", "y.txt", "名前 一.txt"});
    // Because $M sets repeat, there is one launch per marked file, each with one name. With no
    // directory given, each launch runs in the pane's folder T:\a.
    EXPECT_TRUE(RunCommandOverMarked("prog", "-v $M", "", -1));
    EXPECT_EQ(recording.Launches(), (Calls{"LaunchCommandLine(prog|-v x.txt|T:\\a)",
                                           "LaunchCommandLine(prog|-v y.txt|T:\\a)",
                                           "LaunchCommandLine(prog|-v \"名前 一.txt\"|T:\\a)"}));
    recording.calls.clear();
    // Without repeat there is one launch with every name followed by the other pane's folder, and
    // the given directory T:\c becomes the working directory.
    EXPECT_TRUE(RunCommandOverMarked("prog", "$A$aP", "T:\\c", 0));
    EXPECT_EQ(recording.Launches(), (Calls{"LaunchCommandLine(prog|x.txt y.txt \"名前 一.txt\" T:\\b|T:\\c)"}));
}

TEST_F(ZQCommandOverMarkedTest, ThePromptEditsEachRunAndItsCancelStopsAll)
{
    Mark({"x.txt", "y.txt"});
    recording.promptCommand = "\"C:\\new prog\" changed";
    // Each run is first offered to the prompt as program plus arguments. The command the prompt
    // returns is then split into a quoted program path and its arguments before launching.
    EXPECT_TRUE(RunCommandOverMarked("prog", "$O$M", "", 0));
    EXPECT_EQ(recording.CallsOf("ExecPrompt"), (Calls{"ExecPrompt(|prog x.txt|T:\\a)", "ExecPrompt(|prog y.txt|T:\\a)"}));
    EXPECT_EQ(recording.Launches().front(), "LaunchCommandLine(\"C:\\new prog\"|changed|T:\\a)");

    recording.calls.clear();
    recording.promptOk = false;
    // A cancelled prompt stops every run, launches nothing and makes the call return false.
    EXPECT_FALSE(RunCommandOverMarked("prog", "$O$M", "", 0));
    EXPECT_TRUE(recording.Launches().empty());
}

// A ">" inside a macro is dropped: the program runs at once, without a
// script and without its arguments.
TEST_F(ZQCommandOverMarkedTest, ARedirectionInsideAMacroRunsTheProgramDirectly)
{
    ::setenv("TERMINAL", "zqy-no-terminal", 1);
    // The ">" inside the macro is dropped and "z" is ignored, so no arguments are left and no
    // script is needed. TERMINAL names a program that is not there, and no QVX file may be left in
    // the temp folder.
    EXPECT_TRUE(RunCommandOverMarked("echo", "$z>x", "", 0));
    ::unsetenv("TERMINAL");
    EXPECT_EQ(recording.Launches(), (Calls{"LaunchCommandLine(echo||T:\\a)"}));
    for (const auto& entry : std::filesystem::directory_iterator(plat::ToHost(plat::GetTempPath())))
        EXPECT_FALSE(entry.path().filename().string().starts_with("QVX")) << entry.path();
}

TEST_F(ZQCommandOverMarkedTest, TheWaitingViewerGetsTheArgumentsAsItsFile)
{
    ZQFileOperator* list = factory->GetCurrentList(0);
    ASSERT_TRUE(list->SetCursor(list->IndexOfName("x.txt")));
    // $S sends the expanded text, "T:\a\x.txt" plus its two spaces, to the viewer as its file; the
    // call then returns false although the viewer was opened.
    EXPECT_FALSE(RunCommandOverMarked("less", "$fC $S ", "", 0));
    EXPECT_EQ(recording.Launches(), (Calls{"OpenInEasyViewer(less|T:\\a\\x.txt  |T:\\a|0)"}));
}

TEST_F(ZQCommandOverMarkedTest, ARedirectionRunsAShScriptInTheTerminalAndACancelledPromptDeletesIt)
{
    Mark({"x.txt", "it's $(x).txt"});
    ZQFakeProgram terminal("zqy-terminal");
    ::setenv("TERMINAL", "zqy-terminal", 1);
    // The quoted program path becomes a single-quoted host path. The double-quoted output name
    // stays as written, and the terminal is started with "-e" and the script's path as its third
    // argument, in the host form of T:\a.
    ASSERT_TRUE(RunCommandOverMarked("\"T:\\a\\b\\my cat\"", "$A> \"out file.txt\"", "", 0));
    std::optional<std::vector<std::string>> got = terminal.WaitForArguments(10s);
    ASSERT_TRUE(got.has_value());
    ASSERT_EQ(got->size(), 3u);
    EXPECT_EQ((*got)[0], "-e");
    EXPECT_EQ(terminal.WorkingDirectory(), std::filesystem::canonical(tree.Host("a")).string());
    std::ifstream in((*got)[2]);
    const std::string script{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string command = "'" + tree.Host("a/b/my cat") + "' 'it'\\''s $(x).txt' 'x.txt' > \"out file.txt\"";
    EXPECT_NE(script.find("\n" + command + "\n"), std::string::npos) << script;
    // The script is left for the terminal to run, so the test removes it itself.
    std::filesystem::remove((*got)[2]);

    ::unsetenv("TERMINAL");

    recording.promptOk = false;
    // The prompt is cancelled after the script would be written; no QVX file may remain in the
    // temp folder.
    EXPECT_FALSE(RunCommandOverMarked("cat", "$O$A > out", "", 0));
    for (const auto& entry : std::filesystem::directory_iterator(plat::ToHost(plat::GetTempPath())))
        EXPECT_FALSE(entry.path().filename().string().starts_with("QVX")) << entry.path();
}

}  // namespace
