// An archive keeps what it is and no edit inside it is dropped, as a user
// finds it in a real window: a read-only member edited with an editor that
// saves by renaming a new file over the old one goes back into an LZH and is
// kept, and named, for a ZIP; an LZH entered through a link is written
// through it, the link staying a link and the archive private as it was; an
// edit an editor saves two seconds late goes back though the archive was left
// at once, and is kept by the next start when the program was quit meanwhile
// or killed with an edit pending. Each judged on disk.

#include "tests/e2e/ZQE2ETest.h"

#include "tests/support/ZQTestArchives.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {

namespace fs = std::filesystem;

class ZqyArchiveKeepsTest : public ZQE2ETest {
protected:
    /// A file of "src" written an hour ago, so that an edit made now is newer.
    static void WriteOldFile(const std::string& path, const std::string& text, fs::perms perms = fs::perms::none)
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
        if (perms != fs::perms::none)
            fs::permissions(path, perms);
    }

    /// "zqedit" on the program's PATH as the standard text editor: it saves
    /// "edited" as editors do on a forced save, into a new file renamed
    /// over the one it is given, and notes the file in the home's "edited.log".
    static void UseRenamingEditor(ZQE2ESession& s)
    {
        s.UseEditor("printf 'edited\\n' > \"$1.zqnew\" && mv -f \"$1.zqnew\" \"$1\"\n");
    }

    /// "zqedit" as the standard text editor, saving "edited late" into the
    /// file it is given two seconds after it started, as an editor does
    /// while the user types.
    static void UseLateEditor(ZQE2ESession& s)
    {
        s.UseEditor("sleep 2\nprintf 'edited late\\n' > \"$1\"\n");
    }

    /// E on the cursor item; waits until the editor has saved.
    static bool Edit(ZQE2ESession& s)
    {
        s.Key("e");
        return s.WaitFor([&] { return fs::exists(s.Home() + "/edited.log"); }, "the editor's save");
    }

    /// What the archive host file `archive` holds as `name`; "(none)" when no such member.
    static std::string Member(const std::string& archive, const std::string& name)
    {
        for (const ZQTestMember& member : ReadTestArchive(archive)) {
            if (member.name == name)
                return member.contents;
        }
        return "(none)";
    }

    /// What the change kept below the documents for the archive named
    /// `archive` holds as `name`; "" when nothing was kept.
    static std::string Kept(ZQE2ESession& s, const std::string& archive, const std::string& name)
    {
        const fs::path keeping = fs::path(s.Home()) / "Documents" / "書庫に戻せなかった変更";
        if (!fs::exists(keeping))
            return {};
        for (const fs::directory_entry& entry : fs::directory_iterator(keeping)) {
            if (entry.path().filename().string().starts_with(archive + " "))
                return ZQE2ESession::ReadFile((entry.path() / name).string());
        }
        return {};
    }

    /// A ZIP `path` holding the read-only "r.txt".
    static bool MakeZipWithReadOnlyMember(const std::string& path)
    {
        const std::string text = "read only";
        archive* writer = archive_write_new();
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, "r.txt");
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0444);
        archive_entry_set_size(entry, static_cast<la_int64_t>(text.size()));
        archive_entry_set_mtime(entry, 1700000000, 0);
        const bool made = archive_write_set_format_zip(writer) == ARCHIVE_OK &&
                          archive_write_open_filename(writer, path.c_str()) == ARCHIVE_OK &&
                          archive_write_header(writer, entry) == ARCHIVE_OK &&
                          archive_write_data(writer, text.data(), text.size()) == static_cast<la_ssize_t>(text.size()) &&
                          archive_write_close(writer) == ARCHIVE_OK;
        archive_entry_free(entry);
        archive_write_free(writer);
        return made;
    }
};

TEST_F(ZqyArchiveKeepsTest, AnEditOfAReadOnlyMemberGoesBackIntoAnLzhAndIsKeptForAZip)
{
    for (const char* archive : {"r.lzh", "r.zip"}) {
        SCOPED_TRACE(archive);
        ZQE2ESession s({"left/", "right/", "src/"});
        WriteOldFile(s.Host("src/r.txt"), "read only", fs::perms::owner_read | fs::perms::group_read);
        const std::string path = s.Host(std::string("left/") + archive);
        const bool lzh = std::string(archive).ends_with(".lzh");
        ASSERT_TRUE(lzh ? MakeLzh(path, s.Host("src"), "\"r.txt\"") : MakeZipWithReadOnlyMember(path));
        UseRenamingEditor(s);
        ASSERT_TRUE(OpenArchive(s, archive));

        // "..", "r.txt": edited, then left.
        s.Key("End");
        ASSERT_TRUE(Edit(s));
        s.Key("BackSpace");
        if (lzh) {
            ASSERT_TRUE(s.WaitForTitle(s.PaneTitle("left")));
            ASSERT_TRUE(s.WaitFor([&] { return Member(path, "r.txt") == "edited\n"; }, "the edit put back"));
        } else {
            // A ZIP is not written: the change is kept where the message says.
            ASSERT_TRUE(s.WaitForWindow("書庫の更新"));
            EXPECT_EQ(Kept(s, archive, "r.txt"), "edited\n");
            EXPECT_EQ(Member(path, "r.txt"), "read only");
            s.Key("Return");
            ASSERT_TRUE(s.WaitForNoWindow("書庫の更新"));
        }
        ASSERT_TRUE(s.Quit());
    }
}

TEST_F(ZqyArchiveKeepsTest, AnLzhEnteredThroughALinkIsWrittenThroughItAndStaysPrivate)
{
    ZQE2ESession s({"left/", "right/", "src/", "real/"});
    WriteOldFile(s.Host("src/note.txt"), "note");
    const std::string real = s.Host("real/case.lzh");
    ASSERT_TRUE(MakeLzh(real, s.Host("src"), "\"note.txt\""));
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("../real/case.lzh", s.Host("left/link.lzh"));
    UseRenamingEditor(s);
    ASSERT_TRUE(OpenArchive(s, "link.lzh"));

    // "..", "note.txt": edited, then left.
    s.Key("End");
    ASSERT_TRUE(Edit(s));
    s.Key("BackSpace");
    ASSERT_TRUE(s.WaitForTitle(s.PaneTitle("left")));
    ASSERT_TRUE(s.WaitFor([&] { return Member(real, "note.txt") == "edited\n"; }, "the edit put back"));
    ASSERT_TRUE(s.Quit());

    EXPECT_TRUE(fs::is_symlink(s.Host("left/link.lzh")));
    EXPECT_EQ(fs::read_symlink(s.Host("left/link.lzh")), "../real/case.lzh");
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_nlink, 1u);
    // Nothing was left beside the archive.
    EXPECT_EQ(std::distance(fs::directory_iterator(s.Host("real")), fs::directory_iterator()), 1);
}

TEST_F(ZqyArchiveKeepsTest, AnEditSavedTwoSecondsLateGoesBackThoughTheArchiveWasLeftAtOnce)
{
    ZQE2ESession s({"left/", "right/", "src/"});
    WriteOldFile(s.Host("src/a.txt"), "a");
    WriteOldFile(s.Host("src/b.txt"), "b");
    const std::string archive = s.Host("left/t.lzh");
    ASSERT_TRUE(MakeLzh(archive, s.Host("src"), "\"a.txt\" \"b.txt\""));
    UseLateEditor(s);
    ASSERT_TRUE(OpenArchive(s, "t.lzh"));

    // "..", "a.txt", "b.txt": E on a.txt, and the archive left at once.
    s.Key("Home");
    s.Key("Down");
    s.Key("e");
    s.Key("BackSpace");
    ASSERT_TRUE(s.WaitForTitle(s.PaneTitle("left")));
    ASSERT_TRUE(s.WaitFor([&] { return Member(archive, "a.txt") == "edited late\n"; }, "the late edit put back"));
    EXPECT_EQ(Member(archive, "b.txt"), "b");
    ASSERT_TRUE(s.Quit());
}

TEST_F(ZqyArchiveKeepsTest, AnEditSavedAfterQuittingOrPendingWhenKilledIsKeptByTheNextStart)
{
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed with the edit pending" : "quit before the editor saved");
        ZQE2ESession s({"left/", "right/", "src/"});
        WriteOldFile(s.Host("src/a.txt"), "a");
        const std::string archive = s.Host("left/t.lzh");
        ASSERT_TRUE(MakeLzh(archive, s.Host("src"), "\"a.txt\""));
        // Quitting, the editor saves once after the archive was left and
        // again only once the program has ended, each when the test says.
        const std::string save = s.Home() + "/save-";
        const auto saveWhenTold = [&](const std::string& turn, const std::string& text) {
            // A test that failed halfway leaves no editor behind for long.
            return "n=0; until [ -e '" + save + turn + "' ] || [ $n -ge 1200 ]; do sleep 0.05; n=$((n+1)); done\n"
                   "printf '" + text + "\\n' > \"$1\"\ntouch '" + save + turn + "-done'\n";
        };
        s.UseEditor(killed ? "printf 'edited late\\n' > \"$1\"\n"
                           : saveWhenTold("first", "saved first") + saveWhenTold("late", "edited late"));
        ASSERT_TRUE(OpenArchive(s, "t.lzh"));

        // "..", "a.txt".
        s.Key("End");
        s.Key("e");
        if (killed) {
            ASSERT_TRUE(s.WaitFor([&] { return fs::exists(s.Home() + "/edited.log"); }, "the editor's save"));
            ASSERT_EQ(::kill(s.ProgramId(), SIGKILL), 0);
            ASSERT_TRUE(s.WaitForExit().has_value());
        } else {
            // Left, then saved, then quit: quitting says that the file is
            // still open and where its copy stays, and what was saved so far
            // goes back.
            s.Key("BackSpace");
            ASSERT_TRUE(s.WaitForTitle(s.PaneTitle("left")));
            std::ofstream(save + "first") << "";
            ASSERT_TRUE(s.WaitFor([&] { return fs::exists(save + "first-done"); }, "the editor's first save"));
            s.Key("ctrl+q");
            ASSERT_TRUE(s.WaitForWindow("終了の確認"));
            s.Key("alt+y");
            ASSERT_TRUE(s.WaitForWindow("開いているファイル"));
            s.Key("Return");
            ASSERT_EQ(s.WaitForExit(), 0);
            EXPECT_EQ(Member(archive, "a.txt"), "saved first\n");
            std::ofstream(save + "late") << "";
            // The session's waits end with the program: this one outlives it.
            const auto deadline = std::chrono::steady_clock::now() + ZQE2ESession::kDeadline;
            while (!fs::exists(s.Home() + "/edited.log") && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ASSERT_TRUE(fs::exists(s.Home() + "/edited.log")) << "the editor's late save";
        }
        EXPECT_EQ(Member(archive, "a.txt"), killed ? "a" : "saved first\n");

        // The next start keeps the change where the message says.
        ASSERT_TRUE(s.Start({"/D1=" + s.Host("left"), "/D2=" + s.Host("right")}));
        ASSERT_TRUE(s.WaitForWindow("書庫の更新"));
        EXPECT_EQ(Kept(s, "t.lzh", "a.txt"), "edited late\n");
        s.Key("Return");
        ASSERT_TRUE(s.WaitForNoWindow("書庫の更新"));
        EXPECT_EQ(Member(archive, "a.txt"), killed ? "a" : "saved first\n");
        ASSERT_TRUE(s.Quit());
    }
}

}  // namespace
