// Archive folders on the archiver libraries built here, with archives the
// tests make: ZIP and TAR by libarchive, LZH by our own LZH library, CAB
// by gcab.

#include "filelist/virtual/ZQArchiveFiles.h"

#include "common/ZQFileTime.h"
#include "common/ZQWinConstants.h"
#include "filelist/ZQFolderFactory.h"
#include "filelist/ZQNTFS_Files.h"
#include "filelist/ZQSortOption.h"
#include "filelist/virtual/ZQCabFiles.h"
#include "filelist/virtual/ZQLZH_Files.h"
#include "filelist/virtual/ZQTarFiles.h"
#include "filelist/virtual/ZQZIP_Files.h"
#include "options/ZQOptions.h"
#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "platform/ProcessRun.h"
#include "tests/filelist/ZQFakeCommandSlot.h"
#include "tests/filelist/ZQRecordingOperatorServices.h"
#include "tests/filelist/ZQRealArchivers.h"
#include "tests/support/ZQTestArchives.h"
#include "tests/filelist/ZQTestFileList.h"
#include "tests/support/ZQScopedCurrentDir.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"
#include "workers/ZQNameClashQuestion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

/// Name-clash answers from a queue: the same-file choice with its "apply to
/// all", or a new name; an empty queue cancels.
class ZQScriptedClashes final : public ZQNameClashQuestion {
public:
    struct Answer {
        int choice = 0;
        int applyToAll = 0;
        std::string newName;
    };

    ZQScriptedClashes() : m_previous(NameClashQuestionHook().Install(this)) {}
    ~ZQScriptedClashes() override { NameClashQuestionHook().Install(m_previous); }
    ZQScriptedClashes(const ZQScriptedClashes&) = delete;
    ZQScriptedClashes& operator=(const ZQScriptedClashes&) = delete;

    int AskSameFile(ZQSameFileQuestion& question) override
    {
        asked.push_back(question.sourcePath + " -> " + question.destinationPath);
        if (answers.empty())
            return IDCANCEL;
        question.choice = answers.front().choice;
        question.applyToAll = answers.front().applyToAll;
        return IDOK;
    }
    int AskSameDir(ZQSameDirQuestion&) override { return IDCANCEL; }
    int AskNewName(ZQRenameQuestion& question) override
    {
        if (renameFolder) {
            question.newName = renameFolder(question.currentName);
            return IDOK;
        }
        if (answers.empty())
            return IDCANCEL;
        question.newName = answers.front().newName;
        return IDOK;
    }

    std::deque<Answer> answers;
    /// When set, the new name for a name asked about (a folder's, or each
    /// member's in it).
    std::function<std::string(const std::string&)> renameFolder;
    Names asked;

private:
    ZQNameClashQuestion* m_previous;
};

class ZQArchiveFilesTest : public ::testing::Test {
protected:
    ZQArchiveFilesTest()
    {
        m_tree.Add("src/a/b/c.txt", "c");
        m_tree.Add("src/a/d.txt", "dd");
        m_tree.Add("src/top.txt", "top!");
    }

    ~ZQArchiveFilesTest() override
    {
        plat::ClearFaults();
        ZQFolderFactory::Shutdown();
        ZQFolderFactory::AllowNewInstance();
    }

    /// The members of src as each kind's archive "m.<kind>" in the tree.
    void MakeArchives()
    {
        const std::vector<ZQTestMember> members = {{"a/b/c.txt", "c"}, {"a/d.txt", "dd"}, {"top.txt", "top!"}};
        ASSERT_TRUE(MakeTestArchive(m_tree.Host("m.zip"), "zip", members));
        ASSERT_TRUE(MakeTestArchive(m_tree.Host("m.tar"), "paxr", members));
        ASSERT_TRUE(m_archivers.MakeLzh("T:\\m.lzh", "T:\\src", {"a\\b\\c.txt", "a\\d.txt", "top.txt"}));
        Gcab({"-c", m_tree.Host("m.cab"), "a/b/c.txt", "a/d.txt", "top.txt"});
    }

    void Gcab(const Names& arguments)
    {
        Names argv = {"gcab"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        ZQScopedCurrentDir kept;
        fs::current_path(m_tree.Host("src"));
        std::string output;
        plat::DWORD exit = 1;
        ASSERT_TRUE(plat::RunProcess(argv, 4096, &output, &exit));
        ASSERT_EQ(exit, 0u) << output;
    }

    /// A folder object of `Kind` on the archive `name` of the tree, opened
    /// and read as the path changer reads one.
    template <class Kind>
    std::unique_ptr<Kind> Open(const std::string& name)
    {
        auto folder = std::make_unique<Kind>();
        folder->SetArchivePath("T:\\" + name);
        folder->SetPath("T:\\" + name);
        folder->SetRealPath("T:\\" + name);
        EXPECT_TRUE(folder->Open());
        EXPECT_TRUE(folder->Reread());
        return folder;
    }

    static void PutCursorOn(ZQFileList& list, const std::string& name)
    {
        ASSERT_LT(list.IndexOfName(name), list.GetCount()) << name;
        list.SetCursor(list.IndexOfName(name));
    }

    /// `seconds` later than `time`.
    static ZQFileTime Later(const ZQFileTime& time, int seconds)
    {
        const plat::FILETIME& raw = time.GetFileTime();
        const std::uint64_t value = ((std::uint64_t{raw.dwHighDateTime} << 32) | raw.dwLowDateTime) +
                                    static_cast<std::uint64_t>(std::int64_t{seconds} * 10'000'000);
        return ZQFileTime(plat::FILETIME{static_cast<plat::DWORD>(value), static_cast<plat::DWORD>(value >> 32)});
    }

    /// Writes `text` into `path` (program grammar) dated `seconds` after
    /// the time `base`.
    static void Rewrite(const std::string& path, const std::string& text, const ZQFileTime& base, int seconds)
    {
        std::ofstream(plat::ToHost(path), std::ios::binary | std::ios::trunc) << text;
        const ZQFileTime time = Later(base, seconds);
        ASSERT_TRUE(SetFileTimes(path, nullptr, nullptr, &time));
    }

    /// What the archive `name` holds as `member`, taken out by a folder
    /// object of its own.
    std::string MemberText(const std::string& name, const std::string& member)
    {
        const std::unique_ptr<ZQLZH_Files> folder = Open<ZQLZH_Files>(name);
        PutCursorOn(*folder, member);
        EXPECT_EQ(folder->ExtractItems(ZQPath(), ""), ZQFileOperator::kDone);
        std::ifstream in(plat::ToHost(ZQPath::Join(folder->GetRealPath(), member)), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    /// Copies the tree's file `from` to `to` dated an hour back, so that
    /// an archive made of it and re-packed now counts as newer than the
    /// member it was.
    void PutOld(const std::string& from, const std::string& to)
    {
        fs::create_directories(fs::path(m_tree.Host(to)).parent_path());
        fs::copy_file(m_tree.Host(from), m_tree.Host(to));
        const std::string path = plat::FromHost(m_tree.Host(to));
        const ZQFileTime earlier = Later(GetFileLastWriteTime(path), -3600);
        ASSERT_TRUE(SetFileTimes(path, nullptr, nullptr, &earlier));
    }

    /// The archive `archive` of the tree takes `text`, dated `time`, as its
    /// member `member`, as a file copied onto the member does (the
    /// library's add replaces it).
    void ReplaceMember(const std::string& archive, const std::string& member, const std::string& text,
                       const ZQFileTime& time)
    {
        fs::remove_all(m_tree.Host("new"));
        m_tree.Add("new/" + member, text);
        ASSERT_TRUE(SetFileTimes(ZQPath::Join("T:\\new", member), nullptr, nullptr, &time));
        ASSERT_TRUE(m_archivers.MakeLzh("T:\\" + archive, "T:\\new", {member}));
    }

    /// The archive `archive` of the tree loses its member `member`.
    void DeleteMember(const std::string& archive, const std::string& member)
    {
        ASSERT_EQ(m_archivers.Run(ZQArchiverAccess::kUnlha32, "d -jf0 \"T:\\" + archive + "\" \"" + member + "\""), 0);
    }

    static std::string ReadHostFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    /// The member reached by `members` (one per level) inside the archive
    /// host file `archive`, as libarchive reads it, written to a host file
    /// of its own; that file's path ("" when a level lacks the member).
    std::string MemberPath(const std::string& archive, const std::vector<const char*>& members)
    {
        std::string path = archive;
        for (std::size_t level = 0; level < members.size(); ++level) {
            const std::vector<ZQTestMember> found = ReadTestArchive(path);
            const auto member = std::find_if(found.begin(), found.end(),
                                             [&](const ZQTestMember& m) { return m.name == members[level]; });
            if (member == found.end())
                return {};
            path = m_tree.Host("level" + std::to_string(level) + ".lzh");
            std::ofstream(path, std::ios::binary | std::ios::trunc) << member->contents;
        }
        return path;
    }

    /// The names of the file members of the archive host file `path`.
    static Names FileNames(const std::string& path)
    {
        Names names;
        for (const ZQTestMember& member : ReadTestArchive(path)) {
            if (!member.directory)
                names.push_back(member.name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    ZQScriptedUiService m_ui;
    ZQPrivateHome m_home;
    ZQTempTree m_tree{"dest/"};
    ZQScopedDrives m_drives{{{'T', m_tree.Root()}}};
    ZQRealArchivers m_archivers;
};

TEST_F(ZQArchiveFilesTest, EveryKindListsItsMembersFlatWithEachMembersFolderOnce)
{
    MakeArchives();
    ZQOptionScope<bool> hidden(ZQOptions::ShowHiddenFile, true);
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<ZQArchiveFiles>()>>> kinds = {
        {"m.zip", [this] { return Open<ZQZIP_Files>("m.zip"); }},
        {"m.tar", [this] { return Open<ZQTarFiles>("m.tar"); }},
        {"m.lzh", [this] { return Open<ZQLZH_Files>("m.lzh"); }},
        {"m.cab", [this] { return Open<ZQCabFiles>("m.cab"); }},
    };
    for (const auto& [name, open] : kinds) {
        SCOPED_TRACE(name);
        const std::unique_ptr<ZQArchiveFiles> folder = open();
        // Sorted by whole names, folders among the files.
        EXPECT_EQ(ItemNames(*folder), (Names{"..", "a", "a\\b", "a\\b\\c.txt", "a\\d.txt", "top.txt"}));
        EXPECT_TRUE(folder->FindItem("a\\b")->IsDirectory());
        EXPECT_EQ(folder->FindItem("a\\d.txt")->GetSize(), 2u);
        EXPECT_EQ(folder->FindItem("top.txt")->GetSize(), 4u);
        EXPECT_FALSE(folder->FindItem("top.txt")->GetWriteTime().IsZero());
        EXPECT_EQ(folder->GetFileCount(), 3);
        EXPECT_EQ(folder->GetRefusedCount(), 0);

        // Reversed, a folder's entry is not pulled ahead of the files.
        ZQSortOption reversed;
        reversed.SetKey(ZQSortOption::kByName);
        reversed.SetReverse(true);
        reversed.SetAttributeGroups(ZQSortOption::kGroupDirectories);
        ASSERT_TRUE(folder->Sort(reversed));
        EXPECT_EQ(ItemNames(*folder), (Names{"..", "top.txt", "a\\d.txt", "a\\b\\c.txt", "a\\b", "a"}));
    }

    // Unsorted, each folder comes right before the first member in it.
    const std::unique_ptr<ZQZIP_Files> zip = Open<ZQZIP_Files>("m.zip");
    ASSERT_TRUE(zip->Read(ZQPath()));
    EXPECT_EQ(ItemNames(*zip), (Names{"..", "a\\b", "a\\b\\c.txt", "a", "a\\d.txt", "top.txt"}));
}

TEST_F(ZQArchiveFilesTest, HiddenMembersShowOnlyWithTheOption)
{
    m_tree.Add("src/secret.txt", "s");
    ASSERT_TRUE(plat::SetFileAttributes("T:\\src\\secret.txt", plat::FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(m_archivers.MakeLzh("T:\\h.lzh", "T:\\src", {"secret.txt", "top.txt"}));
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        ZQOptionScope<bool> hidden(ZQOptions::ShowHiddenFile, shown);
        const std::unique_ptr<ZQLZH_Files> folder = Open<ZQLZH_Files>("h.lzh");
        EXPECT_EQ(folder->FindItem("secret.txt") != nullptr, shown);
        EXPECT_NE(folder->FindItem("top.txt"), nullptr);
    }
}

TEST_F(ZQArchiveFilesTest, AMemberViewedAndEditedGoesBackIntoTheArchiveAtClose)
{
    MakeArchives();
    ZQRecordingOperatorServices services;
    {
        const std::unique_ptr<ZQLZH_Files> folder = Open<ZQLZH_Files>("m.lzh");
        PutCursorOn(*folder, "a\\d.txt");
        ASSERT_TRUE(folder->ViewTargets());
        const std::string copy = ZQPath::Join(folder->GetRealPath(), "a\\d.txt");
        EXPECT_EQ(services.Launches().size(), 1u);
        // The editor saves it a while later.
        Rewrite(copy, "edited", folder->FindItem("a\\d.txt")->GetWriteTime(), 30);
        // Viewing it again shows the edit, not the archive's copy.
        ASSERT_TRUE(folder->ViewTargets());
        std::ifstream in(plat::ToHost(copy));
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "edited");
        EXPECT_TRUE(folder->Close());
    }
    EXPECT_EQ(MemberText("m.lzh", "a\\d.txt"), "edited");
    EXPECT_EQ(MemberText("m.lzh", "top.txt"), "top!");
    EXPECT_TRUE(m_ui.Boxes().empty());
}

TEST_F(ZQArchiveFilesTest, ACopyGoesBackOnlyWhenItChangedAndNeverOverAMemberReplacedSinceItWasTakenOut)
{
    // top.txt is viewed (taken out), its copy maybe edited, then the member
    // changes in the archive behind the folder's back (a file copied onto
    // it, newer or older; deleted and added again with the same time). The
    // folder is re-read, as its watch does, and viewed again before it is
    // left, or left at once.
    MakeArchives();
    enum class Member { kUnchanged, kNewer, kOlder, kAddedAgain };
    struct Row {
        const char* what;
        bool edited;
        Member member;
    };
    const Row rows[] = {
        {"nothing changed", false, Member::kUnchanged},
        {"replaced by a newer file", false, Member::kNewer},
        {"replaced by an older file", false, Member::kOlder},
        {"deleted and added again", false, Member::kAddedAgain},
        {"edited", true, Member::kUnchanged},
        {"edited and replaced by a newer file", true, Member::kNewer},
        {"edited and replaced by an older file", true, Member::kOlder},
        {"edited, deleted and added again", true, Member::kAddedAgain},
    };
    ZQRecordingOperatorServices services;
    for (const Row& row : rows) {
        for (const bool viewAgain : {true, false}) {
            SCOPED_TRACE(std::string(row.what) + (viewAgain ? ", viewed again" : ", left at once"));
            fs::copy_file(m_tree.Host("m.lzh"), m_tree.Host("r.lzh"), fs::copy_options::overwrite_existing);
            const std::size_t boxes = m_ui.Boxes().size();
            std::unique_ptr<ZQLZH_Files> live = Open<ZQLZH_Files>("r.lzh");
            PutCursorOn(*live, "top.txt");
            ASSERT_TRUE(live->ViewTargets());
            const std::string copy = plat::ToHost(ZQPath::Join(live->GetRealPath(), "top.txt"));
            const ZQFileTime listed = live->FindItem("top.txt")->GetWriteTime();
            if (row.edited)
                Rewrite(plat::FromHost(copy), "edited", listed, 30);
            std::string held = "top!";
            switch (row.member) {
            case Member::kUnchanged:
                break;
            case Member::kNewer:
                held = "newer file";
                ReplaceMember("r.lzh", "top.txt", held, Later(listed, 3600));
                break;
            case Member::kOlder:
                held = "older file";
                ReplaceMember("r.lzh", "top.txt", held, Later(listed, -3600));
                break;
            case Member::kAddedAgain:
                held = "added again";
                DeleteMember("r.lzh", "top.txt");
                ReplaceMember("r.lzh", "top.txt", held, listed);
                break;
            }
            // The folder's watch re-reads it, or it is left before that.
            if (viewAgain) {
                ASSERT_TRUE(live->Reread());
            }
            // Both changed: the archive keeps what was put into it, and the
            // edit is kept aside, the user told where.
            const bool both = row.edited && row.member != Member::kUnchanged;
            const std::string current = row.edited && !both ? "edited" : held;
            if (viewAgain) {
                PutCursorOn(*live, "top.txt");
                ASSERT_TRUE(live->ViewTargets());
                EXPECT_EQ(ReadHostFile(copy), current);
            }
            EXPECT_TRUE(live->Close());
            live.reset();
            EXPECT_EQ(MemberText("r.lzh", "top.txt"), current);
            if (!both) {
                EXPECT_EQ(m_ui.Boxes().size(), boxes);
                continue;
            }
            EXPECT_EQ(m_ui.Boxes().size(), boxes + 1);
            if (m_ui.Boxes().size() == boxes)
                continue;
            EXPECT_EQ(m_ui.Boxes().back().caption, "書庫の更新");
            const std::string text = m_ui.Boxes().back().text;
            EXPECT_NE(text.find("T:\\r.lzh"), std::string::npos) << text;
            const std::string kept = text.substr(text.rfind('\n') + 1);
            EXPECT_TRUE(kept.starts_with(plat::FromHost(m_home.Home() + "/Documents") + "\\")) << text;
            EXPECT_EQ(ReadHostFile(plat::ToHost(ZQPath::Join(kept, "top.txt"))), "edited") << text;
        }
    }
}

TEST_F(ZQArchiveFilesTest, WhatTheUserDidInsideTheArchiveIsNoChangeBehindItsBack)
{
    // top.txt is edited; then the edit is put back by another folder
    // object of the archive closing first, or the member is deleted. Left
    // at last, the archive holds what the user did, and nothing is asked.
    MakeArchives();
    ZQRecordingOperatorServices services;
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted" : "put back by another folder object");
        fs::copy_file(m_tree.Host("m.lzh"), m_tree.Host("r.lzh"), fs::copy_options::overwrite_existing);
        const std::size_t boxes = m_ui.Boxes().size();
        std::unique_ptr<ZQLZH_Files> live = Open<ZQLZH_Files>("r.lzh");
        PutCursorOn(*live, "top.txt");
        ASSERT_TRUE(live->EditTargets());
        const std::string copy = plat::ToHost(ZQPath::Join(live->GetRealPath(), "top.txt"));
        const ZQFileTime listed = live->FindItem("top.txt")->GetWriteTime();
        Rewrite(plat::FromHost(copy), "edited", listed, 30);
        if (deleted) {
            const std::unique_ptr<ZQFileOperator> command = live->SnapshotTargets();
            m_ui.QueueAnswer(IDYES);
            ASSERT_EQ(command->DeleteTargets(), ZQFileOperator::kDone);
        } else {
            const std::unique_ptr<ZQFileList> other = live->Clone();
            other->SetModified(true);
            EXPECT_TRUE(other->Close());
            EXPECT_EQ(MemberText("r.lzh", "top.txt"), "edited");
        }
        ASSERT_TRUE(live->Reread());
        if (!deleted) {
            // Edited once more after that.
            PutCursorOn(*live, "top.txt");
            ASSERT_TRUE(live->EditTargets());
            EXPECT_EQ(ReadHostFile(copy), "edited");
            Rewrite(plat::FromHost(copy), "edited twice", listed, 60);
        }
        EXPECT_TRUE(live->Close());
        live.reset();
        const std::vector<ZQTestMember> members = ReadTestArchive(m_tree.Host("r.lzh"));
        const auto top = std::find_if(members.begin(), members.end(),
                                      [](const ZQTestMember& m) { return m.name == "top.txt"; });
        EXPECT_EQ(top == members.end() ? "(none)" : top->contents, deleted ? "(none)" : "edited twice");
        // Only the delete's own question.
        EXPECT_EQ(m_ui.Boxes().size(), boxes + (deleted ? 1 : 0));
    }
}

TEST_F(ZQArchiveFilesTest, AChangeThatCannotGoBackIsKeptInTheDocumentsAndTheUserToldWhere)
{
    MakeArchives();
    struct Row {
        const char* archive;
        std::function<std::unique_ptr<ZQArchiveFiles>()> open;
    };
    const Row rows[] = {
        // The library fails to replace the archive.
        {"m.lzh", [this] { return Open<ZQLZH_Files>("m.lzh"); }},
        // Kinds that cannot be updated at all.
        {"m.zip", [this] { return Open<ZQZIP_Files>("m.zip"); }},
        {"m.tar", [this] { return Open<ZQTarFiles>("m.tar"); }},
        {"m.cab", [this] { return Open<ZQCabFiles>("m.cab"); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.archive);
        const std::size_t boxes = m_ui.Boxes().size();
        {
            const std::unique_ptr<ZQArchiveFiles> folder = row.open();
            PutCursorOn(*folder, "a\\d.txt");
            ASSERT_TRUE(folder->PrepareTargets());
            const std::string copy = ZQPath::Join(folder->GetRealPath(), "a\\d.txt");
            Rewrite(copy, "mine", folder->FindItem("a\\d.txt")->GetWriteTime(), 30);
            plat::InjectFault("MoveFileEx", plat::ERROR_ACCESS_DENIED, row.archive);
            EXPECT_TRUE(folder->Close());
            plat::ClearFaults();
        }
        ASSERT_EQ(m_ui.Boxes().size(), boxes + 1);
        EXPECT_EQ(m_ui.Boxes().back().caption, "書庫の更新");
        const std::string text = m_ui.Boxes().back().text;
        EXPECT_NE(text.find("T:\\" + std::string(row.archive)), std::string::npos) << text;
        // The runtime folder is emptied at logout: the change is kept below
        // the documents folder, in the folder the message names, with the
        // member's path.
        const std::string kept = text.substr(text.rfind('\n') + 1);
        EXPECT_TRUE(kept.starts_with(plat::FromHost(m_home.Home() + "/Documents") + "\\")) << text;
        EXPECT_EQ(ReadHostFile(plat::ToHost(ZQPath::Join(kept, "a\\d.txt"))), "mine") << text;
    }
    EXPECT_EQ(MemberText("m.lzh", "a\\d.txt"), "dd");

    // Nothing can be written below the documents: the extraction folder,
    // holding the change, is kept where it is and named.
    plat::InjectFault("CreateDirectory", plat::ERROR_ACCESS_DENIED, "Documents");
    std::string folderPath;
    {
        const std::unique_ptr<ZQZIP_Files> folder = Open<ZQZIP_Files>("m.zip");
        PutCursorOn(*folder, "top.txt");
        ASSERT_TRUE(folder->PrepareTargets());
        folderPath = folder->GetRealPath();
        Rewrite(ZQPath::Join(folderPath, "top.txt"), "mine", folder->FindItem("top.txt")->GetWriteTime(), 30);
        EXPECT_TRUE(folder->Close());
    }
    plat::ClearFaults();
    EXPECT_TRUE(m_ui.Boxes().back().text.ends_with("\n" + folderPath)) << m_ui.Boxes().back().text;
    EXPECT_EQ(ReadHostFile(plat::ToHost(ZQPath::Join(folderPath, "top.txt"))), "mine");
    fs::remove_all(plat::ToHost(folderPath));
}

TEST_F(ZQArchiveFilesTest, AChangeInsideAnArchiveInAFolderOfAnotherGoesBackThroughEveryLevel)
{
    // inner2.lzh (a.txt, b.txt) inside a folder of an LZH archive, of a ZIP
    // archive, and two levels down in LZH archives. Entering it, deleting
    // a.txt and leaving level by level as BackSpace does: the folder left
    // for is made (and its parent archive read) before the one left is let go.
    m_tree.Add("src/in/a.txt", "a");
    m_tree.Add("src/in/b.txt", "b");
    ASSERT_TRUE(m_archivers.MakeLzh("T:\\src\\inner2.lzh", "T:\\src\\in", {"a.txt", "b.txt"}));
    PutOld("src/inner2.lzh", "src/outer/sub/inner2.lzh");
    ASSERT_TRUE(m_archivers.MakeLzh("T:\\outer.lzh", "T:\\src\\outer", {"sub\\inner2.lzh"}));
    ASSERT_TRUE(MakeTestArchive(m_tree.Host("outer.zip"), "zip",
                                {{"sub/inner2.lzh", m_tree.Read("src/inner2.lzh")}, {"top.txt", "top!"}}));
    PutOld("src/inner2.lzh", "src/mid/b/inner2.lzh");
    ASSERT_TRUE(m_archivers.MakeLzh("T:\\src\\mid.lzh", "T:\\src\\mid", {"b\\inner2.lzh"}));
    PutOld("src/mid.lzh", "src/deep/a/mid.lzh");
    ASSERT_TRUE(m_archivers.MakeLzh("T:\\deep.lzh", "T:\\src\\deep", {"a\\mid.lzh"}));

    struct Row {
        const char* path;                 // the inner archive, entered at once
        std::vector<const char*> leaving; // the folders BackSpace leads to
        std::vector<const char*> members; // the inner archive's path through the levels
        bool written;                     // the outer archive takes the change
    };
    const Row rows[] = {
        {"T:\\outer.lzh\\sub\\inner2.lzh", {"T:\\outer.lzh\\sub", "T:\\"}, {"outer.lzh", "sub/inner2.lzh"}, true},
        {"T:\\deep.lzh\\a\\mid.lzh\\b\\inner2.lzh",
         {"T:\\deep.lzh\\a\\mid.lzh\\b", "T:\\deep.lzh\\a", "T:\\"},
         {"deep.lzh", "a/mid.lzh", "b/inner2.lzh"},
         true},
        {"T:\\outer.zip\\sub\\inner2.lzh", {"T:\\outer.zip\\sub", "T:\\"}, {"outer.zip", "sub/inner2.lzh"}, false},
    };
    ZQFolderFactory& factory = *ZQFolderFactory::GetInstance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        std::unique_ptr<ZQFileOperator> shown = factory.CreateFolder(row.path);
        ASSERT_NE(dynamic_cast<ZQLZH_Files*>(shown.get()), nullptr);
        ASSERT_TRUE(shown->Reread());
        PutCursorOn(*shown, "a.txt");
        {
            const std::unique_ptr<ZQFileOperator> command = shown->SnapshotTargets();
            ZQFakeCommandSlot slot;
            command->SetCommandThread(nullptr, &slot);
            m_ui.QueueAnswer(IDYES);
            ASSERT_EQ(command->DeleteTargets(), ZQFileOperator::kDone) << slot.report.GetText();
        }
        // As the command starter marks the folder a command ran on.
        shown->SetModified(true);
        const std::size_t boxes = m_ui.Boxes().size();
        ASSERT_TRUE(shown->Reread());
        EXPECT_EQ(ItemNames(*shown), (Names{"..", "b.txt"}));
        for (const char* folder : row.leaving) {
            std::unique_ptr<ZQFileOperator> next = factory.CreateFolder(folder);
            ASSERT_NE(next, nullptr);
            ASSERT_TRUE(next->Reread());
            shown->Close();
            shown = std::move(next);
        }
        shown.reset();
        factory.PurgeArchiveFolders();

        const std::string inner = MemberPath(m_tree.Host(row.members[0]), {row.members.begin() + 1, row.members.end()});
        if (row.written) {
            EXPECT_EQ(FileNames(inner), Names{"b.txt"});
            EXPECT_EQ(m_ui.Boxes().size(), boxes);
            continue;
        }
        // The ZIP archive stays as it was; the changed inner archive is kept
        // where the message says.
        EXPECT_EQ(FileNames(inner), (Names{"a.txt", "b.txt"}));
        ASSERT_EQ(m_ui.Boxes().size(), boxes + 1);
        const std::string text = m_ui.Boxes().back().text;
        EXPECT_NE(text.find("T:\\outer.zip"), std::string::npos) << text;
        const std::string kept = text.substr(text.rfind('\n') + 1);
        EXPECT_EQ(FileNames(plat::ToHost(ZQPath::Join(kept, "sub\\inner2.lzh"))), Names{"b.txt"}) << text;
    }
}

TEST_F(ZQArchiveFilesTest, AnEditedMemberRenamedBeforeLeavingGoesBackUnderItsNewName)
{
    MakeArchives();
    struct Row {
        const char* member;   // edited
        const char* renamed;  // the item renamed, given the new name
        const char* to;
        const char* stored;  // the member's new name as the archive stores it
    };
    const Row rows[] = {
        {"top.txt", "top.txt", "renamed.txt", "renamed.txt"},
        {"a\\d.txt", "a\\d.txt", "a\\zzz.txt", "a/zzz.txt"},
        // The folder it is in.
        {"a\\d.txt", "a", "z", "z/d.txt"},
    };
    ZQRecordingOperatorServices services;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.member);
        fs::copy_file(m_tree.Host("m.lzh"), m_tree.Host("r.lzh"), fs::copy_options::overwrite_existing);
        std::unique_ptr<ZQLZH_Files> shown = Open<ZQLZH_Files>("r.lzh");
        PutCursorOn(*shown, row.member);
        ASSERT_TRUE(shown->EditTargets());
        Rewrite(ZQPath::Join(shown->GetRealPath(), row.member), "edited", shown->FindItem(row.member)->GetWriteTime(),
                30);
        {
            // F2 runs on a snapshot on a command thread.
            PutCursorOn(*shown, row.renamed);
            const std::unique_ptr<ZQFileOperator> command = shown->SnapshotTargets();
            ZQFakeCommandSlot slot;
            command->SetCommandThread(nullptr, &slot);
            ZQScriptedClashes clashes;
            const std::string from = row.renamed;
            const std::string to = row.to;
            clashes.renameFolder = [&](const std::string& name) { return to + name.substr(from.size()); };
            ASSERT_EQ(command->RenameTargets(), ZQFileOperator::kDone) << slot.report.GetText();
        }
        ASSERT_TRUE(shown->Reread());
        EXPECT_TRUE(shown->Close());
        shown.reset();
        const std::vector<ZQTestMember> members = ReadTestArchive(m_tree.Host("r.lzh"));
        const auto named = [&](const std::string& name) {
            const auto found = std::find_if(members.begin(), members.end(),
                                            [&](const ZQTestMember& m) { return m.name == name; });
            return found == members.end() ? std::string("(none)") : found->contents;
        };
        EXPECT_EQ(named(row.stored), "edited");
        std::string old = row.member;
        std::replace(old.begin(), old.end(), '\\', '/');
        EXPECT_EQ(named(old), "(none)");
        EXPECT_TRUE(m_ui.Boxes().empty());
    }
}

TEST_F(ZQArchiveFilesTest, CopyingOutOfLzhAsksAboutEveryTakenName)
{
    MakeArchives();
    using Answer = ZQScriptedClashes::Answer;
    struct Row {
        const char* what;
        int age;  // the existing file's age against the member, in seconds
        std::vector<Answer> answers;
        const char* reported;
        const char* file;    // dest\top.txt afterwards
        const char* renamed; // a second file made, "" for none
    };
    const std::string tooLong(600, 'x');
    const Row rows[] = {
        {"newer only, same time", 0, {{0, 0, ""}}, "top.txt...同じ日時または古いため処理せず", "mine", ""},
        {"newer only, older file", -3600, {{0, 0, ""}}, "top.txt...新しいため上書き", "top!", ""},
        {"overwrite", 3600, {{1, 0, ""}}, "top.txt...無条件に上書き", "top!", ""},
        {"skip", 0, {{3, 0, ""}}, "top.txt...スキップ", "mine", ""},
        {"rename", 0, {{2, 0, "other.txt"}}, "top.txt...リネーム → other.txt", "mine", "other.txt"},
        {"rename all", 0, {{2, 1, ""}}, "top.txt...自動リネーム → top(2).txt", "mine", "top(2).txt"},
        {"a name too long", 0, {{2, 0, tooLong}}, "top.txt...名前が長すぎるため処理せず", "mine", ""},
        {"cancel", 0, {}, "top.txt...全て取り消し", "mine", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove_all(m_tree.Host("dest"));
        m_tree.Add("dest/top.txt", "mine");
        ZQScriptedClashes clashes;
        clashes.answers.assign(row.answers.begin(), row.answers.end());
        const std::unique_ptr<ZQLZH_Files> live = Open<ZQLZH_Files>("m.lzh");
        const ZQFileTime existing = Later(live->FindItem("top.txt")->GetWriteTime(), row.age);
        ASSERT_TRUE(SetFileTimes("T:\\dest\\top.txt", nullptr, nullptr, &existing));
        PutCursorOn(*live, "top.txt");
        const std::unique_ptr<ZQFileOperator> snapshot = live->SnapshotTargets();
        ZQFakeCommandSlot slot;
        snapshot->SetCommandThread(nullptr, &slot);
        ZQNTFS_Files destination;
        destination.SetRealPath("T:\\dest");
        snapshot->CopyTargets(destination);
        EXPECT_EQ(clashes.asked, (Names{"top.txt -> T:\\dest\\top.txt"}));
        EXPECT_NE(slot.report.GetText().find(row.reported), std::string::npos) << slot.report.GetText();
        EXPECT_EQ(m_tree.Read("dest/top.txt"), row.file);
        if (*row.renamed != '\0') {
            EXPECT_EQ(m_tree.Read(std::string("dest/") + row.renamed), "top!");
        }
        EXPECT_EQ(slot.cancelled, std::string(row.what) == "cancel");
        EXPECT_EQ(fs::directory_iterator(m_tree.Host("dest")) == fs::directory_iterator(), false);
    }
}

TEST_F(ZQArchiveFilesTest, NamesLeadingOutOfTheFolderAreNeverListedNorExtracted)
{
    ASSERT_TRUE(MakeTestArchive(m_tree.Host("evil.zip"), "zip",
                                {{"../evil.txt", "x"}, {"/abs.txt", "x"}, {"a/../../up.txt", "x"}, {"ok.txt", "ok"}}));
    const std::unique_ptr<ZQZIP_Files> folder = Open<ZQZIP_Files>("evil.zip");
    EXPECT_EQ(ItemNames(*folder), (Names{"..", "ok.txt"}));
    EXPECT_EQ(folder->GetRefusedCount(), 3);
    folder->MarkAll(true);
    EXPECT_EQ(folder->ExtractItems(ZQPath(), ""), ZQFileOperator::kDone);
    const fs::path extracted = plat::ToHost(folder->GetRealPath());
    EXPECT_TRUE(fs::exists(extracted / "ok.txt"));
    EXPECT_FALSE(fs::exists(extracted.parent_path() / "evil.txt"));
    EXPECT_FALSE(fs::exists(m_tree.Host("evil.txt")));
}

TEST_F(ZQArchiveFilesTest, MemberNamesAreNeverTakenForSwitches)
{
    const std::vector<ZQTestMember> members = {{"-o", "o"}, {"-x", "x"}, {"@list", "l"}};
    ASSERT_TRUE(MakeTestArchive(m_tree.Host("dash.tar"), "paxr", members));
    ASSERT_TRUE(MakeTestArchive(m_tree.Host("dash.zip"), "zip", members));
    const std::vector<std::function<std::unique_ptr<ZQArchiveFiles>()>> opens = {
        [this] { return Open<ZQTarFiles>("dash.tar"); },
        [this] { return Open<ZQZIP_Files>("dash.zip"); },
    };
    for (const auto& open : opens) {
        const std::unique_ptr<ZQArchiveFiles> folder = open();
        SCOPED_TRACE(folder->GetArchivePath().GetText());
        for (const ZQTestMember& member : members) {
            PutCursorOn(*folder, member.name);
            ASSERT_EQ(folder->ExtractItems(ZQPath(), ""), ZQFileOperator::kDone);
            std::ifstream in(plat::ToHost(ZQPath::Join(folder->GetRealPath(), member.name)));
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), member.contents) << member.name;
        }
    }
}

TEST_F(ZQArchiveFilesTest, AnArchiveInsideAnArchiveOpensWithTheOuterOneAsItsParent)
{
    ASSERT_TRUE(m_archivers.MakeLzh("T:\\src\\docs.lzh", "T:\\src", {"top.txt"}));
    fs::create_directories(m_tree.Host("src/docs"));
    fs::rename(m_tree.Host("src/docs.lzh"), m_tree.Host("src/docs/inner.lzh"));
    // Made an hour ago, so that its re-packed copy counts as newer.
    const ZQFileTime made = GetFileLastWriteTime("T:\\src\\docs\\inner.lzh");
    const ZQFileTime earlier = Later(made, -3600);
    ASSERT_TRUE(SetFileTimes("T:\\src\\docs\\inner.lzh", nullptr, nullptr, &earlier));
    ASSERT_TRUE(m_archivers.MakeLzh("T:\\outer.lzh", "T:\\src", {"docs\\inner.lzh", "a\\d.txt"}));
    const std::string nested = "T:\\outer.lzh\\docs\\inner.lzh";
    ZQFolderFactory& factory = *ZQFolderFactory::GetInstance();
    {
        std::unique_ptr<ZQFileOperator> created = factory.CreateFolder(nested + "\\top.txt");
        auto* inner = dynamic_cast<ZQLZH_Files*>(created.get());
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(inner->GetPath().GetText(), nested);
        auto* outer = dynamic_cast<ZQLZH_Files*>(inner->GetParent().Get());
        ASSERT_NE(outer, nullptr);
        EXPECT_EQ(outer->GetPath().GetText(), "T:\\outer.lzh");
        EXPECT_EQ(inner->GetArchivePath().GetText(), ZQPath::Join(outer->GetRealPath(), "docs\\inner.lzh"));
        ASSERT_TRUE(inner->Reread());
        EXPECT_EQ(ItemNames(*inner), (Names{"..", "top.txt"}));

        // A member of the inner archive is changed: at close it goes back
        // into the inner archive, and that into the outer one.
        PutCursorOn(*inner, "top.txt");
        ASSERT_TRUE(inner->PrepareTargets());
        Rewrite(ZQPath::Join(inner->GetRealPath(), "top.txt"), "deep edit",
                inner->FindItem("top.txt")->GetWriteTime(), 30);
        EXPECT_TRUE(inner->Close());
    }
    EXPECT_TRUE(m_ui.Boxes().empty());
    std::unique_ptr<ZQFileOperator> again = factory.CreateFolder(nested);
    auto& inner = dynamic_cast<ZQLZH_Files&>(*again);
    ASSERT_TRUE(inner.Reread());
    PutCursorOn(inner, "top.txt");
    ASSERT_TRUE(inner.PrepareTargets());
    std::ifstream in(plat::ToHost(ZQPath::Join(inner.GetRealPath(), "top.txt")));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "deep edit");
}

TEST_F(ZQArchiveFilesTest, OneExtractionFolderPerArchiveUntilNothingShowsIt)
{
    MakeArchives();
    // As the program has it.
    ZQExtractionFolder::DeleteInBackground(true);
    const std::shared_ptr<void> restore(nullptr, [](void*) { ZQExtractionFolder::DeleteInBackground(false); });
    ZQFolderFactory& factory = *ZQFolderFactory::GetInstance();
    std::unique_ptr<ZQFileOperator> first = factory.CreateFolder("T:\\m.zip");
    std::unique_ptr<ZQFileOperator> second = factory.CreateFolder("T:\\m.zip");
    std::unique_ptr<ZQFileOperator> other = factory.CreateFolder("T:\\m.tar");
    const auto& a = dynamic_cast<const ZQArchiveFiles&>(*first);
    const auto& b = dynamic_cast<const ZQArchiveFiles&>(*second);
    const auto& c = dynamic_cast<const ZQArchiveFiles&>(*other);
    EXPECT_EQ(a.GetExtractionFolder(), b.GetExtractionFolder());
    EXPECT_NE(a.GetExtractionFolder(), c.GetExtractionFolder());
    const fs::path folder = plat::ToHost(a.GetRealPath());
    ASSERT_TRUE(fs::is_directory(folder));

    // Copies in it, as a copy out of every member leaves it.
    ASSERT_TRUE(first->Reread());
    first->MarkAll(true);
    ASSERT_TRUE(first->PrepareTargets());
    ASSERT_TRUE(fs::exists(folder / "a" / "b" / "c.txt"));

    first.reset();
    factory.PurgeArchiveFolders();
    EXPECT_TRUE(fs::is_directory(folder));
    // The last holder lets go: the folder goes, on a thread of its own. A new
    // folder object of the archive meanwhile gets a new folder, which it
    // keeps.
    second.reset();
    factory.PurgeArchiveFolders();
    std::unique_ptr<ZQFileOperator> again = factory.CreateFolder("T:\\m.zip");
    const fs::path newFolder = plat::ToHost(again->GetRealPath());
    EXPECT_NE(newFolder, folder);
    ASSERT_TRUE(again->Reread());
    again->MarkAll(true);
    ASSERT_TRUE(again->PrepareTargets());
    // Turned off, as on the program's way out: what was handed over is gone.
    ZQExtractionFolder::DeleteInBackground(false);
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(fs::exists(newFolder / "a" / "b" / "c.txt"));
}

}  // namespace
