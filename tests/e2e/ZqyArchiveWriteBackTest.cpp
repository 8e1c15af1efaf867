// Edits made inside an LZH archive folder reach the archive on disk, as a
// user makes them in a real window: a member edited with the standard
// editor and then renamed goes back under its new name when the folder is
// left, and an edit still goes back when the program is quit from inside
// the archive; and a file copied onto a member that was viewed, the
// question answered with overwrite, is what the archive keeps and what
// viewing it again shows, though the file is older than the member was.

#include "tests/e2e/ZQE2ETest.h"

#include "tests/support/ZQTestArchives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ZqyArchiveWriteBackTest : public ZQE2ETest {
protected:
    /// Files of "src" written an hour ago, so that an edit made now counts
    /// as newer than the members made of them.
    static void WriteOldFile(const std::string& path, const std::string& text)
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }

    /// "zqedit" on the program's PATH as the standard text editor: it
    /// writes "edited <n>" (the n-th edit) and a line end into the file it
    /// is given, then `lines` numbered lines, and notes the file in the
    /// home's "edited.log".
    static void UseRecordingEditor(ZQE2ESession& s, int lines = 0)
    {
        s.UseEditor("n=$(($(cat '" + s.Home() + "/edited.log' 2>/dev/null | wc -l) + 1))\n"
                    "printf 'edited %s\\n' \"$n\" > \"$1\"\n"
                    "seq 1 " + std::to_string(lines) + " >> \"$1\"\n");
    }

    /// "zqview" on the program's PATH as the viewer of ".txt" files: it
    /// notes what the file it is given holds in the home's "viewed.log",
    /// each view ending in a line "--".
    static void UseRecordingViewer(ZQE2ESession& s)
    {
        const std::string bin = s.Home() + "/bin";
        fs::create_directories(bin);
        std::ofstream(bin + "/zqview") << "#!/bin/sh\n"
                                       << "{ cat \"$1\"; printf '\\n--\\n'; } >> '" << s.Home() << "/viewed.log'\n";
        fs::permissions(bin + "/zqview", fs::perms::owner_all);
        s.PrependPath(bin);
        s.WriteSettings("[HKEY_CURRENT_USER\\Software\\vmr\\zqy\\Extension\\txt]\n"
                        "\"SelectViewer\"=dword:00000002\n"
                        "\"Viewer\"=\"zqview\"\n"
                        "\"ViewerOpt\"=\"\"\n"
                        "\"KillByShift\"=dword:00000000\n");
    }

    /// What each view so far was shown, in order.
    static std::vector<std::string> Views(ZQE2ESession& s)
    {
        std::ifstream log(s.Home() + "/viewed.log");
        const std::string text(std::istreambuf_iterator<char>(log), {});
        std::vector<std::string> views;
        for (std::size_t at = 0, end; (end = text.find("\n--\n", at)) != std::string::npos; at = end + 4)
            views.push_back(text.substr(at, end - at));
        return views;
    }

    /// Enter on the cursor item; what the viewer was shown.
    static std::string View(ZQE2ESession& s)
    {
        const std::size_t before = Views(s).size();
        s.Key("Return");
        if (!s.WaitFor([&] { return Views(s).size() > before; }, "the view"))
            return "(not viewed)";
        return Views(s).back();
    }

    static std::size_t EditCount(ZQE2ESession& s)
    {
        std::ifstream log(s.Home() + "/edited.log");
        return static_cast<std::size_t>(std::count(std::istreambuf_iterator<char>(log), {}, '\n'));
    }

    /// E on the cursor item; waits until the editor has written it.
    static bool Edit(ZQE2ESession& s)
    {
        const std::size_t before = EditCount(s);
        s.Key("e");
        return s.WaitFor([&] { return EditCount(s) > before; }, "the editor's save");
    }

    /// F2 on the cursor item, its name replaced by `name` in the box.
    static bool Rename(ZQE2ESession& s, const std::string& name)
    {
        const std::string box = "ファイル名変更";
        s.Key("F2");
        if (!s.WaitForWindow(box))
            return false;
        s.Key("ctrl+a");
        s.Type(name);
        s.Key("Return");
        return s.WaitForNoWindow(box);
    }

    /// What the archive host file `archive` holds as `name` (libarchive's
    /// spelling, "d1/zzz.txt"); "(none)" when it holds no such member.
    static std::string Member(const std::string& archive, const std::string& name)
    {
        for (const ZQTestMember& member : ReadTestArchive(archive)) {
            if (member.name == name)
                return member.contents;
        }
        return "(none)";
    }
};

TEST_F(ZqyArchiveWriteBackTest, AnEditKeptAcrossARenameGoesBackUnderTheNewName)
{
    ZQE2ESession s({"left/", "right/", "src/"});
    WriteOldFile(s.Host("src/root2.txt"), "root text");
    WriteOldFile(s.Host("src/d1/a.txt"), "a text");
    ASSERT_TRUE(MakeLzh(s.Host("left/e.lzh"), s.Host("src"), "\"root2.txt\" \"d1\\a.txt\""));
    UseRecordingEditor(s);
    ASSERT_TRUE(OpenArchive(s, "e.lzh"));
    const std::string archive = s.Host("left/e.lzh");
    const std::string title = s.PaneTitle("left/e.lzh");

    // "..", "d1", "d1\a.txt", "root2.txt": the last one is edited, then
    // renamed.
    s.Key("End");
    ASSERT_TRUE(Edit(s));
    ASSERT_TRUE(Rename(s, "renamed2.txt"));
    ASSERT_TRUE(s.WaitFor([&] { return Member(archive, "renamed2.txt") != "(none)"; }, "root2.txt renamed"));
    ASSERT_TRUE(s.WaitUntilStill(title));

    // The same for a member in a folder.
    s.Key("Home");
    s.Key("Down");
    s.Key("Down");
    ASSERT_TRUE(Edit(s));
    ASSERT_TRUE(Rename(s, "d1\\zzz.txt"));
    ASSERT_TRUE(s.WaitFor([&] { return Member(archive, "d1/zzz.txt") != "(none)"; }, "d1\\a.txt renamed"));
    ASSERT_TRUE(s.WaitUntilStill(title));

    // Leaving the archive puts both edits back under the new names.
    s.Key("BackSpace");
    ASSERT_TRUE(s.WaitForTitle(s.PaneTitle("left")));
    ASSERT_TRUE(s.WaitFor([&] { return Member(archive, "renamed2.txt") == "edited 1\n"; }, "the edit put back"));
    ASSERT_TRUE(s.WaitFor([&] { return Member(archive, "d1/zzz.txt") == "edited 2\n"; }, "the edit put back"));
    EXPECT_EQ(Member(archive, "root2.txt"), "(none)");
    EXPECT_EQ(Member(archive, "d1/a.txt"), "(none)");
    ASSERT_TRUE(s.Quit());
}

TEST_F(ZqyArchiveWriteBackTest, AnEditGoesBackWhenTheProgramIsQuitInsideTheArchive)
{
    ZQE2ESession s({"left/", "right/", "src/"});
    WriteOldFile(s.Host("src/note.txt"), "note");
    ASSERT_TRUE(MakeLzh(s.Host("left/q.lzh"), s.Host("src"), "\"note.txt\""));
    // Large enough that putting it back takes longer than the program's end.
    constexpr int kLines = 300'000;
    UseRecordingEditor(s, kLines);
    ASSERT_TRUE(OpenArchive(s, "q.lzh"));

    s.Key("End");
    ASSERT_TRUE(Edit(s));
    ASSERT_TRUE(s.Quit());
    std::string edited = "edited 1\n";
    for (int line = 1; line <= kLines; ++line)
        edited += std::to_string(line) + "\n";
    EXPECT_TRUE(Member(s.Host("left/q.lzh"), "note.txt") == edited);
}

TEST_F(ZqyArchiveWriteBackTest, AnOlderFileCopiedOntoAViewedMemberIsWhatTheArchiveKeeps)
{
    ZQE2ESession s({"left/", "right/", "src/"});
    WriteOldFile(s.Host("src/note.txt"), "archived text");
    ASSERT_TRUE(MakeLzh(s.Host("left/v.lzh"), s.Host("src"), "\"note.txt\""));
    // A day older than the member.
    std::ofstream(s.Host("right/note.txt"), std::ios::binary) << "from disk";
    fs::last_write_time(s.Host("right/note.txt"), fs::file_time_type::clock::now() - std::chrono::hours(25));
    UseRecordingViewer(s);
    ASSERT_TRUE(OpenArchive(s, "v.lzh"));
    const std::string archive = s.Host("left/v.lzh");
    const std::string title = s.PaneTitle("left/v.lzh");

    // "..", "note.txt": viewed, which takes it out.
    s.Key("End");
    EXPECT_EQ(View(s), "archived text");

    // The other pane: "..", "note.txt", copied onto the member; overwrite.
    s.Key("Tab");
    ASSERT_TRUE(s.WaitForTitle(s.PaneTitle("right")));
    s.Key("End");
    s.Key("c");
    const std::string question = "同名のファイルが存在します";
    ASSERT_TRUE(s.WaitForWindow(question));
    const ZQE2EImage asked = s.ShotOf(question);
    s.Key("alt+v");
    ASSERT_TRUE(s.WaitFor([&] { return s.ShotOf(question) != asked; }, "overwrite chosen"));
    ASSERT_TRUE(s.WaitUntilStill(question));
    s.Key("Return");
    ASSERT_TRUE(s.WaitForNoWindow(question));
    ASSERT_TRUE(s.WaitFor([&] { return Member(archive, "note.txt") == "from disk"; }, "the file copied in"));

    // Viewed again, it shows what the archive holds now; leaving keeps it.
    s.Key("Tab");
    ASSERT_TRUE(s.WaitForTitle(title));
    ASSERT_TRUE(s.WaitUntilStill(title));
    s.Key("End");
    EXPECT_EQ(View(s), "from disk");
    s.Key("BackSpace");
    ASSERT_TRUE(s.WaitForTitle(s.PaneTitle("left")));
    ASSERT_TRUE(s.Quit());
    EXPECT_EQ(Member(archive, "note.txt"), "from disk");
}

}  // namespace
