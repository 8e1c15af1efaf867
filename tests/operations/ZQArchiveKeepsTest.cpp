// An archive folder leaves the archive what it is and drops no edit made
// inside it: a changed copy goes back (LZH) or is kept and named (ZIP,
// TAR, CAB) whatever the member's attributes; an LZH written through a
// link, with a mode or owner of its own, read-only or with two names stays
// what it was or is refused and the change kept; a change goes back only
// into the archive it was taken out of, following a rename this program
// made, and never makes an archive anew, nor into one written over in place
// since; two members of one name are never taken for each other; a copy out
// takes the user's changes and whatever came out. An edit outlives its
// editor's late save, the program's end and a crash: a copy a program still
// has is kept for it, and a later start keeps what an ended instance left.
// Judged on disk: by stat, by the archives read back, and by the folder the
// message names.

#include "common/ZQFileUtil.h"
#include "filelist/ZQFileOperatorBodies.h"
#include "filelist/ZQFolderFactory.h"
#include "filelist/virtual/ZQCopyUsers.h"
#include "filelist/virtual/ZQLZH_Files.h"
#include "filelist/virtual/ZQLeftoverCopies.h"
#include "filelist/virtual/ZQTarFiles.h"
#include "filelist/virtual/ZQZIP_Files.h"
#include "options/ZQOptions.h"
#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "platform/ShellFolders.h"
#include "tests/archivers/LibarchiveFixtures.h"
#include "tests/archivers/LzhHandMade.h"
#include "tests/archiverwrap/ZQBuiltArchiverAccess.h"
#include "tests/filelist/ZQFakeCommandSlot.h"
#include "tests/filelist/ZQRecordingOperatorServices.h"
#include "tests/operations/ZQEngineFixture.h"
#include "tests/support/ZQFakeProgram.h"
#include "tests/support/ZQScopedMount.h"
#include "tests/support/ZQTestArchives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using NameList = std::vector<std::string>;

constexpr const char* kNone = "(none)";

class ZQArchiveKeepsTest : public ZQEngineFixture {
protected:
    void SetUp() override
    {
        m_previousBodies = FileOperatorBodiesHook().Install(&m_bodies);
        // Files an hour old, so that an edit made now is newer than the members made of them.
        WriteOld("src/note.txt", "note");
        WriteOld("src/keep.txt", "keep");
        WriteOld("src/d/e.txt", "e");
    }
    void TearDown() override
    {
        // Programs left running by a failed test are told this life ended.
        ZQCopyUsers::Finish();
        ZQOptions::Editor.Set(m_editor);
        FileOperatorBodiesHook().Install(m_previousBodies);
        ZQFolderFactory::Shutdown();
        ZQFolderFactory::AllowNewInstance();
        ZQEngineFixture::TearDown();
    }

    void WriteOld(const std::string& name, const std::string& text)
    {
        m_tmp.Add(name, text);
        fs::last_write_time(m_tmp.Host(name), fs::file_time_type::clock::now() - std::chrono::hours(1));
    }

    /// The LZH archive `archive` (program path) of the files `names` of "src", made by the LZH library.
    static void MakeLzh(const std::string& archive, const NameList& names, const std::string& base = "T:\\src")
    {
        std::string line = "a -a1d1x1 -n -gm1 \"" + archive + "\" \"" + base + "\\\"";
        for (const std::string& name : names)
            line += " \"" + name + "\"";
        const std::unique_ptr<ZQArchiver> lha = ArchiverAccess().Clone(ZQArchiverAccess::kUnlha32);
        ASSERT_NE(lha, nullptr);
        ASSERT_EQ(lha->Command(nullptr, line), 0) << lha->GetOutput();
    }

    static void MakeZip(const std::string& host, const std::vector<zqarctest::TestEntry>& entries,
                        const char* format = "zip")
    {
        fs::remove(host);
        zqarctest::WriteWithLibarchive(
            host, [format](struct archive* writer) { archive_write_set_format_by_name(writer, format); }, entries);
    }

    /// A folder object of `Kind` on the archive `path`, opened and listed as a pane lists it.
    template <class Kind = ZQLZH_Files>
    static std::unique_ptr<ZQArchiveFiles> Open(const std::string& path)
    {
        return Listed(std::make_unique<Kind>(), path);
    }

    static void PutCursorOn(ZQFileList& list, const std::string& name, int nth = 0)
    {
        for (int i = 0; i < list.GetCount(); ++i) {
            if (list.ItemAt(i)->GetNameText() == name && nth-- == 0) {
                list.SetCursor(i);
                return;
            }
        }
        ADD_FAILURE() << name << " is not listed";
    }

    /// Takes `member` out, as E does, and saves `text` into its copy as an
    /// editor does on a forced save: into a new file renamed over the copy.
    static void Edit(ZQArchiveFiles& folder, const std::string& member, const std::string& text)
    {
        PutCursorOn(folder, member);
        ASSERT_TRUE(folder.PrepareTargets());
        const std::string copy = plat::ToHost(ZQPath::Join(folder.GetRealPath(), member));
        std::ofstream(copy + ".new", std::ios::binary) << text;
        fs::rename(copy + ".new", copy);
    }

    /// What the archive host file `archive` holds as `name` ('/' between
    /// levels); kNone when it holds no such member.
    static std::string Text(const std::string& archive, const std::string& name)
    {
        for (const ZQTestMember& member : ReadTestArchive(archive)) {
            if (member.name == name)
                return member.contents;
        }
        return kNone;
    }

    static std::string Read(const std::string& host)
    {
        std::ifstream in(host, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    /// The last message box's text, which ends with the folder the change was kept in.
    std::string LastBox() const { return m_ui.Boxes().empty() ? std::string() : m_ui.Boxes().back().text; }
    static std::string KeptFolder(const std::string& box) { return box.substr(box.rfind('\n') + 1); }

    /// What the change kept for `member` holds, by the message that named the folder.
    std::string Kept(const std::string& member) const
    {
        return Read(plat::ToHost(ZQPath::Join(KeptFolder(LastBox()), member)));
    }

    /// The live folder's snapshot of the chosen items, held by a command
    /// slot as a starter hands it over.
    ZQArchiveFiles& SnapshotOf(const ZQArchiveFiles& live)
    {
        m_slot = std::make_shared<ZQCommandThread>();
        m_slot->SetSource(live.SnapshotTargets());
        return dynamic_cast<ZQArchiveFiles&>(*m_slot->GetSource());
    }

    /// C of the files `names` of "in" into the archive folder `live`, as
    /// the command runs it on a copy of the folder; the command's answer.
    int CopyIn(const ZQArchiveFiles& live, const NameList& names)
    {
        const std::unique_ptr<ZQFileList> command = live.Clone();
        auto& destination = dynamic_cast<ZQArchiveFiles&>(*command);
        const int result = destination.CopyInto(ZQEngineFixture::Snapshot("T:\\in", names));
        destination.Close();
        return result;
    }

    static struct stat Stat(const std::string& host)
    {
        struct stat st {};
        EXPECT_EQ(::lstat(host.c_str(), &st), 0) << host;
        return st;
    }

    /// Makes "zqy-late-editor" the standard editor of ".txt" files, really
    /// started on the copy E takes out: it saves `text` into the file only
    /// once the test says so (LateEditor::Save), as an editor does while
    /// the user types, then ends. It writes a new file and renames it over
    /// the copy, or, `inPlace`, writes the copy itself.
    struct LateEditor {
        explicit LateEditor(const std::string& text, bool inPlace = false)
            : program("zqy-late-editor", true,
                      "n=0; until [ -e \"$dir/save\" ] || [ $n -ge 1500 ]; do sleep 0.02; n=$((n+1)); done\n" +
                          (inPlace ? "printf '%s' '" + text + "' > \"$1\"\n"
                                   : "printf '%s' '" + text + "' > \"$1.new\" && mv \"$1.new\" \"$1\"\n"))
        {
        }
        /// Waits until the editor has started on its file.
        bool Started() const { return program.WaitForArguments(std::chrono::seconds(20)).has_value(); }
        void Save() const { std::ofstream(fs::path(program.Folder()) / "save"); }
        /// Waits until the editor has ended; true when it did.
        bool Ended() const
        {
            return WaitUntil([this] { return ::kill(program.ProcessId(), 0) != 0; });
        }
        void Kill() const { ::kill(program.ProcessId(), SIGKILL); }

        ZQFakeProgram program;
    };

    void UseEditor(const LateEditor&)
    {
        ZQOptions::Editor.Set("zqy-late-editor");
        ZQExtensionPrograms standardEditor;
        standardEditor.selectEditor = 0;
        m_services.records["txt"] = standardEditor;
        m_services.startPrograms = true;
    }

    /// E on `member` of `folder`, as the user presses it in the pane.
    static void EditWithProgram(ZQArchiveFiles& folder, const std::string& member)
    {
        PutCursorOn(folder, member);
        EXPECT_TRUE(folder.EditTargets());
    }

    /// Waits up to 20 s until `done` holds.
    static bool WaitUntil(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    /// Runs `life` as one life of another instance of the program, in a
    /// process of its own that ends when `life` returns (or dies in it);
    /// returns once that process is gone.
    static void InAnotherInstance(const std::function<void()>& life)
    {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            life();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
    }

    /// What the message of a start names and where the first change it
    /// kept is, read as `name`.
    std::string KeptAtStart(const std::vector<ZQLeftoverCopies::Kept>& kept, const std::string& name) const
    {
        if (kept.empty())
            return kNone;
        return Read(plat::ToHost(ZQPath::Join(kept.front().place, name)));
    }

    /// A case of an LZH written back: what it is, and how it is made as
    /// "real/case.lzh" (answering the name the folder is opened by).
    struct WrittenCase {
        const char* what;
        std::function<std::string()> setUp;
        bool written;
        const char* why;  // the reason the message gives when refused
    };

    /// "real/case.lzh" of note.txt and keep.txt, with `mode`; its program path.
    std::string MakeCase(mode_t mode)
    {
        MakeLzh("T:\\real\\case.lzh", {"note.txt", "keep.txt"});
        ::chmod(m_tmp.Host("real/case.lzh").c_str(), mode);
        return std::string("T:\\real\\case.lzh");
    }

    /// An edit of note.txt in the case's archive, left: the archive stays
    /// what it was (mode, owner, names, attributes) and takes the edit, or
    /// is refused and the edit kept and told.
    void EditCase(const WrittenCase& row)
    {
        SCOPED_TRACE(row.what);
        fs::remove_all(m_tmp.Host("real"));
        fs::remove_all(m_tmp.Host("left"));
        fs::create_directories(m_tmp.Host("real"));
        const std::string opened = row.setUp();
        const std::string real = m_tmp.Host("real/case.lzh");
        const struct stat before = Stat(real);
        const plat::DWORD attributes = plat::GetFileAttributes("T:\\real\\case.lzh");
        const std::size_t boxes = m_ui.Boxes().size();
        {
            const std::unique_ptr<ZQArchiveFiles> folder = Open(opened);
            Edit(*folder, "note.txt", "edited");
            EXPECT_TRUE(folder->Close());
        }
        const struct stat after = Stat(real);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_nlink, before.st_nlink);
        EXPECT_EQ(plat::GetFileAttributes("T:\\real\\case.lzh"), attributes);
        // Every name reads the same archive.
        for (const char* name : {"left/link.lzh", "real/case.lzh", "real/other.lzh"}) {
            if (!fs::exists(m_tmp.Host(name)))
                continue;
            SCOPED_TRACE(name);
            EXPECT_EQ(Text(m_tmp.Host(name), "note.txt"), row.written ? "edited" : "note");
            EXPECT_EQ(Text(m_tmp.Host(name), "keep.txt"), "keep");
        }
        if (fs::exists(m_tmp.Host("left/link.lzh"))) {
            EXPECT_TRUE(fs::is_symlink(m_tmp.Host("left/link.lzh")) &&
                        fs::read_symlink(m_tmp.Host("left/link.lzh")) == "../real/case.lzh");
        }
        // Nothing is left beside the archive or the link.
        EXPECT_EQ(Names(m_tmp.Host("real")).size(), fs::exists(m_tmp.Host("real/other.lzh")) ? 2u : 1u);
        if (row.written) {
            EXPECT_EQ(m_ui.Boxes().size(), boxes);
            return;
        }
        ASSERT_EQ(m_ui.Boxes().size(), boxes + 1);
        EXPECT_NE(LastBox().find(row.why), std::string::npos) << LastBox();
        EXPECT_EQ(Kept("note.txt"), "edited") << LastBox();
    }

    ZQPrivateHome m_home;
    ZQBuiltArchiverAccess m_archivers;
    std::string m_editor = ZQOptions::Editor.Get();
    ZQFileOperatorBodies* m_previousBodies = nullptr;
    ZQRecordingOperatorServices m_services;
};

TEST_F(ZQArchiveKeepsTest, AnEditOfAReadOnlyMemberGoesBackOrIsKept)
{
    // r.txt is read-only in the archive: LZH from a 0444 file, ZIP with 0444.
    WriteOld("src/r.txt", "read only");
    fs::permissions(m_tmp.Host("src/r.txt"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    MakeLzh("T:\\r.lzh", {"r.txt", "note.txt"});
    MakeZip(m_tmp.Host("r.zip"), {{"r.txt", "read only", AE_IFREG, {}, 1500000000, 0444}, {"note.txt", "note"}});
    struct Row {
        const char* archive;
        std::function<std::unique_ptr<ZQArchiveFiles>()> open;
        bool putBack;
    };
    const Row rows[] = {
        {"r.lzh", [] { return Open<ZQLZH_Files>("T:\\r.lzh"); }, true},
        {"r.zip", [] { return Open<ZQZIP_Files>("T:\\r.zip"); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.archive);
        const std::size_t boxes = m_ui.Boxes().size();
        {
            const std::unique_ptr<ZQArchiveFiles> folder = row.open();
            ASSERT_TRUE(folder->FindItem("r.txt")->HasAttribute(plat::FILE_ATTRIBUTE_READONLY));
            Edit(*folder, "r.txt", "edited");
            EXPECT_TRUE(folder->Close());
        }
        const std::string archive = m_tmp.Host(row.archive);
        if (row.putBack) {
            EXPECT_EQ(Text(archive, "r.txt"), "edited");
            EXPECT_EQ(m_ui.Boxes().size(), boxes);
            continue;
        }
        EXPECT_EQ(Text(archive, "r.txt"), "read only");
        ASSERT_EQ(m_ui.Boxes().size(), boxes + 1);
        EXPECT_EQ(m_ui.Boxes().back().caption, "書庫の更新");
        EXPECT_EQ(Kept("r.txt"), "edited") << LastBox();
    }
}

TEST_F(ZQArchiveKeepsTest, AnLzhWrittenStaysWhatItWasOrIsRefusedAndTheChangeKept)
{
    const WrittenCase rows[] = {
        {"through a link",
         [&] {
             MakeCase(0644);
             fs::create_directories(m_tmp.Host("left"));
             fs::create_symlink("../real/case.lzh", m_tmp.Host("left/link.lzh"));
             return std::string("T:\\left\\link.lzh");
         },
         true, ""},
        {"private to its owner, hidden", [&] {
             const std::string path = MakeCase(0600);
             EXPECT_TRUE(plat::SetFileAttributes(path, plat::FILE_ATTRIBUTE_HIDDEN));
             return path;
         },
         true, ""},
        {"read-only", [&] { return MakeCase(0444); }, false, "読み取り専用"},
        {"with a second name", [&] {
             const std::string path = MakeCase(0644);
             fs::create_hard_link(m_tmp.Host("real/case.lzh"), m_tmp.Host("real/other.lzh"));
             return path;
         },
         false, "ハードリンク"},
    };
    for (const WrittenCase& row : rows)
        EditCase(row);
}

TEST_F(ZQArchiveKeepsTest, AnArchiveOpenedThroughALinkAndByItsOwnPathTakesBothChanges)
{
    // One pane in left/link.lzh, the other in the file it leads to, each
    // editing a member: the one left last finds the archive its own.
    fs::create_directories(m_tmp.Host("real"));
    fs::create_directories(m_tmp.Host("left"));
    MakeLzh("T:\\real\\case.lzh", {"note.txt", "keep.txt"});
    fs::create_symlink("../real/case.lzh", m_tmp.Host("left/link.lzh"));
    ZQFolderFactory& factory = *ZQFolderFactory::GetInstance();
    const std::size_t boxes = m_ui.Boxes().size();
    {
        std::unique_ptr<ZQFileOperator> linked = factory.CreateFolder("T:\\left\\link.lzh");
        ASSERT_TRUE(linked->Reread());
        Edit(dynamic_cast<ZQArchiveFiles&>(*linked), "note.txt", "edited note");
        {
            std::unique_ptr<ZQFileOperator> real = factory.CreateFolder("T:\\real\\case.lzh");
            ASSERT_TRUE(real->Reread());
            Edit(dynamic_cast<ZQArchiveFiles&>(*real), "keep.txt", "edited keep");
            real->Close();
        }
        linked->Close();
    }
    factory.PurgeArchiveFolders();
    EXPECT_EQ(Text(m_tmp.Host("real/case.lzh"), "note.txt"), "edited note");
    EXPECT_EQ(Text(m_tmp.Host("real/case.lzh"), "keep.txt"), "edited keep");
    EXPECT_TRUE(fs::is_symlink(m_tmp.Host("left/link.lzh")));
    EXPECT_EQ(m_ui.Boxes().size(), boxes) << LastBox();
}

TEST_F(ZQArchiveKeepsTest, AChangeFollowsOnlyARenameThisProgramMadeAndNeverMakesAnArchiveAnew)
{
    // case.lzh (in "box") with note.txt edited; meanwhile the archive is
    // renamed, moved, deleted or replaced.
    struct Row {
        const char* what;
        std::function<void()> meanwhile;
        const char* writtenTo;  // where the edit goes; "" when it is kept instead
    };
    const Row rows[] = {
        {"renamed by another folder object",
         [] { ASSERT_TRUE(RenameViaTempName("T:\\box\\case.lzh", "T:\\box\\renamed.lzh")); }, "box/renamed.lzh"},
        {"its folder renamed by another folder object", [] { ASSERT_TRUE(RenameViaTempName("T:\\box", "T:\\box2")); },
         "box2/case.lzh"},
        {"deleted by another folder object", [] { ASSERT_TRUE(plat::DeleteFile("T:\\box\\case.lzh")); }, ""},
        {"moved away by another program",
         [this] {
             fs::create_directories(m_tmp.Host("elsewhere"));
             fs::rename(m_tmp.Host("box/case.lzh"), m_tmp.Host("elsewhere/case.lzh"));
         },
         ""},
        {"renamed by another program",
         [this] { fs::rename(m_tmp.Host("box/case.lzh"), m_tmp.Host("box/renamed.lzh")); }, ""},
        {"replaced as an archiver replaces it",
         [this] {
             // The old archive becomes the backup; the new one holds the
             // old members as they were and one more.
             fs::rename(m_tmp.Host("box/case.lzh"), m_tmp.Host("box/case.bak"));
             WriteOld("src/other.txt", "other");
             MakeLzh("T:\\box\\case.lzh", {"note.txt", "keep.txt", "other.txt"});
         },
         ""},
        {"gone for a moment when left", [this] { fs::rename(m_tmp.Host("box/case.lzh"), m_tmp.Host("box/.case")); },
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (const char* folder : {"box", "box2", "elsewhere"})
            fs::remove_all(m_tmp.Host(folder));
        fs::create_directories(m_tmp.Host("box"));
        MakeLzh("T:\\box\\case.lzh", {"note.txt", "keep.txt"});
        NameList before;
        const std::size_t boxes = m_ui.Boxes().size();
        {
            const std::unique_ptr<ZQArchiveFiles> live = Open("T:\\box\\case.lzh");
            Edit(*live, "note.txt", "edited");
            row.meanwhile();
            for (const char* folder : {"box", "box2", "elsewhere"}) {
                if (fs::exists(m_tmp.Host(folder)))
                    before.push_back(std::string(folder) + ": " + ::testing::PrintToString(Names(m_tmp.Host(folder))));
            }
            EXPECT_TRUE(live->Close());
        }
        if (fs::exists(m_tmp.Host("box/.case")))
            fs::rename(m_tmp.Host("box/.case"), m_tmp.Host("box/case.lzh"));
        // No archive was made, and none other written.
        NameList now;
        for (const char* folder : {"box", "box2", "elsewhere"}) {
            if (fs::exists(m_tmp.Host(folder)))
                now.push_back(std::string(folder) + ": " + ::testing::PrintToString(Names(m_tmp.Host(folder))));
        }
        if (std::string(row.what) != "gone for a moment when left") {
            EXPECT_EQ(now, before);
        }
        for (const char* archive : {"box/case.lzh", "box/renamed.lzh", "box/case.bak", "box2/case.lzh",
                                    "elsewhere/case.lzh"}) {
            if (!fs::exists(m_tmp.Host(archive)))
                continue;
            SCOPED_TRACE(archive);
            EXPECT_EQ(Text(m_tmp.Host(archive), "note.txt"), archive == std::string(row.writtenTo) ? "edited" : "note");
            EXPECT_EQ(Text(m_tmp.Host(archive), "keep.txt"), "keep");
        }
        if (*row.writtenTo != '\0') {
            EXPECT_EQ(m_ui.Boxes().size(), boxes);
            continue;
        }
        EXPECT_EQ(m_ui.Boxes().size(), boxes + 1);
        if (m_ui.Boxes().size() == boxes)
            continue;
        EXPECT_EQ(m_ui.Boxes().back().caption, "書庫の更新");
        EXPECT_EQ(Kept("note.txt"), "edited") << LastBox();
    }
}

TEST_F(ZQArchiveKeepsTest, AChangeInsideAnInnerArchiveFollowsItsRenameInTheOuterOneOrIsKept)
{
    // outer.lzh holds sub/inner2.lzh (a.txt, b.txt); a.txt is edited in
    // one pane while another folder object of outer.lzh renames or deletes
    // the inner archive, or the outer archive is replaced on disk.
    WriteOld("in/a.txt", "a");
    WriteOld("in/b.txt", "b");
    m_tmp.Add("outer/sub/");
    MakeLzh("T:\\outer\\sub\\inner2.lzh", {"a.txt", "b.txt"}, "T:\\in");
    fs::last_write_time(m_tmp.Host("outer/sub/inner2.lzh"), fs::file_time_type::clock::now() - std::chrono::hours(1));
    MakeLzh("T:\\outer.lzh", {"sub\\inner2.lzh"}, "T:\\outer");
    fs::copy_file(m_tmp.Host("outer.lzh"), m_tmp.Host("outer.orig"));
    ZQFolderFactory& factory = *ZQFolderFactory::GetInstance();
    struct Row {
        const char* what;
        std::function<void(ZQArchiveFiles& other)> meanwhile;
        const char* writtenTo;  // the inner archive's name in outer.lzh afterwards, "" when kept
    };
    const auto command = [this](ZQArchiveFiles& other, const std::string& member,
                                const std::function<int(ZQFileOperator&)>& run) {
        PutCursorOn(other, member);
        const std::unique_ptr<ZQFileOperator> snapshot = other.SnapshotTargets();
        ZQFakeCommandSlot slot;
        snapshot->SetCommandThread(nullptr, &slot);
        EXPECT_EQ(run(*snapshot), ZQFileOperator::kDone) << slot.report.GetText();
    };
    const Row rows[] = {
        {"the inner archive renamed",
         [&](ZQArchiveFiles& other) {
             m_questions.QueueName(ZQScriptedNameClash::Typed("sub\\renamed.lzh"));
             command(other, "sub\\inner2.lzh", [](ZQFileOperator& c) { return c.RenameTargets(); });
         },
         "sub/renamed.lzh"},
        {"its folder renamed",
         [&](ZQArchiveFiles& other) {
             m_questions.QueueName(ZQScriptedNameClash::Typed("z"));
             command(other, "sub", [](ZQFileOperator& c) { return c.RenameTargets(); });
         },
         "z/inner2.lzh"},
        {"the inner archive deleted",
         [&](ZQArchiveFiles& other) {
             m_ui.QueueAnswer(IDYES);
             command(other, "sub\\inner2.lzh", [](ZQFileOperator& c) { return c.DeleteTargets(); });
         },
         ""},
        {"the outer archive replaced on disk",
         [this](ZQArchiveFiles&) {
             fs::rename(m_tmp.Host("outer.lzh"), m_tmp.Host("outer.bak"));
             fs::copy_file(m_tmp.Host("outer.bak"), m_tmp.Host("outer.lzh"));
         },
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove(m_tmp.Host("outer.bak"));
        fs::copy_file(m_tmp.Host("outer.orig"), m_tmp.Host("outer.lzh"), fs::copy_options::overwrite_existing);
        const std::size_t boxes = m_ui.Boxes().size();
        {
            std::unique_ptr<ZQFileOperator> inner = factory.CreateFolder("T:\\outer.lzh\\sub\\inner2.lzh");
            auto* folder = dynamic_cast<ZQArchiveFiles*>(inner.get());
            ASSERT_NE(folder, nullptr);
            ASSERT_TRUE(folder->Reread());
            Edit(*folder, "a.txt", "edited");
            {
                std::unique_ptr<ZQFileOperator> other = factory.CreateFolder("T:\\outer.lzh");
                ASSERT_TRUE(other->Reread());
                row.meanwhile(dynamic_cast<ZQArchiveFiles&>(*other));
                other->Close();
            }
            EXPECT_TRUE(folder->Close());
        }
        factory.PurgeArchiveFolders();
        const auto innerText = [this](const std::string& outer, const std::string& name, const std::string& member) {
            const std::string inner = Text(m_tmp.Host(outer), name);
            if (inner == kNone)
                return std::string(kNone);
            std::ofstream(m_tmp.Host("inner.lzh"), std::ios::binary | std::ios::trunc) << inner;
            return Text(m_tmp.Host("inner.lzh"), member);
        };
        if (*row.writtenTo != '\0') {
            EXPECT_EQ(innerText("outer.lzh", row.writtenTo, "a.txt"), "edited");
            EXPECT_EQ(innerText("outer.lzh", row.writtenTo, "b.txt"), "b");
            EXPECT_EQ(Text(m_tmp.Host("outer.lzh"), "sub/inner2.lzh"), kNone);
            EXPECT_EQ(m_ui.Boxes().size(), boxes);
            continue;
        }
        // What was in the outer archive after the other object's command stays so.
        const bool deleted = std::string(row.what) == "the inner archive deleted";
        EXPECT_EQ(innerText("outer.lzh", "sub/inner2.lzh", "a.txt"), deleted ? kNone : "a");
        EXPECT_EQ(m_ui.Boxes().size(), boxes + 1 + (deleted ? 1 : 0));
        // The archive is named as the user opened it, never by its copy.
        EXPECT_EQ(LastBox().substr(0, LastBox().find('\n')),
                  std::string("書庫 ") + (deleted ? "T:\\outer.lzh\\sub\\inner2.lzh" : "T:\\outer.lzh") +
                      " に変更を書き戻せませんでした。");
        const std::string kept = KeptFolder(LastBox());
        const std::string keptInner = fs::exists(plat::ToHost(ZQPath::Join(kept, "a.txt")))
                                          ? Read(plat::ToHost(ZQPath::Join(kept, "a.txt")))
                                          : Text(plat::ToHost(ZQPath::Join(kept, "sub\\inner2.lzh")), "a.txt");
        EXPECT_EQ(keptInner, "edited") << LastBox();
    }
}

TEST_F(ZQArchiveKeepsTest, TwoMembersOfOneNameAreNeverTakenForEachOther)
{
    // dup.txt twice ("first", then "second") beside keep.txt: an LZH made by
    // joining two archives, and a ZIP.
    std::ofstream(m_tmp.Host("dup.lzh"), std::ios::binary)
        << zqarctest::HandMade({{zqarctest::Stored("dup.txt"), "first"},
                                {zqarctest::Stored("keep.txt"), "keep"},
                                {zqarctest::Stored("dup.txt"), "second"}});
    MakeZip(m_tmp.Host("dup.zip"), {{"dup.txt", "first"}, {"keep.txt", "keep"}, {"dup.txt", "second"}});
    for (const char* archive : {"T:\\dup.lzh", "T:\\dup.zip"}) {
        const bool lzh = std::string(archive).ends_with(".lzh");
        for (const int nth : {0, 1}) {
            SCOPED_TRACE(std::string(archive) + (nth == 0 ? ", the first" : ", the second"));
            const std::unique_ptr<ZQArchiveFiles> folder =
                lzh ? Open<ZQLZH_Files>(archive) : Open<ZQZIP_Files>(archive);
            // Viewing or editing either says so and opens nothing.
            for (const bool edit : {false, true}) {
                const std::size_t launches = m_services.calls.size();
                const std::size_t boxes = m_ui.Boxes().size();
                PutCursorOn(*folder, "dup.txt", nth);
                EXPECT_FALSE(edit ? folder->EditTargets() : folder->ViewTargets());
                EXPECT_EQ(m_services.calls.size(), launches);
                EXPECT_EQ(m_ui.Boxes().size(), boxes + 1);
                EXPECT_NE(LastBox().find("dup.txt"), std::string::npos) << LastBox();
                EXPECT_NE(LastBox().find("2 個"), std::string::npos) << LastBox();
            }
            EXPECT_TRUE(folder->Close());
        }
    }

    // Copied out, an LZH gives each member, the second asked about as the
    // first's name is taken then; a ZIP can take out neither and says so.
    for (const char* archive : {"T:\\dup.lzh", "T:\\dup.zip"}) {
        SCOPED_TRACE(archive);
        const bool lzh = std::string(archive).ends_with(".lzh");
        fs::remove_all(m_tmp.Host("dst"));
        fs::create_directories(m_tmp.Host("dst"));
        const std::unique_ptr<ZQArchiveFiles> folder = lzh ? Open<ZQLZH_Files>(archive) : Open<ZQZIP_Files>(archive);
        folder->MarkAll(true);
        if (lzh)
            m_questions.QueueFile(ZQScriptedNameClash::Choice(2, 1));
        ZQNTFS_Files destination;
        destination.SetRealPath("T:\\dst");
        EXPECT_EQ(SnapshotOf(*folder).CopyTargets(destination), lzh ? ZQFileOperator::kDone : ZQFileOperator::kFailed)
            << Report();
        EXPECT_EQ(Read(m_tmp.Host("dst/keep.txt")), "keep");
        EXPECT_EQ(Read(m_tmp.Host("dst/dup.txt")), lzh ? "first" : "");
        EXPECT_EQ(Read(m_tmp.Host("dst/dup(2).txt")), lzh ? "second" : "");
        if (!lzh) {
            EXPECT_NE(Report().find("dup.txt ... 書庫に同じ名前のファイルが 2 個"), std::string::npos) << Report();
        }
        folder->Close();
    }

    // A copy edited while the name was held once is kept, not put back,
    // once the archive holds it twice; written over in place by one that
    // does, the archive is another one, and the message says so.
    std::ofstream(m_tmp.Host("one.lzh"), std::ios::binary)
        << zqarctest::HandMade({{zqarctest::Stored("dup.txt"), "first"}, {zqarctest::Stored("keep.txt"), "keep"}});
    {
        const std::unique_ptr<ZQArchiveFiles> folder = Open("T:\\one.lzh");
        Edit(*folder, "dup.txt", "edited");
        fs::copy_file(m_tmp.Host("dup.lzh"), m_tmp.Host("one.lzh"), fs::copy_options::overwrite_existing);
        EXPECT_TRUE(folder->Close());
    }
    EXPECT_EQ(ReadTestArchive(m_tmp.Host("one.lzh")), ReadTestArchive(m_tmp.Host("dup.lzh")));
    EXPECT_NE(LastBox().find("置き換えられた"), std::string::npos) << LastBox();
    EXPECT_EQ(Kept("dup.txt"), "edited") << LastBox();

    // A file copied onto the name changes nothing and says so.
    m_tmp.Add("in/dup.txt", "from disk");
    {
        const std::unique_ptr<ZQArchiveFiles> folder = Open("T:\\dup.lzh");
        m_questions.QueueFile(ZQScriptedNameClash::Choice(1));
        EXPECT_EQ(CopyIn(*folder, {"dup.txt"}), ZQFileOperator::kFailed);
        EXPECT_NE(Report().find("同じ名前"), std::string::npos) << Report();
        folder->Close();
    }
    const std::vector<ZQTestMember> members = ReadTestArchive(m_tmp.Host("dup.lzh"));
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].contents, "first");
    EXPECT_EQ(members[2].contents, "second");

    // Renaming either says so and changes nothing.
    {
        const std::unique_ptr<ZQArchiveFiles> folder = Open("T:\\dup.lzh");
        PutCursorOn(*folder, "dup.txt", 1);
        m_questions.QueueName(ZQScriptedNameClash::Typed("renamed.txt"));
        EXPECT_EQ(SnapshotOf(*folder).RenameTargets(), ZQFileOperator::kFailed);
        EXPECT_NE(Report().find("dup.txt ... 書庫に同じ名前のファイルが 2 個"), std::string::npos) << Report();
        folder->Close();
    }
    EXPECT_EQ(ReadTestArchive(m_tmp.Host("dup.lzh")), members);

    // Deleting the name takes every member of it, the report saying so.
    {
        const std::unique_ptr<ZQArchiveFiles> folder = Open("T:\\dup.lzh");
        PutCursorOn(*folder, "dup.txt");
        m_ui.QueueAnswer(IDYES);
        EXPECT_EQ(SnapshotOf(*folder).DeleteTargets(), ZQFileOperator::kDone) << Report();
        EXPECT_NE(Report().find("dup.txt ... 書庫に同じ名前のファイルが 2 個あり"), std::string::npos) << Report();
        folder->Close();
    }
    EXPECT_EQ(Text(m_tmp.Host("dup.lzh"), "dup.txt"), kNone);
    EXPECT_EQ(Text(m_tmp.Host("dup.lzh"), "keep.txt"), "keep");
}

TEST_F(ZQArchiveKeepsTest, CopyingOutTakesTheUsersChangesAndCopyingInIsAskedAgainstThem)
{
    MakeLzh("T:\\c.lzh", {"note.txt", "keep.txt"});
    MakeZip(m_tmp.Host("c.zip"), {{"note.txt", "note"}, {"keep.txt", "keep"}});
    for (const char* archive : {"T:\\c.lzh", "T:\\c.zip"}) {
        SCOPED_TRACE(archive);
        fs::remove_all(m_tmp.Host("dst"));
        fs::create_directories(m_tmp.Host("dst"));
        const bool lzh = std::string(archive).ends_with(".lzh");
        const std::unique_ptr<ZQArchiveFiles> live = lzh ? Open<ZQLZH_Files>(archive) : Open<ZQZIP_Files>(archive);
        Edit(*live, "keep.txt", "keep / edited");
        live->MarkAll(true);
        ZQNTFS_Files destination;
        destination.SetRealPath("T:\\dst");
        EXPECT_EQ(SnapshotOf(*live).CopyTargets(destination), ZQFileOperator::kDone) << Report();
        EXPECT_EQ(Read(m_tmp.Host("dst/keep.txt")), "keep / edited");
        EXPECT_EQ(Read(m_tmp.Host("dst/note.txt")), "note");
        live->Close();
    }

    // A file older than the edit but newer than the member was, copied onto
    // it with "newer only": the member as the user left it is newer.
    fs::remove(m_tmp.Host("c.lzh"));
    MakeLzh("T:\\c.lzh", {"note.txt", "keep.txt"});
    m_tmp.Add("in/keep.txt", "from disk");
    fs::last_write_time(m_tmp.Host("in/keep.txt"), fs::file_time_type::clock::now() - std::chrono::minutes(10));
    const std::size_t boxes = m_ui.Boxes().size();
    {
        const std::unique_ptr<ZQArchiveFiles> live = Open("T:\\c.lzh");
        Edit(*live, "keep.txt", "edited again");
        m_questions.QueueFile(ZQScriptedNameClash::Choice(0));
        CopyIn(*live, {"keep.txt"});
        live->Close();
    }
    EXPECT_EQ(Text(m_tmp.Host("c.lzh"), "keep.txt"), "edited again");
    EXPECT_EQ(m_ui.Boxes().size(), boxes) << LastBox();
}

TEST_F(ZQArchiveKeepsTest, ACopyOutOfAnLzhNeverWritesThroughALinkedFolderAtTheDestination)
{
    // "dst/d" is a link to a folder elsewhere: d\e.txt, edited or not, is
    // never written through it, and the command says so and fails.
    MakeLzh("T:\\c.lzh", {"note.txt", "d\\e.txt"});
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "edited" : "as in the archive");
        fs::remove_all(m_tmp.Host("dst"));
        fs::remove_all(m_tmp.Host("elsewhere"));
        fs::create_directories(m_tmp.Host("dst"));
        fs::create_directories(m_tmp.Host("elsewhere"));
        fs::create_directory_symlink("../elsewhere", m_tmp.Host("dst/d"));
        const std::unique_ptr<ZQArchiveFiles> live = Open("T:\\c.lzh");
        if (edited)
            Edit(*live, "d\\e.txt", "edited");
        live->MarkAll(true);
        ZQNTFS_Files destination;
        destination.SetRealPath("T:\\dst");
        EXPECT_EQ(SnapshotOf(*live).CopyTargets(destination), ZQFileOperator::kFailed) << Report();
        EXPECT_TRUE(fs::is_empty(m_tmp.Host("elsewhere")));
        EXPECT_TRUE(fs::is_symlink(m_tmp.Host("dst/d")));
        EXPECT_EQ(Read(m_tmp.Host("dst/note.txt")), "note");
        const std::string report = Report();
        EXPECT_TRUE(report.find("d/e.txt ... ") != std::string::npos || report.find("d\\e.txt ... ") != std::string::npos)
            << report;
        live->Close();
    }
}

TEST_F(ZQArchiveKeepsTest, WhatCameOutOfAZipOrTarIsCopiedAndWhatDidNotIsNamed)
{
    // A file "a" and a folder "a" holding b.txt cannot both come out: the
    // one stored first does, and the other is named.
    struct Row {
        const char* order;
        std::vector<zqarctest::TestEntry> entries;
        const char* named;  // what did not come out
    };
    const Row rows[] = {
        {"file first", {{"a", "file a"}, {"a/b.txt", "b"}, {"good.txt", "good"}, {"d/e.txt", "e"}}, "b.txt"},
        {"folder first", {{"a/b.txt", "b"}, {"a", "file a"}, {"good.txt", "good"}, {"d/e.txt", "e"}}, "a ... "},
    };
    for (const Row& row : rows) {
        MakeZip(m_tmp.Host("m.zip"), row.entries);
        MakeZip(m_tmp.Host("m.tar"), row.entries, "paxr");
        for (const char* archive : {"T:\\m.zip", "T:\\m.tar"}) {
            SCOPED_TRACE(std::string(archive) + ", " + row.order);
            fs::remove_all(m_tmp.Host("dst"));
            fs::create_directories(m_tmp.Host("dst"));
            const bool zip = std::string(archive).ends_with(".zip");
            const std::unique_ptr<ZQArchiveFiles> live = zip ? Open<ZQZIP_Files>(archive) : Open<ZQTarFiles>(archive);
            live->MarkAll(true);
            ZQNTFS_Files destination;
            destination.SetRealPath("T:\\dst");
            EXPECT_EQ(SnapshotOf(*live).CopyTargets(destination), ZQFileOperator::kFailed) << Report();
            EXPECT_EQ(Read(m_tmp.Host("dst/good.txt")), "good") << Report();
            EXPECT_EQ(Read(m_tmp.Host("dst/d/e.txt")), "e");
            EXPECT_TRUE(fs::is_regular_file(m_tmp.Host("dst/a")) || fs::is_directory(m_tmp.Host("dst/a")));
            EXPECT_NE(Report().find(row.named), std::string::npos) << Report();
            // Nothing is asked: what came out is copied once.
            EXPECT_TRUE(m_ui.Boxes().empty()) << LastBox();
            live->Close();
        }
    }
}

TEST_F(ZQArchiveKeepsTest, AFullDocumentsFolderLeavesNoEmptyFolderAndEmptyFolderMembersAreListed)
{
    MakeZip(m_tmp.Host("e.zip"), {{"empty", {}, AE_IFDIR, {}, 1500000000, 0755}, {"note.txt", "note"}});
    std::string extraction;
    {
        const std::unique_ptr<ZQArchiveFiles> folder = Open<ZQZIP_Files>("T:\\e.zip");
        EXPECT_TRUE(folder->FindItem("empty") != nullptr && folder->FindItem("empty")->IsDirectory());
        Edit(*folder, "note.txt", "edited");
        extraction = folder->GetRealPath();
        plat::InjectFault("CopyFile", plat::ERROR_DISK_FULL, "書庫に戻せなかった変更");
        EXPECT_TRUE(folder->Close());
        plat::ClearFaults();
    }
    EXPECT_EQ(KeptFolder(LastBox()), extraction) << LastBox();
    EXPECT_EQ(Read(plat::ToHost(ZQPath::Join(extraction, "note.txt"))), "edited");
    const fs::path keeping = fs::path(m_home.Home()) / "Documents" / "書庫に戻せなかった変更";
    EXPECT_TRUE(!fs::exists(keeping) || fs::is_empty(keeping));
    fs::remove_all(plat::ToHost(extraction));

    // An empty folder moved into an LZH is listed, and can be deleted.
    m_tmp.Add("in/hollow/");
    MakeLzh("T:\\h.lzh", {"note.txt"});
    {
        const std::unique_ptr<ZQArchiveFiles> live = Open("T:\\h.lzh");
        EXPECT_EQ(CopyIn(*live, {"hollow"}), ZQFileOperator::kDone) << Report();
        live->Close();
    }
    {
        const std::unique_ptr<ZQArchiveFiles> live = Open("T:\\h.lzh");
        ASSERT_NE(live->FindItem("hollow"), nullptr);
        PutCursorOn(*live, "hollow");
        m_ui.QueueAnswer(IDYES);
        EXPECT_EQ(SnapshotOf(*live).DeleteTargets(), ZQFileOperator::kDone) << Report();
        live->Close();
    }
    for (const ZQTestMember& member : ReadTestArchive(m_tmp.Host("h.lzh")))
        EXPECT_EQ(member.name.find("hollow"), std::string::npos) << member.name;
}

}  // namespace

namespace {

TEST_F(ZQArchiveKeepsTest, AnEditSavedAfterTheArchiveWasLeftGoesBackOrIsKeptAndNoneIsLostWhenTheEditorIsKilled)
{
    MakeLzh("T:\\e.lzh", {"note.txt", "keep.txt"});
    MakeLzh("T:\\k.lzh", {"note.txt", "keep.txt"});
    MakeLzh("T:\\p.lzh", {"note.txt", "keep.txt"});
    MakeZip(m_tmp.Host("e.zip"), {{"note.txt", "note"}, {"keep.txt", "keep"}});
    struct Row {
        const char* archive;
        bool lzh;
        bool killed;   // the editor is killed instead of saving
        bool inPlace;  // the editor writes the copy itself
    };
    const Row rows[] = {{"e.lzh", true, false, false},
                        {"p.lzh", true, false, true},
                        {"e.zip", false, false, false},
                        {"k.lzh", true, true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.archive) + (row.killed ? ", the editor killed" : "") +
                     (row.inPlace ? ", saved in place" : ""));
        const LateEditor editor("edited late", row.inPlace);
        UseEditor(editor);
        const std::size_t boxes = m_ui.Boxes().size();
        const std::string path = std::string("T:\\") + row.archive;
        std::string extraction;
        {
            const std::unique_ptr<ZQArchiveFiles> live = row.lzh ? Open<ZQLZH_Files>(path) : Open<ZQZIP_Files>(path);
            EditWithProgram(*live, "note.txt");
            ASSERT_TRUE(editor.Started());
            extraction = plat::ToHost(live->GetRealPath());
            // Leaving the archive at once, as BackSpace does.
            EXPECT_TRUE(live->Close());
        }
        // The copy stays for the editor.
        EXPECT_EQ(Read(extraction + "/note.txt"), "note");
        if (row.killed)
            editor.Kill();
        else
            editor.Save();
        ASSERT_TRUE(editor.Ended());
        // Once the editor has ended its change goes back, or is kept and
        // told, and the copies go.
        ASSERT_TRUE(WaitUntil([&] { return !fs::exists(extraction); }));
        const std::string archive = m_tmp.Host(row.archive);
        if (row.killed || row.lzh) {
            EXPECT_EQ(Text(archive, "note.txt"), row.killed ? "note" : "edited late");
            EXPECT_EQ(m_ui.Boxes().size(), boxes) << LastBox();
            continue;
        }
        EXPECT_EQ(Text(archive, "note.txt"), "note");
        ASSERT_EQ(m_ui.Boxes().size(), boxes + 1);
        EXPECT_EQ(Kept("note.txt"), "edited late") << LastBox();
    }
}

TEST_F(ZQArchiveKeepsTest, AnEditSavedAfterTheProgramEndedIsKeptByTheNextStartOnceTheEditorHasEnded)
{
    MakeLzh("T:\\q.lzh", {"note.txt", "keep.txt"});
    const LateEditor editor("edited after quitting");
    UseEditor(editor);
    // The instance in which E was pressed quits (Ctrl+Q) while the editor
    // still runs.
    InAnotherInstance([&] {
        {
            const std::unique_ptr<ZQArchiveFiles> live = Open("T:\\q.lzh");
            EditWithProgram(*live, "note.txt");
            editor.Started();
            live->Close();
        }
        ZQCopyUsers::Finish();
    });
    // A start while the editor runs leaves its copy to it, and says nothing yet.
    const std::size_t boxes = m_ui.Boxes().size();
    EXPECT_TRUE(ZQLeftoverCopies::LookAtAll().empty());
    editor.Save();
    ASSERT_TRUE(editor.Ended());
    ASSERT_TRUE(WaitUntil([&] { return m_ui.Boxes().size() > boxes; }));
    EXPECT_NE(LastBox().find("T:\\q.lzh"), std::string::npos) << LastBox();
    EXPECT_NE(LastBox().find("note.txt"), std::string::npos) << LastBox();
    EXPECT_EQ(Kept("note.txt"), "edited after quitting") << LastBox();
    EXPECT_EQ(Text(m_tmp.Host("q.lzh"), "note.txt"), "note");
    // Nothing is left for a further start.
    EXPECT_TRUE(ZQLeftoverCopies::LookAtAll().empty());
    for (const std::string& name : Names(plat::ToHost(plat::GetTempPath())))
        EXPECT_FALSE(name.starts_with("ZQT")) << name;
}

TEST_F(ZQArchiveKeepsTest, AStartAfterAnInstanceWasKilledKeepsItsPendingEditAndRemovesItsHalfWrittenArchive)
{
    // An edit pending when the instance is killed, and one being written
    // back into a large archive when it is killed.
    std::string large(4 << 20, '\0');
    std::mt19937 random(7);
    for (char& byte : large)
        byte = static_cast<char>(random());
    struct Row {
        const char* archive;
        bool whileWriting;
    };
    for (const Row& row : {Row{"k.lzh", false}, Row{"w.lzh", true}}) {
        SCOPED_TRACE(row.archive);
        const std::string path = std::string("T:\\") + row.archive;
        MakeLzh(path, {"note.txt", "keep.txt"});
        const std::string archive = m_tmp.Host(row.archive);
        const std::string before = Read(archive);
        const std::string edit = row.whileWriting ? large : std::string("edited");
        InAnotherInstance([&] {
            const std::unique_ptr<ZQArchiveFiles> live = Open(path);
            Edit(*live, "note.txt", edit);
            if (!row.whileWriting)
                ::raise(SIGKILL);
            // Killed once the new archive is being written beside the old one.
            std::thread([&] {
                const std::string start = "." + std::string(row.archive) + ".zqy-";
                while (true) {
                    for (const std::string& name : Names(m_tmp.Root())) {
                        if (name.starts_with(start))
                            ::raise(SIGKILL);
                    }
                }
            }).detach();
            live->Close();
        });
        const auto halfWritten = [&] {
            int found = 0;
            for (const std::string& name : Names(m_tmp.Root()))
                found += name.starts_with("." + std::string(row.archive) + ".zqy-") ? 1 : 0;
            return found;
        };
        EXPECT_EQ(halfWritten(), row.whileWriting ? 1 : 0);
        EXPECT_EQ(Read(archive), before);

        const std::vector<ZQLeftoverCopies::Kept> kept = ZQLeftoverCopies::LookAtAll();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept.front().archive, path);
        EXPECT_EQ(kept.front().names, NameList{"note.txt"});
        EXPECT_TRUE(KeptAtStart(kept, "note.txt") == edit);
        const std::string message = ZQLeftoverCopies::Message(kept);
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_NE(message.find(kept.front().place), std::string::npos) << message;
        EXPECT_EQ(halfWritten(), 0);
        EXPECT_EQ(Read(archive), before);
        // The extraction folder went with its record.
        for (const std::string& name : Names(plat::ToHost(plat::GetTempPath())))
            EXPECT_FALSE(name.starts_with("ZQT")) << name;
    }
}

TEST_F(ZQArchiveKeepsTest, AnArchiveWrittenOverInPlaceWithAMemberOfTheSameSizeAndDateTakesNoEdit)
{
    // other.lzh holds members of the same names, sizes and dates as c.lzh's,
    // one of other text: cp -p writes it over c.lzh, which stays the same
    // file, of the same length and with its old modification time.
    WriteOld("other/note.txt", "NOTE");
    m_tmp.Add("other/keep.txt", "keep");
    for (const char* name : {"note.txt", "keep.txt"})
        fs::last_write_time(m_tmp.Host(std::string("other/") + name),
                            fs::last_write_time(m_tmp.Host(std::string("src/") + name)));
    MakeLzh("T:\\c.lzh", {"note.txt", "keep.txt"});
    MakeLzh("T:\\other.lzh", {"note.txt", "keep.txt"}, "T:\\other");
    const std::size_t boxes = m_ui.Boxes().size();
    {
        const std::unique_ptr<ZQArchiveFiles> live = Open("T:\\c.lzh");
        Edit(*live, "note.txt", "edited");
        const struct stat before = Stat(m_tmp.Host("c.lzh"));
        std::ofstream(m_tmp.Host("c.lzh"), std::ios::binary | std::ios::trunc) << Read(m_tmp.Host("other.lzh"));
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, m_tmp.Host("c.lzh").c_str(), times, 0), 0);
        const struct stat after = Stat(m_tmp.Host("c.lzh"));
        ASSERT_EQ(after.st_ino, before.st_ino);
        ASSERT_EQ(after.st_size, before.st_size);
        ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        EXPECT_TRUE(live->Close());
    }
    EXPECT_EQ(Read(m_tmp.Host("c.lzh")), Read(m_tmp.Host("other.lzh")));
    ASSERT_EQ(m_ui.Boxes().size(), boxes + 1);
    EXPECT_EQ(m_ui.Boxes().back().caption, "書庫の更新");
    EXPECT_NE(LastBox().find("書庫ファイルが移動、削除または別のファイルに置き換えられた"), std::string::npos) << LastBox();
    EXPECT_EQ(Kept("note.txt"), "edited") << LastBox();
}

TEST_F(ZQArchiveKeepsTest, TwoChangesKeptInOneSecondGoToTwoFoldersNamedAfterTheArchive)
{
    MakeZip(m_tmp.Host("a.zip"), {{"note.txt", "note"}});
    // Kept one right after the other; tried again when a second ended between them.
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::vector<std::string> folders;
        for (const char* text : {"first", "second"}) {
            const std::unique_ptr<ZQArchiveFiles> folder = Open<ZQZIP_Files>("T:\\a.zip");
            Edit(*folder, "note.txt", text);
            EXPECT_TRUE(folder->Close());
            folders.push_back(KeptFolder(LastBox()));
        }
        const std::string first = ZQPath(folders[0]).GetFileName();
        if (!first.starts_with("a.zip ") || ZQPath(folders[1]).GetFileName().size() != first.size() + 3)
            continue;
        EXPECT_EQ(ZQPath(folders[1]).GetFileName(), first + "(2)");
        EXPECT_EQ(Read(plat::ToHost(ZQPath::Join(folders[0], "note.txt"))), "first");
        EXPECT_EQ(Read(plat::ToHost(ZQPath::Join(folders[1], "note.txt"))), "second");
        return;
    }
    ADD_FAILURE() << "no two changes were kept in one second: " << LastBox();
}

}  // namespace

namespace {

// Giving a file to another owner takes root.
class ZQArchiveKeepsRootTest : public ZQArchiveKeepsTest {};

TEST_F(ZQArchiveKeepsRootTest, AnLzhOfAnotherOwnerIsWrittenAndKeepsItsOwnerGroupAndMode)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root gives a file to another owner";
    EditCase({"of another owner and group, 0640", [&] {
                  const std::string path = MakeCase(0640);
                  EXPECT_EQ(::chown(m_tmp.Host("real/case.lzh").c_str(), 1234, 2345), 0);
                  return path;
              },
              true, ""});
}

}  // namespace

namespace {

class ZQArchiveKeepsMountTest : public ZQArchiveKeepsTest {};

TEST_F(ZQArchiveKeepsMountTest, AWriteBackThatFindsTheDiskFullSaysSoAndKeepsTheChange)
{
    // b.lzh on a volume of its own with little room left: the new archive
    // beside it cannot be written whole.
    m_tmp.Add("full/");
    const ZQScopedMount volume(ZQScopedMount::Kind::kTmpfs, m_tmp.Host("full"), "size=1m");
    if (!volume.Mounted())
        GTEST_SKIP() << volume.Error();
    std::mt19937 random(11);
    const auto noise = [&random](std::size_t size) {
        std::string bytes(size, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random());
        return bytes;
    };
    WriteOld("src/big.bin", noise(300 << 10));
    MakeLzh("T:\\full\\b.lzh", {"big.bin", "note.txt"});
    std::ofstream(m_tmp.Host("full/filler"), std::ios::binary) << noise(500 << 10);
    const std::string before = Read(m_tmp.Host("full/b.lzh"));
    const std::string edit = noise(200 << 10);
    const std::size_t boxes = m_ui.Boxes().size();
    {
        const std::unique_ptr<ZQArchiveFiles> folder = Open("T:\\full\\b.lzh");
        Edit(*folder, "note.txt", edit);
        EXPECT_TRUE(folder->Close());
    }
    EXPECT_TRUE(Read(m_tmp.Host("full/b.lzh")) == before);
    ASSERT_EQ(m_ui.Boxes().size(), boxes + 1);
    EXPECT_NE(LastBox().find(plat::FormatMessage(plat::ERROR_DISK_FULL)), std::string::npos) << LastBox();
    EXPECT_TRUE(Kept("note.txt") == edit) << LastBox();
    // Nothing half written is left beside the archive.
    EXPECT_EQ(Names(m_tmp.Host("full")), (NameList{"b.lzh", "filler"}));
}

}  // namespace
