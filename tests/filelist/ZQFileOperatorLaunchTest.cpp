/*
 * Checks how a ZQNTFS_Files list launches programs for its targets: viewing, editing, running,
 * opening with another application, context menus and properties. The fixture fills pane 1's
 * folder T:\d in memory and puts the cursor on a.txt. ZQRecordingOperatorServices records each
 * call as text, fields split by bars, such as OpenWithViewerOrEditor(folder|path|tab).
 * Per-extension records built by Record, together with the ExtAuto and AddOptionOnEdit options,
 * choose the path each launch takes. Locks and missing helpers end a request with a status text
 * and no launch.
 */
#include "filelist/ZQFileOperator.h"

#include "options/ZQOptions.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQNTFS_Files.h"
#include "tests/filelist/ZQRecordingOperatorServices.h"
#include "tests/filelist/ZQTestFileList.h"
#include "tests/support/ZQForeignLock.h"
#include "tests/support/ZQScriptedUiService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// As the rows show, 0 picks the standard viewer or editor, 1 the file association, 2 the record's
// own program and 3 the add-ins; other values fall to a remaining choice. When viewing,
// killByShift turns the association and that remaining choice into OpenInEasyViewer. When editing,
// addOptionsOnEdit becomes the 1 in RunWithPrompt.
ZQExtensionPrograms Record(int viewer, int editor, bool killByShift = false, bool addOptions = false)
{
    ZQExtensionPrograms record;
    record.selectViewer = viewer;
    record.selectEditor = editor;
    record.killByShift = killByShift;
    record.addOptionsOnEdit = addOptions;
    return record;
}

// The folder T:\d of pane 1, without a disk.
class ZQFileOperatorLaunchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.SetPath("T:\\d");
        list.SetRealPath("T:\\d");
        list.SetPane(1);
        AddTestItem(list, "..", kDir);
        AddTestItem(list, "sub", kDir);
        AddTestItem(list, "a.txt");
        AddTestItem(list, "b.c");
        AddTestItem(list, "my $file.txt");
        AddTestItem(list, "run.bat");
        // my $file.txt brings a space and a dollar for the quoting rows, and run.bat a batch
        // extension.
        PutCursorOn("a.txt");
    }
    void PutCursorOn(const std::string& name) { ASSERT_TRUE(list.SetCursor(list.IndexOfName(name))); }
    void Mark(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            list.MarkItem(*list.FindItem(name));
    }

    ZQScriptedUiService ui;
    ZQRecordingOperatorServices services;
    // ExtAuto is on by default, so a missing record leads to ConfirmRegister; rows override it per
    // case.
    ZQOptionScope<bool> extAuto{ZQOptions::ExtAuto, true};
    ZQOptionScope<bool> addOption{ZQOptions::AddOptionOnEdit, false};
    ZQNTFS_Files list;
};

TEST_F(ZQFileOperatorLaunchTest, ViewingFollowsTheExtensionRecord)
{
    struct Row {
        const char* name;
        const char* cursor;
        bool extAuto;
        bool hasRecord;
        ZQExtensionPrograms record;
        int registerAnswer;
        Calls launches;
        bool result;
    };
    // own sets killByShift, yet its row still runs RunCommandOverMarked: the own program ignores
    // that flag.
    ZQExtensionPrograms own = Record(2, 1, true);
    own.viewer = "less";
    ZQExtensionPrograms ownWithOptions = Record(2, 1, false);
    ownWithOptions.viewer = "less";
    ownWithOptions.viewerOptions = "-N $F";
    ZQExtensionPrograms tabbed = Record(0, 1);
    // A viewer tab of 8 reaches OpenWithViewerOrEditor as its last field; without a record the tab
    // is 0.
    tabbed.viewerTab = 8;
    // With no viewerOptions, the own program gets the quoted path followed by $S. With
    // viewerOptions, those options are passed as they stand instead. Add-ins get NotifyEnterKey
    // with 0 when viewing.
    const Row rows[] = {
        {"no record", "a.txt", false, false, {}, IDNO, {"ShellExecuteOpen(T:\\d\\a.txt||T:\\d)"}, true},
        {"declined", "a.txt", true, false, {}, IDNO, {"OpenWithViewerOrEditor(T:\\d|T:\\d\\a.txt|0)"}, true},
        {"cancelled", "a.txt", true, false, {}, IDCANCEL, {}, false},
        {"registered", "a.txt", true, false, tabbed, IDYES, {"OpenWithViewerOrEditor(T:\\d|T:\\d\\a.txt|8)"}, true},
        {"standard", "a.txt", true, true, tabbed, IDNO, {"OpenWithViewerOrEditor(T:\\d|T:\\d\\a.txt|8)"}, true},
        {"association", "a.txt", true, true, Record(1, 1, false), IDNO, {"ShellExecuteOpen(T:\\d\\a.txt||T:\\d)"}, true},
        {"association held", "a.txt", true, true, Record(1, 1, true), IDNO,
         {"OpenInEasyViewer(|T:\\d\\a.txt|T:\\d|0)"}, true},
        // The path is quoted and its dollar kept from the macro expansion.
        {"own program", "my $file.txt", true, true, own, IDNO,
         {"RunCommandOverMarked(less|\"T:\\d\\my $$file.txt\" $S |T:\\d|1)"}, true},
        {"own options", "a.txt", true, true, ownWithOptions, IDNO, {"RunCommandOverMarked(less|-N $F|T:\\d|1)"}, true},
        {"add-ins", "a.txt", true, true, Record(3, 1), IDNO, {"NotifyEnterKey(0|T:\\d\\a.txt)"}, true},
        {"other choice", "a.txt", true, true, Record(9, 1, false), IDNO, {"RunProgramWithFile(T:\\d||T:\\d\\a.txt)"},
         true},
        {"other choice held", "a.txt", true, true, Record(9, 1, true), IDNO,
         {"OpenInEasyViewer(|T:\\d\\a.txt|T:\\d|0)"}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ZQOptionScope<bool> automatic(ZQOptions::ExtAuto, row.extAuto);
        services.calls.clear();
        services.records.clear();
        if (row.hasRecord)
            services.records[ZQPath(row.cursor).GetExtension()] = row.record;
        services.registerAnswer = row.registerAnswer;
        // registered is the record used on IDYES. IDNO falls back to the standard viewer at tab 0,
        // and IDCANCEL launches nothing.
        services.registered = row.record;
        PutCursorOn(row.cursor);
        EXPECT_EQ(list.ViewTargets(), row.result);
        EXPECT_EQ(services.Launches(), row.launches);
        // Every view first sets pane 1's line cursor to the folder and cursor item, even when
        // nothing is launched.
        EXPECT_EQ(services.CallsOf("SetLineCursor"), Calls{"SetLineCursor(1|T:\\d|" + std::string(row.cursor) + ")"});
        // Registration is offered only with ExtAuto on and no record for the extension.
        EXPECT_EQ(services.CallsOf("ConfirmRegister").size(), row.extAuto && !row.hasRecord ? 1u : 0u);
    }
}

TEST_F(ZQFileOperatorLaunchTest, ViewingALockedItemIsRefused)
{
    list.FindItem("a.txt")->AddFlags(ZQFileItem::kWriteLocked);
    // A write lock refuses both ways of viewing before any service call, each time with a status
    // text.
    EXPECT_FALSE(list.ViewTargets());
    EXPECT_EQ(list.ViewWithTextViewer(), 0);
    EXPECT_TRUE(services.calls.empty());
    EXPECT_EQ(ui.StatusTexts(), (Calls{"×が付いたファイルは、閲覧できません", "×が付いたファイルは、閲覧できません"}));

    ZQNTFS_Files empty;
    // An empty list has no target, so viewing returns false without calling a service.
    EXPECT_FALSE(empty.ViewTargets());
    EXPECT_TRUE(services.calls.empty());
}

TEST_F(ZQFileOperatorLaunchTest, TheStandardTextViewer)
{
    // ViewWithTextViewer returns the services' answer, 5 here. A read lock, unlike a write lock,
    // does not stop viewing.
    services.viewerAnswer = 5;
    list.FindItem("a.txt")->AddFlags(ZQFileItem::kReadLocked);
    EXPECT_EQ(list.ViewWithTextViewer(), 5);
    EXPECT_EQ(services.Launches(), Calls{"OpenWithViewerOrEditor(T:\\d|T:\\d\\a.txt|0)"});
}

TEST_F(ZQFileOperatorLaunchTest, EditingGoesTargetByTarget)
{
    struct Row {
        const char* name;
        bool hasRecords;
        ZQExtensionPrograms txt;
        ZQExtensionPrograms c;
        Calls launches;
        bool result;
    };
    // An own editor with addOptionsOnEdit; its template holds the path followed by $O.
    ZQExtensionPrograms ownEditor = Record(0, 2, false, true);
    ownEditor.editor = "vim";
    const Row rows[] = {
        {"standard, then add-ins", true, Record(0, 0, false, true), Record(0, 3),
         {"RunWithPrompt(T:\\d|1|NotePad.EXE|T:\\d\\a.txt)", "NotifyEnterKey(1|T:\\d\\b.c)"}, true},
        // The association stops after its file.
        {"association", true, Record(0, 1), Record(0, 0), {"ShellExecuteOpen(T:\\d\\a.txt||T:\\d)"}, false},
        // The own program gets every target at once through its template.
        {"own program", true, ownEditor, Record(0, 0), {"RunCommandOverMarked(vim|T:\\d\\a.txt $O |T:\\d|1)"}, false},
        {"other choice", true, Record(0, 7), Record(0, 7, false, true),
         {"RunWithPrompt(T:\\d|0||T:\\d\\a.txt)", "RunWithPrompt(T:\\d|1||T:\\d\\b.c)"}, true},
        {"no records", false, {}, {}, {"ShellExecuteOpen(T:\\d\\a.txt||T:\\d)", "ShellExecuteOpen(T:\\d\\b.c||T:\\d)"},
         true},
    };
    // Three targets stay marked through every row, but the folder sub is never launched.
    Mark({"a.txt", "b.c", "sub"});
    // Every recorded launch reports failure. The association and own-program rows then return
    // false, while the others still return true.
    services.launchResult = false;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ZQOptionScope<bool> automatic(ZQOptions::ExtAuto, false);
        services.calls.clear();
        services.records.clear();
        // a.txt takes the txt record and b.c the c record, so each target follows its own record.
        if (row.hasRecords)
            services.records = {{"txt", row.txt}, {"c", row.c}};
        // RunWithPrompt's second field follows addOptionsOnEdit: 1 for the standard row's txt
        // record and for the other-choice c record. Add-ins get NotifyEnterKey with 1 when
        // editing.
        EXPECT_EQ(list.EditTargets(), row.result);
        EXPECT_EQ(services.Launches(), row.launches);
    }
}

TEST_F(ZQFileOperatorLaunchTest, EditingStopsWhenRegistrationIsCancelled)
{
    Mark({"a.txt", "b.c"});
    // ExtAuto is on from the fixture, so registration is asked. Cancelling stops before any
    // launch, while IDNO goes on to the association for both targets.
    services.registerAnswer = IDCANCEL;
    EXPECT_FALSE(list.EditTargets());
    EXPECT_TRUE(services.Launches().empty());

    services.registerAnswer = IDNO;
    EXPECT_TRUE(list.EditTargets());
    EXPECT_EQ(services.Launches(),
              (Calls{"ShellExecuteOpen(T:\\d\\a.txt||T:\\d)", "ShellExecuteOpen(T:\\d\\b.c||T:\\d)"}));
}

TEST_F(ZQFileOperatorLaunchTest, EditingAReadLockedCursorIsRefused)
{
    list.FindItem("a.txt")->AddFlags(ZQFileItem::kReadLocked);
    // Unlike viewing, a read lock blocks editing. Then, with the cursor on .. and nothing marked,
    // there is no target and no call.
    EXPECT_FALSE(list.EditTargets());
    EXPECT_EQ(ui.StatusTexts(), Calls{"○が付いたファイルは、操作できません"});
    PutCursorOn("..");
    EXPECT_FALSE(list.EditTargets());
    EXPECT_TRUE(services.calls.empty());
}

TEST_F(ZQFileOperatorLaunchTest, TextEditorOnEveryTarget)
{
    Mark({"a.txt", "my $file.txt"});
    EXPECT_TRUE(list.EditWithTextEditor("vi"));
    // One launch per target. The path with a space is quoted but its dollar is not doubled, unlike
    // in the own-program template when viewing.
    EXPECT_EQ(services.Launches(),
              (Calls{"LaunchCommandLine(vi|T:\\d\\a.txt|T:\\d)", "LaunchCommandLine(vi|\"T:\\d\\my $file.txt\"|T:\\d)"}));
    // The history gets program and arguments joined by a space, together with the folder.
    EXPECT_EQ(services.CallsOf("AddExecHistory"),
              (Calls{"AddExecHistory(vi T:\\d\\a.txt|T:\\d)", "AddExecHistory(vi \"T:\\d\\my $file.txt\"|T:\\d)"}));
}

TEST_F(ZQFileOperatorLaunchTest, TextEditorWithPrompt)
{
    ZQOptionScope<bool> prompt(ZQOptions::AddOptionOnEdit, true);
    // The edited line is split after the quoted program name, which keeps its quotes.
    services.promptCommand = "\"/usr/bin/my vi\" -R T:\\d\\a.txt";
    EXPECT_TRUE(list.EditWithTextEditor(""));
    // With an empty editor name, the prompt offers the default editor followed by the cursor path.
    // Its first field stays empty here, while ExecuteTargets fills it with a title.
    EXPECT_EQ(services.CallsOf("ExecPrompt"), Calls{"ExecPrompt(|NotePad.EXE T:\\d\\a.txt|T:\\d)"});
    EXPECT_EQ(services.Launches(), Calls{"LaunchCommandLine(\"/usr/bin/my vi\"|-R T:\\d\\a.txt|T:\\d)"});

    services.calls.clear();
    // A cancelled prompt returns false and launches nothing.
    services.promptOk = false;
    EXPECT_FALSE(list.EditWithTextEditor("vi"));
    EXPECT_TRUE(services.Launches().empty());
}

TEST_F(ZQFileOperatorLaunchTest, TextEditorWithoutTargetsStartsInTheFolder)
{
    PutCursorOn("..");
    // With the cursor on .. there is no target. The default editor starts in the folder with no
    // argument, and the line cursor gets an empty name.
    EXPECT_TRUE(list.EditWithTextEditor(""));
    EXPECT_EQ(services.Launches(), Calls{"LaunchCommandLine(NotePad.EXE||T:\\d)"});
    EXPECT_EQ(services.CallsOf("SetLineCursor"), Calls{"SetLineCursor(1|T:\\d|)"});
}

TEST_F(ZQFileOperatorLaunchTest, TextEditorRefusesALockedTarget)
{
    Mark({"a.txt", "b.c"});
    list.FindItem("b.c")->AddFlags(ZQFileItem::kReadLocked);
    // a.txt is launched before b.c's read lock stops the run, so the result is false with one
    // launch and one status text.
    EXPECT_FALSE(list.EditWithTextEditor("vi"));
    EXPECT_EQ(services.Launches(), Calls{"LaunchCommandLine(vi|T:\\d\\a.txt|T:\\d)"});
    EXPECT_EQ(ui.StatusTexts(), Calls{"○が付いたファイルは、編集できません"});
}

TEST_F(ZQFileOperatorLaunchTest, ExecutingOffersTheCursorItem)
{
    struct Row {
        const char* cursor;
        const char* edited;  // empty: as offered
        const char* offered;
        Calls launches;
    };
    // The offer is the cursor path, quoted if it has a space, plus a trailing space. An empty
    // answer launches it as offered; otherwise the first word is the program. A line whose program
    // ends in .bat, in any case and even quoted, goes whole to RunBatchInPrompt.
    const Row rows[] = {
        {"a.txt", "", "ExecPrompt(ファイル名を指定して実行|T:\\d\\a.txt |T:\\d)",
         {"LaunchCommandLine(T:\\d\\a.txt||T:\\d)"}},
        {"my $file.txt", "", "ExecPrompt(ファイル名を指定して実行|\"T:\\d\\my $file.txt\" |T:\\d)",
         {"LaunchCommandLine(\"T:\\d\\my $file.txt\"||T:\\d)"}},
        {"a.txt", "prog -x a.txt", "ExecPrompt(ファイル名を指定して実行|T:\\d\\a.txt |T:\\d)",
         {"LaunchCommandLine(prog|-x a.txt|T:\\d)"}},
        {"run.bat", "T:\\d\\run.bat one", "ExecPrompt(ファイル名を指定して実行|T:\\d\\run.bat |T:\\d)",
         {"RunBatchInPrompt(T:\\d\\run.bat one|T:\\d)"}},
        {"a.txt", "\"T:\\d\\x y.BAT\"", "ExecPrompt(ファイル名を指定して実行|T:\\d\\a.txt |T:\\d)",
         {"RunBatchInPrompt(\"T:\\d\\x y.BAT\"|T:\\d)"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.cursor + std::string(" ") + row.edited);
        services.calls.clear();
        services.promptCommand = row.edited;
        PutCursorOn(row.cursor);
        EXPECT_TRUE(list.ExecuteTargets());
        EXPECT_EQ(services.CallsOf("ExecPrompt"), Calls{row.offered});
        EXPECT_EQ(services.Launches(), row.launches);
    }
    services.calls.clear();
    // With promptOk false the prompt is cancelled, giving false and no launch.
    services.promptOk = false;
    EXPECT_FALSE(list.ExecuteTargets());
    EXPECT_TRUE(services.Launches().empty());
}

TEST_F(ZQFileOperatorLaunchTest, ExecutingInAnEmptyFolderOffersTheFolder)
{
    ZQNTFS_Files empty;
    empty.SetRealPath("T:\\e");
    // With no items, the folder itself is offered and the call succeeds.
    EXPECT_TRUE(empty.ExecuteTargets());
    EXPECT_EQ(services.CallsOf("ExecPrompt"), Calls{"ExecPrompt(ファイル名を指定して実行|T:\\e |T:\\e)"});
}

TEST_F(ZQFileOperatorLaunchTest, OpeningWithAnotherApplication)
{
    ZQExtensionPrograms record = Record(0, 0);
    // Selection 0 is the standard viewer at tab 4 and 1 the default editor. 2 and 3 are these two
    // entries in order. 4 runs nothing but succeeds, -1 fails, and IDCANCEL succeeds without a
    // launch.
    record.otherApps = {"gimp", "\"/opt/my app\""};
    struct Row {
        int answer;
        int selection;
        Calls launches;
        bool result;
    };
    const Row rows[] = {
        {IDOK, 0, {"OpenWithViewerOrEditor(T:\\d|T:\\d\\a.txt|4)"}, true},
        {IDOK, 1, {"RunWithPrompt(T:\\d|0|NotePad.EXE|T:\\d\\a.txt)"}, true},
        {IDOK, 2, {"RunWithPrompt(T:\\d|0|gimp|T:\\d\\a.txt)"}, true},
        {IDOK, 3, {"RunWithPrompt(T:\\d|0|\"/opt/my app\"|T:\\d\\a.txt)"}, true},
        {IDOK, 4, {}, true},
        {IDOK, -1, {}, false},
        {IDCANCEL, 2, {}, true},
    };
    services.records["txt"] = record;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.answer) + "/" + std::to_string(row.selection));
        services.calls.clear();
        services.otherAppAnswer = row.answer;
        services.otherAppSelection = row.selection;
        EXPECT_EQ(list.OpenWithOtherApplication(), row.result);
        // The chooser is asked once with the cursor's extension, even when the answer launches
        // nothing.
        EXPECT_EQ(services.CallsOf("ChooseOtherApplication"), Calls{"ChooseOtherApplication(txt)"});
        EXPECT_EQ(services.Launches(), row.launches);
    }
    // A directory needs no program.
    services.calls.clear();
    // A directory returns true at once, without asking for a program.
    PutCursorOn("sub");
    EXPECT_TRUE(list.OpenWithOtherApplication());
    EXPECT_TRUE(services.CallsOf("ChooseOtherApplication").empty());
}

TEST_F(ZQFileOperatorLaunchTest, ContextMenuOfItemsAndBackground)
{
    struct Row {
        int index;
        const char* menu;
        const char* cursor;
    };
    // The second ShowContextMenu field is 1 for a file, 2 for a folder and 0 for the background.
    // .. is shown as the parent T:\, and index -1 shows the folder itself. 10 and 20 are passed
    // through.
    const Row rows[] = {
        {list.IndexOfName("a.txt"), "ShowContextMenu(T:\\d\\a.txt|1|10|20)", "SetLineCursor(1|T:\\d|a.txt)"},
        {list.IndexOfName("sub"), "ShowContextMenu(T:\\d\\sub|2|10|20)", "SetLineCursor(1|T:\\d|sub)"},
        {list.IndexOfName(".."), "ShowContextMenu(T:\\|2|10|20)", "SetLineCursor(1|T:\\d|..)"},
        {-1, "ShowContextMenu(T:\\d|0|10|20)", "SetLineCursor(1|T:\\d|)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.menu);
        services.calls.clear();
        // ShowItemMenu returns whatever the services' menu gives back.
        EXPECT_EQ(list.ShowItemMenu(nullptr, row.index, 10, 20), services.menuResult);
        EXPECT_EQ(services.CallsOf("ShowContextMenu"), Calls{row.menu});
        EXPECT_EQ(services.CallsOf("SetLineCursor"), Calls{row.cursor});
    }
}

TEST_F(ZQFileOperatorLaunchTest, ContextMenuRefusedOnLocks)
{
    list.FindItem("a.txt")->AddFlags(ZQFileItem::kWriteLocked);
    // A write-locked item gets 0 and no menu.
    EXPECT_EQ(list.ShowItemMenu(nullptr, list.IndexOfName("a.txt"), 0, 0), 0);
    // A write lock on the folder held elsewhere refuses the background menu too.
    const ZQForeignLock running(list.GetPath(), ZQDirectoryLocks::kWrite);
    EXPECT_EQ(list.ShowItemMenu(nullptr, -1, 0, 0), 0);
    EXPECT_TRUE(services.CallsOf("ShowContextMenu").empty());
}

TEST_F(ZQFileOperatorLaunchTest, PropertiesOfTheFolderOrTheCursorItem)
{
    struct Row {
        bool folderItself;
        const char* cursor;
        const char* path;
    };
    // folderItself shows the folder whatever the cursor is on; otherwise the cursor item is shown,
    // with .. shown as the parent.
    const Row rows[] = {
        {true, "a.txt", "T:\\d"},
        {false, "a.txt", "T:\\d\\a.txt"},
        {false, "..", "T:\\"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        services.calls.clear();
        PutCursorOn(row.cursor);
        EXPECT_TRUE(list.ShowProperties(row.folderItself));
        // The history gets the folder with the cursor on the item, never
        // the item's own path.
        EXPECT_EQ(services.calls, (Calls{"SetLineCursor(1|T:\\d|" + std::string(row.cursor) + ")",
                                         "ShowProperties(" + std::string(row.path) + ")"}));
    }
    ZQNTFS_Files empty;
    empty.SetRealPath("T:\\e");
    services.calls.clear();
    // An empty list shows the folder even when the item was asked for.
    EXPECT_TRUE(empty.ShowProperties(false));
    EXPECT_EQ(services.CallsOf("ShowProperties"), Calls{"ShowProperties(T:\\e)"});
}

TEST(ZQFileOperatorLaunchDefaults, MissingHelpersSaySo)
{
    ZQScriptedUiService ui;
    // With ExtAuto off and no ZQRecordingOperatorServices created, each of the four requests ends
    // with a status text, in call order, and returns false or 0.
    ZQOptionScope<bool> automatic(ZQOptions::ExtAuto, false);
    ZQNTFS_Files list;
    list.SetRealPath("T:\\d");
    AddTestItem(list, "a.txt");
    EXPECT_FALSE(list.ViewTargets());
    EXPECT_EQ(list.ViewWithTextViewer(), 0);
    EXPECT_FALSE(list.ExecuteTargets());
    EXPECT_EQ(list.ShowItemMenu(nullptr, 0, 0, 0), 0);
    EXPECT_EQ(ui.StatusTexts(), (Calls{"関連付けによる起動は未実装です", "テキストビューワは未実装です",
                                       "実行ダイアログは未実装です", "コンテキストメニューは未実装です"}));
}

}  // namespace
