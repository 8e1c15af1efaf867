// The commands inside an archive folder act on exactly the members the
// user chose: at the root, in a folder and two folders deep, by the cursor
// alone or by marks, in archives made by our LZH writer, libarchive (ZIP,
// TAR) and gcab (CAB), and in an LZH whose names differ only in case. Each
// command is judged by what reaches the disk: the destination folder, the
// extraction folder or the archive read back.

#include "filelist/ZQFileOperatorBodies.h"
#include "filelist/virtual/ZQCabFiles.h"
#include "filelist/virtual/ZQLZH_Files.h"
#include "filelist/virtual/ZQTarFiles.h"
#include "filelist/virtual/ZQZIP_Files.h"
#include "platform/LastError.h"
#include "platform/ProcessRun.h"
#include "tests/archivers/LibarchiveFixtures.h"
#include "tests/archivers/LzhHandMade.h"
#include "tests/archiverwrap/ZQBuiltArchiverAccess.h"
#include "tests/operations/ZQEngineFixture.h"
#include "tests/support/ZQTestArchives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sys/stat.h>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

// Member name (with '/') => contents.
const std::vector<std::pair<std::string, std::string>> kMembers = {
    {"top.txt", "top"}, {"a/d.txt", "dd"}, {"a/b/c.txt", "ccc"}, {"a/b/e.txt", "eeee"}};

// The archive kinds that tests loop over. Each is the extension of m.<kind> and the key by which
// MakeArchive picks a writer and OpenFolder picks a list class.
const char* const kKinds[] = {"lzh", "zip", "tar", "cab"};


// One way of choosing in the pane, and the members it should mean. Choose sets `cursor` first and
// then applies `marked`; the tests compare what reaches the disk with `chosen`.
struct Selection {
    // Label passed to SCOPED_TRACE.
    const char* what;
    std::string cursor;               // the cursor item when nothing is marked
    std::vector<std::string> marked;  // {"*"}: everything (Ctrl+A)
    Names chosen;                     // the members meant, with '/'
};

// Built once, on the first call, as a function-local static. The row marking a\\d.txt keeps the
// cursor on top.txt yet expects only a/d.txt, so marks must win over the cursor. The folder-entry
// row expects both members below a/b.
const std::vector<Selection>& Selections()
{
    static const std::vector<Selection> selections = {
        {"cursor at the root", "top.txt", {}, {"top.txt"}},
        {"cursor in a folder", "a\\d.txt", {}, {"a/d.txt"}},
        {"cursor two folders deep", "a\\b\\c.txt", {}, {"a/b/c.txt"}},
        {"one member marked in a folder", "top.txt", {"a\\d.txt"}, {"a/d.txt"}},
        {"members marked deep and at the root", "a\\d.txt", {"a\\b\\e.txt", "top.txt"}, {"a/b/e.txt", "top.txt"}},
        {"cursor on a folder entry", "a\\b", {}, {"a/b/c.txt", "a/b/e.txt"}},
        {"everything marked", "top.txt", {"*"}, {"top.txt", "a/d.txt", "a/b/c.txt", "a/b/e.txt"}},
    };
    return selections;
}

// An LZH made on this system: names that differ only in case, at the root
// and in a folder.
using Files = std::vector<std::pair<std::string, std::string>>;
// Listed in sorted order, where upper case comes before lower in ASCII. FilesOf sorts what it
// reads, while WithoutFiles keeps this order, and the two are compared directly.
const Files kCaseMembers = {{"Note.txt", "upper note"},
                            {"Sub/k.txt", "upper k"},
                            {"keep.txt", "keep"},
                            {"note.txt", "lower note"},
                            {"sub/k.txt", "lower k"}};

// Each row picks one member of a case pair by its exact name: at the root, in a folder, or as a
// folder entry. The marked row takes note.txt and Sub\\k.txt but neither of their variants.
const std::vector<Selection>& CaseSelections()
{
    static const std::vector<Selection> selections = {
        {"the member in lower case at the root", "note.txt", {}, {"note.txt"}},
        {"the member in upper case at the root", "Note.txt", {}, {"Note.txt"}},
        {"the member in the lower-case folder", "sub\\k.txt", {}, {"sub/k.txt"}},
        {"the lower-case folder entry", "sub", {}, {"sub/k.txt"}},
        {"the upper-case folder entry", "Sub", {}, {"Sub/k.txt"}},
        {"one of each pair marked", "keep.txt", {"note.txt", "Sub\\k.txt"}, {"note.txt", "Sub/k.txt"}},
    };
    return selections;
}

// Sets the text of every pair named exactly `name` to `contents`, or appends that pair when none
// matched, then sorts the result to match FilesOf. For example, Changed(kCaseMembers,
// "renamed.txt", "x") places the new pair between note.txt and sub/k.txt.
Files Changed(Files files, const std::string& name, const std::string& contents)
{
    bool found = false;
    for (auto& [member, text] : files) {
        if (member == name) {
            text = contents;
            found = true;
        }
    }
    if (!found)
        files.emplace_back(name, contents);
    std::sort(files.begin(), files.end());
    return files;
}

Files WithoutFiles(Files files, const Names& gone)
{
    // Removes pairs by exact name and keeps the order of the rest, so a sorted input stays sorted.
    std::erase_if(files, [&gone](const auto& file) { return gone.count(file.first) != 0; });
    return files;
}

// The names of kMembers as a set: the full contents of m.<kind>, used in the Without comparisons.
Names AllMembers()
{
    Names all;
    for (const auto& [name, contents] : kMembers)
        all.insert(name);
    return all;
}

// Turns stored member names with '/' into pane names with '\\', the form that Choose and the
// rename box use.
std::string Backslashed(std::string name)
{
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

class ZQArchiveMembersTest : public ZQEngineFixture {
protected:
    // Each test starts with kMembers written below src and an empty dst. m_bodies is installed in
    // the process-wide bodies hook, and the value it replaces is kept for TearDown.
    void SetUp() override
    {
        for (const auto& [name, contents] : kMembers)
            m_tmp.Add("src/" + name, contents);
        m_tmp.Add("dst/");
        m_previousBodies = FileOperatorBodiesHook().Install(&m_bodies);
    }
    // The hook is restored before the base teardown, so it never points at this fixture's m_bodies
    // once the fixture is gone.
    void TearDown() override
    {
        FileOperatorBodiesHook().Install(m_previousBodies);
        ZQEngineFixture::TearDown();
    }

    void MakeArchive(const std::string& kind)
    {
        const std::string host = m_tmp.Host("m." + kind);
        // Removed first, so each call builds the archive from nothing. Several tests call
        // MakeArchive again and again inside one loop.
        fs::remove(host);
        if (kind == "lzh") {
            std::string line = "a -a1d1x1 -n -gm1 \"T:\\m.lzh\" \"T:\\src\\\"";
            for (const auto& [name, contents] : kMembers)
                line += " \"" + Backslashed(name) + "\"";
            // A separate archiver instance is cloned for this one command. A nonzero result fails
            // the test and prints the archiver's output.
            std::unique_ptr<ZQArchiver> lha = ArchiverAccess().Clone(ZQArchiverAccess::kUnlha32);
            ASSERT_NE(lha, nullptr);
            ASSERT_EQ(lha->Command(nullptr, line), 0) << lha->GetOutput();
        } else if (kind == "cab") {
            // gcab runs inside src, so member names are the relative paths pushed below.
            std::vector<std::string> argv = {"gcab", "-c", host};
            for (const auto& [name, contents] : kMembers)
                argv.push_back(name);
            // The working directory is process-wide, so it is restored before anything else looks
            // up paths.
            const fs::path kept = fs::current_path();
            fs::current_path(m_tmp.Host("src"));
            std::string output;
            plat::DWORD exit = 1;
            ASSERT_TRUE(plat::RunProcess(argv, 4096, &output, &exit));
            fs::current_path(kept);
            ASSERT_EQ(exit, 0u) << output;
        } else {
            std::vector<zqarctest::TestEntry> entries;
            for (const auto& [name, contents] : kMembers)
                entries.emplace_back(name, contents);
            // zip and tar both come from libarchive; any kind other than zip reaching this branch
            // gets the restricted pax tar format.
            const bool zip = kind == "zip";
            zqarctest::WriteWithLibarchive(
                host,
                [zip](struct archive* writer) {
                    if (zip)
                        archive_write_set_format_zip(writer);
                    else
                        archive_write_set_format_pax_restricted(writer);
                },
                entries);
        }
    }

    /// The archive m.<kind> listed as the pane lists it, sorted by name.
    static std::unique_ptr<ZQArchiveFiles> OpenFolder(const std::string& kind, const std::string& file = "")
    {
        std::unique_ptr<ZQArchiveFiles> folder;
        if (kind == "lzh")
            folder = std::make_unique<ZQLZH_Files>();
        else if (kind == "zip")
            folder = std::make_unique<ZQZIP_Files>();
        else if (kind == "tar")
            folder = std::make_unique<ZQTarFiles>();
        else
            folder = std::make_unique<ZQCabFiles>();
        return Listed(std::move(folder), "T:\\" + (file.empty() ? "m." + kind : file));
    }

    // The cursor is set even when marks follow. The value {"*"} marks everything and ends there.
    // The ASSERT_LT requires the cursor name's index to fall within the listing and reports the
    // name if it does not.
    static void Choose(ZQFileList& list, const Selection& selection)
    {
        ASSERT_LT(list.IndexOfName(selection.cursor), list.GetCount()) << selection.cursor;
        list.SetCursor(list.IndexOfName(selection.cursor));
        if (selection.marked == std::vector<std::string>{"*"}) {
            list.MarkAll(true);
            return;
        }
        for (const std::string& name : selection.marked) {
            ASSERT_NE(list.FindItem(name), nullptr) << name;
            list.MarkItem(*list.FindItem(name));
        }
    }

    /// The live folder's snapshot of the chosen items, held by a command
    /// slot as a starter hands it over.
    ZQArchiveFiles& Snapshot(const ZQArchiveFiles& live)
    {
        // A fresh slot replaces m_slot on each call, so the returned reference stays valid only
        // until the next Snapshot or Held call.
        m_slot = std::make_shared<ZQCommandThread>();
        m_slot->SetSource(live.SnapshotTargets());
        // The slot owns the snapshot. The cast to a reference throws std::bad_cast if the snapshot
        // is not an archive folder.
        return dynamic_cast<ZQArchiveFiles&>(*m_slot->GetSource());
    }

    /// A copy of the live folder held by a command slot, as a paste or a
    /// drop onto the folder runs on it.
    ZQFileOperator& Held(const ZQArchiveFiles& live)
    {
        m_slot = std::make_shared<ZQCommandThread>();
        // Clone returns a ZQFileList. Its ownership is released into a ZQFileOperator pointer that
        // the slot then owns, so the live folder and the held copy are separate objects.
        std::unique_ptr<ZQFileList> copy = live.Clone();
        m_slot->SetSource(std::unique_ptr<ZQFileOperator>(dynamic_cast<ZQFileOperator*>(copy.release())));
        return *m_slot->GetSource();
    }

    /// The files under `host`, by their paths below it with '/'.
    static Names FilesUnder(const std::string& host)
    {
        Names files;
        // A missing folder counts as empty, rather than letting the iterator throw.
        if (!fs::exists(host))
            return files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(host)) {
            // is_regular_file follows links, so a link to a file counts as a file, while a link to
            // a folder, a dangling link or a pipe does not. The iterator does not descend through
            // folder links.
            if (entry.is_regular_file())
                files.insert(entry.path().lexically_relative(host).generic_string());
        }
        return files;
    }

    /// The members the archive holds now (files only), read back anew.
    static Names MembersOf(const std::string& kind, const std::string& file = "")
    {
        Names members;
        // The archive is listed afresh, so the result shows the file now on disk and not the state
        // of any live folder.
        const std::unique_ptr<ZQArchiveFiles> folder = OpenFolder(kind, file);
        for (int i = 0; i < folder->GetCount(); ++i) {
            const ZQFileItem& item = *folder->ItemAt(i);
            if (!item.IsDirectory()) {
                std::string name = item.GetNameText();
                // Pane names use '\\', which is turned back into '/' to compare with the chosen
                // sets.
                std::replace(name.begin(), name.end(), '\\', '/');
                members.insert(name);
            }
        }
        return members;
    }

    std::string Contents(const std::string& host) const
    {
        std::ifstream in(host, std::ios::binary);
        // A file that cannot be opened reads as an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Removes each name in `gone` from `all`; names not present are ignored.
    static Names Without(Names all, const Names& gone)
    {
        for (const std::string& name : gone)
            all.erase(name);
        return all;
    }

    /// c.<kind> ("lzh", "zip" or "tar"), holding kCaseMembers.
    void MakeCaseArchive(const std::string& kind = "lzh")
    {
        const std::string host = m_tmp.Host("c." + kind);
        // The LZH is a byte image from HandMade with stored headers, written with truncation, so
        // no earlier remove is needed.
        if (kind == "lzh") {
            std::vector<std::pair<zqarc::LzhHeader, std::string>> members;
            for (const auto& [name, contents] : kCaseMembers)
                members.emplace_back(zqarctest::Stored(name), contents);
            std::ofstream(host, std::ios::binary | std::ios::trunc) << zqarctest::HandMade(members);
            return;
        }
        std::vector<zqarctest::TestEntry> entries;
        for (const auto& [name, contents] : kCaseMembers)
            entries.emplace_back(name, contents);
        // The libarchive kinds start from a removed file.
        fs::remove(host);
        zqarctest::WriteWithLibarchive(
            host,
            [&kind](struct archive* writer) {
                if (kind == "zip")
                    archive_write_set_format_zip(writer);
                else
                    archive_write_set_format_pax_restricted(writer);
            },
            entries);
    }

    /// Copies the chosen members of the archive `file` out into an empty
    /// "dst": exactly they arrive there, each with its contents.
    void CopyOutAndCheck(const std::string& kind, const std::string& file, const Selection& selection,
                         const Files& members)
    {
        // dst is recreated empty before each copy, so only this selection's files can be found
        // there.
        fs::remove_all(m_tmp.Host("dst"));
        fs::create_directories(m_tmp.Host("dst"));
        const std::unique_ptr<ZQArchiveFiles> live = OpenFolder(kind, file);
        Choose(*live, selection);
        ZQNTFS_Files destination;
        destination.SetRealPath("T:\\dst");
        // The copy runs on a snapshot held by a new slot, into a folder object for T:\\dst, and
        // must return kDone.
        EXPECT_EQ(Snapshot(*live).CopyTargets(destination), ZQFileOperator::kDone) << Report();
        // Exactly the chosen names must arrive, with their folders kept: a/b/c.txt arrives as
        // dst/a/b/c.txt.
        EXPECT_EQ(FilesUnder(m_tmp.Host("dst")), selection.chosen) << Report();
        for (const auto& [name, contents] : members) {
            if (selection.chosen.count(name) != 0) {
                EXPECT_EQ(Contents(m_tmp.Host("dst/" + name)), contents) << name;
            }
        }
    }

    /// The files the archive holds, read back by libarchive, by name: a
    /// name held twice shows twice.
    Files FilesOf(const std::string& file) const
    {
        Files files;
        // ReadTestArchive reads the file apart from the list classes. Directory entries are
        // skipped, and a name held twice stays twice because a vector, not a set, collects them.
        for (const ZQTestMember& member : ReadTestArchive(m_tmp.Host(file))) {
            if (!member.directory)
                files.emplace_back(member.name, member.contents);
        }
        // Sorted, so the result compares directly with kCaseMembers and with the output of
        // Changed.
        std::sort(files.begin(), files.end());
        return files;
    }

    ZQBuiltArchiverAccess m_archivers;
    // The hook's value from before SetUp installed m_bodies; TearDown puts it back.
    ZQFileOperatorBodies* m_previousBodies = nullptr;
};

TEST_F(ZQArchiveMembersTest, CopyingOutBringsEachChosenMemberOnceInItsFolders)
{
    // Every kind with every selection: 4 kinds × 7 selections gives 28 copy-outs, each into a
    // fresh dst.
    for (const char* kind : kKinds) {
        MakeArchive(kind);
        for (const Selection& selection : Selections()) {
            SCOPED_TRACE(std::string(kind) + ": " + selection.what);
            CopyOutAndCheck(kind, std::string("m.") + kind, selection, kMembers);
        }
    }
}

TEST_F(ZQArchiveMembersTest, ViewingCompressingAndExtractingTakeOutOnlyTheChosenMembers)
{
    for (const char* kind : kKinds) {
        MakeArchive(kind);
        for (const Selection& selection : Selections()) {
            SCOPED_TRACE(std::string(kind) + ": " + selection.what);
            // Extract (into the extraction folder only, as a copy into
            // another archive does first).
            {
                const std::unique_ptr<ZQArchiveFiles> live = OpenFolder(kind);
                Choose(*live, selection);
                // Extraction only, with an empty destination path. The chosen members come out
                // into the live folder's own real path, which is where FilesUnder looks.
                EXPECT_EQ(Snapshot(*live).ExtractTargets(ZQPath(), false, false), ZQFileOperator::kDone);
                EXPECT_EQ(FilesUnder(plat::ToHost(live->GetRealPath())), selection.chosen);
            }
            // View and edit take out what they open, from the live folder.
            {
                const std::unique_ptr<ZQArchiveFiles> live = OpenFolder(kind);
                Choose(*live, selection);
                // PrepareTargets takes the chosen members out into that same folder, as a view or
                // an edit would.
                live->PrepareTargets();
                EXPECT_EQ(FilesUnder(plat::ToHost(live->GetRealPath())), selection.chosen);
            }
            // Compress: a new archive of exactly the chosen members.
            {
                // out.lzh is removed first, so members from the previous selection cannot linger
                // in it.
                fs::remove(m_tmp.Host("out.lzh"));
                const std::unique_ptr<ZQArchiveFiles> live = OpenFolder(kind);
                Choose(*live, selection);
                ZQArchiveRequest request;
                request.archive = "T:\\out.lzh";
                // Whatever the source kind, the new archive is always format 5 with a .lzh name,
                // read back through MembersOf("lzh", ...).
                request.format = 5;
                request.add = true;
                EXPECT_EQ(Snapshot(*live).CompressTargets(request), ZQFileOperator::kDone) << Report();
                EXPECT_EQ(MembersOf("lzh", "out.lzh"), selection.chosen) << Report();
            }
        }
    }
}

TEST_F(ZQArchiveMembersTest, DeletingFromAnLzhRemovesOnlyTheChosenMembers)
{
    for (const Selection& selection : Selections()) {
        SCOPED_TRACE(selection.what);
        // Rebuilt for each selection, since each deletion changes the archive.
        MakeArchive("lzh");
        const std::unique_ptr<ZQArchiveFiles> live = OpenFolder("lzh");
        Choose(*live, selection);
        // Answers the deletion confirmation with yes.
        m_ui.QueueAnswer(IDYES);
        EXPECT_EQ(Snapshot(*live).DeleteTargets(), ZQFileOperator::kDone) << Report();
        EXPECT_EQ(MembersOf("lzh"), Without(AllMembers(), selection.chosen)) << Report();
        // One member is asked about by its name, never as "several marked".
        ASSERT_FALSE(m_ui.Boxes().empty());
        // A selection counts as several only when more than one item is marked or all are. One
        // marked item, or the cursor alone, counts as one.
        const bool several = selection.marked.size() > 1 || selection.marked == std::vector<std::string>{"*"};
        EXPECT_EQ(m_ui.Boxes().back().text.find("★マークした複数") != std::string::npos, several)
            << m_ui.Boxes().back().text;
    }
}

TEST_F(ZQArchiveMembersTest, RenamingInAnLzhAsksAboutTheChosenMemberAndRenamesOnlyIt)
{
    for (const Selection& selection : Selections()) {
        // Only selections of a single member remain: the three cursor rows and the row with one
        // mark.
        if (selection.chosen.size() != 1)
            continue;
        SCOPED_TRACE(selection.what);
        MakeArchive("lzh");
        const std::string member = *selection.chosen.begin();
        // The new name stays in the member's folder: for a/b/c.txt, the parent a\\b is joined with
        // renamed.txt.
        const std::string renamed = ZQPath::Join(ZQPath(Backslashed(member)).GetParent(), "renamed.txt");
        ZQScriptedNameClash questions;
        questions.QueueName(ZQScriptedNameClash::Typed(renamed));
        const std::unique_ptr<ZQArchiveFiles> live = OpenFolder("lzh");
        Choose(*live, selection);
        EXPECT_EQ(Snapshot(*live).RenameTargets(), ZQFileOperator::kDone) << Report();
        ASSERT_EQ(questions.NameQuestions().size(), 1u);
        // For the marked row, the cursor sits on top.txt; the question must still name a\\d.txt,
        // the marked member.
        EXPECT_EQ(questions.NameQuestions()[0].currentName, Backslashed(member));
        Names expected = Without(AllMembers(), {member});
        std::string renamedMember = renamed;
        std::replace(renamedMember.begin(), renamedMember.end(), '\\', '/');
        expected.insert(renamedMember);
        EXPECT_EQ(MembersOf("lzh"), expected) << Report();
    }
}

TEST_F(ZQArchiveMembersTest, ARenameOntoAnotherMembersNameOrOutOfTheArchiveIsRefusedAndFails)
{
    struct Row {
        const char* member;
        const char* newName;
        const char* reported;
    };
    // The rows rename onto a sibling member, onto a folder's name, below a file as if it were a
    // folder, and out of the archive. The first three share one refusal text, and the last has
    // another.
    const Row rows[] = {
        {"a\\b\\c.txt", "a\\b\\e.txt", "という名前のファイルが書庫内にあるため変更しません"},
        {"top.txt", "a", "という名前のファイルが書庫内にあるため変更しません"},
        {"top.txt", "a\\d.txt\\x.txt", "という名前のファイルが書庫内にあるため変更しません"},
        {"a\\d.txt", "..\\..\\evil.txt", "この名前には変更できません"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.member) + " -> " + row.newName);
        MakeArchive("lzh");
        ZQScriptedNameClash questions;
        questions.QueueName(ZQScriptedNameClash::Typed(row.newName));
        const std::unique_ptr<ZQArchiveFiles> live = OpenFolder("lzh");
        // Aggregate order is what, cursor, marked, chosen: an empty label, the member as cursor,
        // and no marks.
        Choose(*live, {"", row.member, {}, {}});
        EXPECT_EQ(Snapshot(*live).RenameTargets(), ZQFileOperator::kFailed) << Report();
        EXPECT_NE(Report().find(row.reported), std::string::npos) << Report();
        // A refused rename must leave every member as it was.
        EXPECT_EQ(MembersOf("lzh"), AllMembers());
    }
    // A name that changes only in case is the member's own.
    MakeArchive("lzh");
    ZQScriptedNameClash questions;
    // Only the case changes, so the name clashes with no other member and the rename goes through.
    questions.QueueName(ZQScriptedNameClash::Typed("TOP.TXT"));
    const std::unique_ptr<ZQArchiveFiles> live = OpenFolder("lzh");
    Choose(*live, {"", "top.txt", {}, {}});
    EXPECT_EQ(Snapshot(*live).RenameTargets(), ZQFileOperator::kDone) << Report();
    EXPECT_EQ(MembersOf("lzh"), (Names{"TOP.TXT", "a/d.txt", "a/b/c.txt", "a/b/e.txt"}));
}

TEST_F(ZQArchiveMembersTest, DeletingOneOfTwoMembersDifferingInCaseLeavesTheOther)
{
    for (const Selection& selection : CaseSelections()) {
        SCOPED_TRACE(selection.what);
        MakeCaseArchive();
        const std::unique_ptr<ZQArchiveFiles> live = OpenFolder("lzh", "c.lzh");
        Choose(*live, selection);
        m_ui.QueueAnswer(IDYES);
        EXPECT_EQ(Snapshot(*live).DeleteTargets(), ZQFileOperator::kDone) << Report();
        // FilesOf keeps duplicates, so a variant deleted with its pair, or left twice, would show.
        EXPECT_EQ(FilesOf("c.lzh"), WithoutFiles(kCaseMembers, selection.chosen)) << Report();
    }
}

TEST_F(ZQArchiveMembersTest, ACopyOutCancelledWhileTheLibraryRunsEndsCancelled)
{
    // The cancel reaches the library through its progress callback, which
    // aborts the extraction at its first member.
    for (const char* kind : kKinds) {
        SCOPED_TRACE(kind);
        MakeArchive(kind);
        fs::remove_all(m_tmp.Host("dst"));
        fs::create_directories(m_tmp.Host("dst"));
        const std::unique_ptr<ZQArchiveFiles> live = OpenFolder(kind);
        Choose(*live, {"", "top.txt", {}, {}});
        ZQNTFS_Files destination;
        destination.SetRealPath("T:\\dst");
        ZQFileOperator& command = Snapshot(*live);
        // The cancel is already set when CopyTargets starts. Each kind must end kCancelled with
        // nothing in dst.
        m_slot->RequestCancel();
        EXPECT_EQ(command.CopyTargets(destination), ZQFileOperator::kCancelled) << Report();
        EXPECT_EQ(FilesUnder(m_tmp.Host("dst")), Names{});
    }
}

TEST_F(ZQArchiveMembersTest, CopyingOutBringsOnlyTheChosenOfTwoMembersDifferingInCase)
{
    // Only lzh, zip and tar hold the case pairs here; cab is not among them.
    for (const std::string kind : {"lzh", "zip", "tar"}) {
        MakeCaseArchive(kind);
        for (const Selection& selection : CaseSelections()) {
            SCOPED_TRACE(kind + ": " + selection.what);
            CopyOutAndCheck(kind, "c." + kind, selection, kCaseMembers);
        }
    }
    // A file whose name differs only in case is another file: nothing to ask.
    fs::remove_all(m_tmp.Host("dst"));
    // dst holds Note.txt. Copying note.txt must neither ask about it nor touch it, since the two
    // are separate files on this file system.
    m_tmp.Add("dst/Note.txt", "on disk");
    const std::unique_ptr<ZQArchiveFiles> live = OpenFolder("lzh", "c.lzh");
    Choose(*live, {"", "note.txt", {}, {}});
    ZQNTFS_Files destination;
    destination.SetRealPath("T:\\dst");
    EXPECT_EQ(Snapshot(*live).CopyTargets(destination), ZQFileOperator::kDone) << Report();
    // m_questions, from the base fixture, records file questions; none may have been asked.
    EXPECT_TRUE(m_questions.FileQuestions().empty());
    EXPECT_EQ(Contents(m_tmp.Host("dst/Note.txt")), "on disk");
    EXPECT_EQ(Contents(m_tmp.Host("dst/note.txt")), "lower note");
}

TEST_F(ZQArchiveMembersTest, RenamingOneOfTwoMembersDifferingInCaseAsksOnceAboutIt)
{
    struct Row {
        const char* what;
        std::string cursor;
        std::string typed;
        int result;
        Files after;
    };
    Files folderRenamed = WithoutFiles(kCaseMembers, {"sub/k.txt"});
    folderRenamed = Changed(folderRenamed, "lower/k.txt", "lower k");
    // The last row renames note.txt onto Note.txt, which exists. It fails and leaves kCaseMembers
    // unchanged.
    const Row rows[] = {
        {"a member at the root", "note.txt", "renamed.txt", ZQFileOperator::kDone,
         Changed(WithoutFiles(kCaseMembers, {"note.txt"}), "renamed.txt", "lower note")},
        {"a member in a folder", "Sub\\k.txt", "Sub\\K.txt", ZQFileOperator::kDone,
         Changed(WithoutFiles(kCaseMembers, {"Sub/k.txt"}), "Sub/K.txt", "upper k")},
        {"a folder entry", "sub", "lower", ZQFileOperator::kDone, folderRenamed},
        {"onto the name of its case variant", "note.txt", "Note.txt", ZQFileOperator::kFailed, kCaseMembers},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        MakeCaseArchive();
        ZQScriptedNameClash questions;
        questions.QueueName(ZQScriptedNameClash::Typed(row.typed));
        const std::unique_ptr<ZQArchiveFiles> live = OpenFolder("lzh", "c.lzh");
        Choose(*live, {"", row.cursor, {}, {}});
        EXPECT_EQ(Snapshot(*live).RenameTargets(), row.result) << Report();
        ASSERT_EQ(questions.NameQuestions().size(), 1u);
        // The box opens with the chosen member's own name.
        EXPECT_EQ(questions.NameQuestions()[0].currentName, row.cursor);
        EXPECT_EQ(questions.NameQuestions()[0].newName, row.cursor);
        EXPECT_EQ(FilesOf("c.lzh"), row.after) << Report();
    }
}

TEST_F(ZQArchiveMembersTest, RenamingAFolderEntryAsksOnceAndTakesItsMembersAlong)
{
    struct Row {
        const char* folder;
        const char* typed;
        Names after;
    };
    // Renaming a\\b to a\\x moves both members two levels deep. Renaming a to z moves all three
    // members below a, and top.txt stays where it is.
    const Row rows[] = {
        {"a\\b", "a\\x", {"top.txt", "a/d.txt", "a/x/c.txt", "a/x/e.txt"}},
        {"a", "z", {"top.txt", "z/d.txt", "z/b/c.txt", "z/b/e.txt"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.folder);
        MakeArchive("lzh");
        ZQScriptedNameClash questions;
        questions.QueueName(ZQScriptedNameClash::Typed(row.typed));
        const std::unique_ptr<ZQArchiveFiles> live = OpenFolder("lzh");
        Choose(*live, {"", row.folder, {}, {}});
        EXPECT_EQ(Snapshot(*live).RenameTargets(), ZQFileOperator::kDone) << Report();
        ASSERT_EQ(questions.NameQuestions().size(), 1u);
        EXPECT_EQ(questions.NameQuestions()[0].currentName, row.folder);
        EXPECT_EQ(MembersOf("lzh"), row.after) << Report();
    }
}

TEST_F(ZQArchiveMembersTest, EscapeInTheRenameBoxCancelsTheRename)
{
    MakeArchive("lzh");
    ZQScriptedNameClash questions;
    // A cancelled answer in the name box ends the rename kCancelled with the archive untouched.
    questions.QueueName(ZQScriptedNameClash::Cancelled());
    const std::unique_ptr<ZQArchiveFiles> live = OpenFolder("lzh");
    Choose(*live, {"", "a\\d.txt", {}, {}});
    EXPECT_EQ(Snapshot(*live).RenameTargets(), ZQFileOperator::kCancelled) << Report();
    EXPECT_EQ(MembersOf("lzh"), AllMembers());
}

TEST_F(ZQArchiveMembersTest, AnEditedMemberGoesBackOverItselfNotOverItsCaseVariant)
{
    // Each case of the root pair, plus the lower-case folder's member, is edited in turn on a
    // fresh c.lzh.
    for (const char* member : {"note.txt", "Note.txt", "sub\\k.txt"}) {
        SCOPED_TRACE(member);
        MakeCaseArchive();
        {
            const std::unique_ptr<ZQArchiveFiles> live = OpenFolder("lzh", "c.lzh");
            Choose(*live, {"", member, {}, {}});
            // E: the member is taken out and opened; the editor saves it.
            ASSERT_TRUE(live->PrepareTargets());
            std::ofstream(plat::ToHost(ZQPath::Join(live->GetRealPath(), member)), std::ios::trunc) << "edited";
            // Close puts the changed copy back. Only that member's text may change, and no message
            // box may appear.
            EXPECT_TRUE(live->Close());
        }
        std::string name = member;
        std::replace(name.begin(), name.end(), '\\', '/');
        EXPECT_EQ(FilesOf("c.lzh"), Changed(kCaseMembers, name, "edited"));
        EXPECT_TRUE(m_ui.Boxes().empty());
    }
}

TEST_F(ZQArchiveMembersTest, AMemberWhoseCopyIsGoneIsTakenOutAgainBesideItsCaseVariantsCopy)
{
    MakeCaseArchive();
    const std::unique_ptr<ZQArchiveFiles> live = OpenFolder("lzh", "c.lzh");
    // Both case variants are marked and taken out; keep.txt only holds the cursor.
    Choose(*live, {"", "keep.txt", {"Note.txt", "note.txt"}, {}});
    ASSERT_TRUE(live->PrepareTargets());
    const std::string copy = plat::ToHost(ZQPath::Join(live->GetRealPath(), "note.txt"));
    // Only the lower-case copy is deleted. The copy of Note.txt stays beside it in the same
    // folder.
    fs::remove(copy);
    live->ClearMarks();
    Choose(*live, {"", "note.txt", {}, {}});
    // Taking out note.txt again must write it anew with the lower-case text, not take the Note.txt
    // copy for it.
    ASSERT_TRUE(live->PrepareTargets());
    EXPECT_EQ(Contents(copy), "lower note");
}

TEST_F(ZQArchiveMembersTest, CopyingAFileIntoAnLzhAsksAboutAMemberOfExactlyItsName)
{
    struct Row {
        const char* what;
        std::vector<std::string> files;  // under "in", with '/'
        std::vector<std::string> marked;
        std::vector<ZQScriptedNameClash::Answer> answers;
        std::vector<std::string> typed;
        int result;
        std::vector<std::string> asked;  // the members asked about
        Files after;
        const char* reported;
    };
    const Files fromDisk = Changed(kCaseMembers, "note.txt", "from disk");
    // Each row pairs a Choice index with the answer its label names. asked lists the archive paths
    // the clash box showed, and reported is a text the report must contain.
    const Row rows[] = {
        {"a name differing only in case", {"NOTE.TXT"}, {"NOTE.TXT"}, {}, {}, ZQFileOperator::kDone, {},
         Changed(kCaseMembers, "NOTE.TXT", "from disk"), ""},
        {"overwrite", {"note.txt"}, {"note.txt"}, {ZQScriptedNameClash::Choice(1)}, {}, ZQFileOperator::kDone,
         {"T:\\c.lzh\\note.txt"}, fromDisk, "更新"},
        {"skip", {"note.txt"}, {"note.txt"}, {ZQScriptedNameClash::Choice(3)}, {}, ZQFileOperator::kDone,
         {"T:\\c.lzh\\note.txt"}, kCaseMembers, "スキップ"},
        {"newer only, the file being older", {"note.txt"}, {"note.txt"}, {ZQScriptedNameClash::Choice(0)}, {},
         ZQFileOperator::kDone, {"T:\\c.lzh\\note.txt"}, kCaseMembers, "同じ日時または古いため処理せず"},
        {"rename", {"note.txt"}, {"note.txt"}, {ZQScriptedNameClash::Choice(2)}, {"note2.txt"},
         ZQFileOperator::kDone, {"T:\\c.lzh\\note.txt"}, Changed(kCaseMembers, "note2.txt", "from disk"),
         "リネーム → note2.txt"},
        {"rename for every clash", {"note.txt"}, {"note.txt"}, {ZQScriptedNameClash::Choice(2, 1)}, {},
         ZQFileOperator::kDone, {"T:\\c.lzh\\note.txt"}, Changed(kCaseMembers, "note(2).txt", "from disk"),
         "自動リネーム → note(2).txt"},
        {"cancel", {"note.txt", "other.txt"}, {"note.txt", "other.txt"}, {ZQScriptedNameClash::Cancelled()}, {},
         ZQFileOperator::kCancelled, {"T:\\c.lzh\\note.txt"}, kCaseMembers, ""},
        {"a folder with one member skipped", {"sub/k.txt", "sub/new.txt"}, {"sub"}, {ZQScriptedNameClash::Choice(3)},
         {}, ZQFileOperator::kDone, {"T:\\c.lzh\\sub\\k.txt"}, Changed(kCaseMembers, "sub/new.txt", "from disk"),
         "スキップ"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        MakeCaseArchive();
        fs::remove_all(m_tmp.Host("in"));
        for (const std::string& file : row.files)
            m_tmp.Add("in/" + file, "from disk");
        // Older than the members (2020), for the newer-only choice.
        fs::last_write_time(m_tmp.Host("in/" + row.files[0]),
                            fs::file_time_type::clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(1546300800))));
        ZQScriptedNameClash questions;
        for (const auto& answer : row.answers)
            questions.QueueFile(answer);
        for (const std::string& name : row.typed)
            questions.QueueName(ZQScriptedNameClash::Typed(name));
        const std::unique_ptr<ZQArchiveFiles> archive = OpenFolder("lzh", "c.lzh");
        // Qualified to reach the base fixture's snapshot of a disk folder, which this fixture's
        // Snapshot overload hides.
        ZQFileOperator& source = ZQEngineFixture::Snapshot("T:\\in", row.marked);
        EXPECT_EQ(archive->CopyInto(source), row.result) << Report();
        std::vector<std::string> asked;
        for (const auto& question : questions.FileQuestions())
            asked.push_back(question.destination);
        EXPECT_EQ(asked, row.asked);
        EXPECT_EQ(FilesOf("c.lzh"), row.after) << Report();
        // An empty reported text always passes, since find("") returns 0.
        EXPECT_NE(Report().find(row.reported), std::string::npos) << Report();
    }
}

TEST_F(ZQArchiveMembersTest, AFilePastedOrDroppedIntoAnLzhIsAskedAboutAgainstItsMembers)
{
    // On disk: in/note.txt (older than the member note.txt), in/other.txt,
    // in/link.txt (a link to src/top.txt), in/keep.txt (the member's size
    // and time, other data), the folder in/sub with k.txt (a member's name)
    // and new.txt, the folder in/more with another other.txt, and the
    // folder in/odd with ok.txt and a link to nothing,
    // and in/x with a file named sub and a folder named note.txt (the
    // members' folder and file); in/pipes with ok.txt and a pipe, which no
    // archive takes; in/dirlink, a link to in/sub.
    // The paths are pasted or dropped, copied or moved, into c.lzh, whose
    // note.txt may have been viewed (taken out) before.
    struct Row {
        const char* what;
        std::vector<std::string> paths;  // below T:
        bool viewed;
        std::vector<ZQScriptedNameClash::Answer> answers;
        std::vector<std::string> typed;
        // Set for rows whose archive write must fail, through the fault injected below.
        bool addFails;
        int result;
        std::vector<std::string> asked;
        Files after;
        Names moved;  // what a move takes away from "in"
        const char* reported;
        std::map<std::string, std::string> links = {};  // the archive's links and their targets
    };
    const Files fromDisk = Changed(kCaseMembers, "note.txt", "from disk");
    const Files renamed = Changed(kCaseMembers, "note2.txt", "from disk");
    const std::vector<std::string> note = {"T:\\c.lzh\\note.txt"};
    // There are nineteen rows, each run pasted and dropped, copied and moved: 76 runs, each on a
    // freshly built archive and in folder.
    const Row rows[] = {
        {"overwrite", {"in\\note.txt"}, false, {ZQScriptedNameClash::Choice(1)}, {}, false, ZQFileOperator::kDone,
         note, fromDisk, {"note.txt"}, "note.txt ... 更新"},
        {"newer only, the file being older", {"in\\note.txt"}, false, {ZQScriptedNameClash::Choice(0)}, {}, false,
         ZQFileOperator::kDone, note, kCaseMembers, {}, "同じ日時または古いため処理せず"},
        {"skip", {"in\\note.txt"}, false, {ZQScriptedNameClash::Choice(3)}, {}, false, ZQFileOperator::kDone, note,
         kCaseMembers, {}, "スキップ"},
        {"rename", {"in\\note.txt"}, false, {ZQScriptedNameClash::Choice(2)}, {"note2.txt"}, false,
         ZQFileOperator::kDone, note, renamed, {"note.txt"}, "note.txt...リネーム → note2.txt\r\nnote2.txt ... 格納\r\n"},
        {"cancel", {"in\\note.txt", "in\\other.txt"}, false, {ZQScriptedNameClash::Cancelled()}, {}, false,
         ZQFileOperator::kCancelled, note, kCaseMembers, {}, ""},
        {"rename, the member viewed", {"in\\note.txt"}, true, {ZQScriptedNameClash::Choice(2)}, {"note2.txt"}, false,
         ZQFileOperator::kDone, note, renamed, {"note.txt"}, "note.txt...リネーム → note2.txt\r\nnote2.txt ... 格納\r\n"},
        {"skip, the member viewed", {"in\\note.txt"}, true, {ZQScriptedNameClash::Choice(3)}, {}, false,
         ZQFileOperator::kDone, note, kCaseMembers, {}, "スキップ"},
        {"a folder with one file skipped", {"in\\sub"}, false, {ZQScriptedNameClash::Choice(3)}, {}, false,
         ZQFileOperator::kDone, {"T:\\c.lzh\\sub\\k.txt"}, Changed(kCaseMembers, "sub/new.txt", "new"),
         {"sub/new.txt"}, "sub\\k.txt...スキップ"},
        {"a folder", {"in\\more"}, false, {}, {}, false, ZQFileOperator::kDone, {},
         Changed(kCaseMembers, "more/other.txt", "more other"), {"more/other.txt"}, "more/other.txt ... 格納"},
        {"two files of one name from two folders", {"in\\other.txt", "in\\more\\other.txt"}, false,
         {ZQScriptedNameClash::Choice(3)}, {}, false, ZQFileOperator::kDone, {"T:\\c.lzh\\other.txt"},
         Changed(kCaseMembers, "other.txt", "other"), {"other.txt"}, "other.txt...スキップ"},
        // A link goes in as the link itself, never what it leads to.
        {"a link to a file", {"in\\link.txt"}, false, {}, {}, false, ZQFileOperator::kDone, {},
         Changed(kCaseMembers, "link.txt", ""), {"link.txt"}, "link.txt ... 格納", {{"link.txt", "../src/top.txt"}}},
        {"a link to a folder", {"in\\dirlink"}, false, {}, {}, false, ZQFileOperator::kDone, {},
         Changed(kCaseMembers, "dirlink", ""), {}, "dirlink ... 格納", {{"dirlink", "sub"}}},
        {"overwrite, the archive not written", {"in\\note.txt"}, false, {ZQScriptedNameClash::Choice(1)}, {}, true,
         ZQFileOperator::kFailed, note, kCaseMembers, {}, "T:\\in\\note.txt...書庫に格納でき"},
        {"the archive itself, which it cannot hold", {"c.lzh"}, false, {}, {}, false, ZQFileOperator::kFailed, {},
         kCaseMembers, {}, "T:\\c.lzh...書庫に格納でき"},
        {"a folder holding a link to nothing", {"in\\odd"}, false, {}, {}, false, ZQFileOperator::kDone, {},
         Changed(Changed(kCaseMembers, "odd/ok.txt", "ok"), "odd/nowhere", ""), {"odd/ok.txt"}, "odd/nowhere ... 格納",
         {{"odd/nowhere", "missing"}}},
        // What the add could take goes in; only what it could not stays, named.
        {"a folder holding a pipe", {"in\\pipes"}, false, {}, {}, false, ZQFileOperator::kFailed, {},
         Changed(kCaseMembers, "pipes/ok.txt", "ok"), {"pipes/ok.txt"},
         "pipes/fifo ... パイプやデバイスなどの特殊なファイルのため格納しません"},
        // Never a file and a folder of one name: the archive could not be
        // taken out whole, and deleting the one would take the other along.
        {"a file named as a folder of members", {"in\\x\\sub"}, false, {}, {}, false, ZQFileOperator::kFailed, {},
         kCaseMembers, {}, "T:\\in\\x\\sub...書庫内に同じ名前のフォルダがあるため格納しません"},
        {"a folder named as a member file", {"in\\x\\note.txt"}, false, {}, {}, false, ZQFileOperator::kFailed, {},
         kCaseMembers, {}, "T:\\in\\x\\note.txt...書庫内に同じ名前のファイルがあるため格納しません"},
        // The member read back cannot tell this add's work from what was there.
        {"overwrite with the member's size and time, the archive not written", {"in\\keep.txt"}, false,
         {ZQScriptedNameClash::Choice(1)}, {}, true, ZQFileOperator::kFailed, {"T:\\c.lzh\\keep.txt"}, kCaseMembers,
         {}, "T:\\in\\keep.txt...書庫に格納でき"},
    };
    // What FilesUnder finds in the fresh in folder. link.txt counts because it leads to a file;
    // dirlink, odd/nowhere and pipes/fifo do not; x/note.txt is a folder holding inner.txt.
    const Names onDisk = {"keep.txt",  "link.txt",  "more/other.txt", "note.txt",    "odd/ok.txt",           "other.txt",
                          "pipes/ok.txt", "sub/k.txt", "sub/new.txt", "x/note.txt/inner.txt", "x/sub"};
    for (const Row& row : rows) {
        for (const bool drop : {false, true}) {
            for (const bool move : {false, true}) {
                SCOPED_TRACE(std::string(row.what) + (drop ? ", dropped" : ", pasted") + (move ? ", moved" : ""));
                MakeCaseArchive();
                fs::remove_all(m_tmp.Host("in"));
                m_tmp.Add("in/note.txt", "from disk");
                m_tmp.Add("in/other.txt", "other");
                // The link target is relative to in, so it reaches src/top.txt, whose text is
                // checked to stay "top".
                fs::create_symlink("../src/top.txt", m_tmp.Host("in/link.txt"));
                m_tmp.Add("in/sub/k.txt", "from disk");
                m_tmp.Add("in/sub/new.txt", "new");
                m_tmp.Add("in/more/other.txt", "more other");
                m_tmp.Add("in/odd/ok.txt", "ok");
                fs::create_symlink("missing", m_tmp.Host("in/odd/nowhere"));
                m_tmp.Add("in/pipes/ok.txt", "ok");
                // mkfifo makes the named pipe that the pipes row expects the archive to refuse.
                ASSERT_EQ(::mkfifo(m_tmp.Host("in/pipes/fifo").c_str(), 0644), 0);
                fs::create_symlink("sub", m_tmp.Host("in/dirlink"));
                m_tmp.Add("in/keep.txt", "KEEP");
                m_tmp.Add("in/x/sub", "a file");
                m_tmp.Add("in/x/note.txt/inner.txt", "inner");
                // Converts seconds since the epoch to the file clock, for fixed modification
                // times.
                const auto at = [](std::int64_t seconds) {
                    return fs::file_time_type::clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(seconds)));
                };
                fs::last_write_time(m_tmp.Host("in/keep.txt"), at(1600000000));
                // Older than the members (2020), for the newer-only choice.
                fs::last_write_time(m_tmp.Host("in/note.txt"), at(1546300800));
                ZQScriptedNameClash questions;
                for (const auto& answer : row.answers)
                    questions.QueueFile(answer);
                for (const std::string& name : row.typed)
                    questions.QueueName(ZQScriptedNameClash::Typed(name));
                // One yes is queued for a folder confirmation, even in rows with no folder.
                m_ui.QueueAnswer(IDYES);  // "ディレクトリ操作の確認" of a folder
                std::unique_ptr<ZQArchiveFiles> live = OpenFolder("lzh", "c.lzh");
                // Rows marked viewed take note.txt out before the paste or drop.
                if (row.viewed) {
                    Choose(*live, {"", "note.txt", {}, {}});
                    ASSERT_TRUE(live->PrepareTargets());
                }
                std::vector<std::string> paths;
                for (const std::string& path : row.paths)
                    paths.push_back("T:\\" + path);
                // The fault is in place only while the command runs and is cleared straight after
                // it, before any check.
                if (row.addFails)
                    plat::InjectFault("MoveFileEx", plat::ERROR_ACCESS_DENIED, "c.lzh");
                // The command runs on a copy of the live folder held by a new slot, as a paste or
                // drop would.
                ZQFileOperator& folder = Held(*live);
                const plat::DWORD effect = move ? ZQFileOperator::kDropEffectMove : ZQFileOperator::kDropEffectCopy;
                // A paste names the folder's own real path as its destination; a drop is given
                // only the paths and the effect.
                const int result =
                    drop ? folder.DropFiles(paths, effect) : folder.PasteFiles(paths, folder.GetRealPath(), effect);
                plat::ClearFaults();
                // Both folder objects are closed, and the live one released, before the archive is
                // read back.
                folder.Close();
                live->Close();
                live.reset();

                EXPECT_EQ(result, row.result) << Report();
                std::vector<std::string> asked;
                for (const auto& question : questions.FileQuestions()) {
                    asked.push_back(question.destination);
                    // Every clash question must use the move wording exactly when the effect was a
                    // move.
                    EXPECT_EQ(question.moveWording, move ? 1 : 0);
                }
                EXPECT_EQ(asked, row.asked);
                EXPECT_EQ(FilesOf("c.lzh"), row.after) << Report();
                EXPECT_EQ(zqarctest::LinksIn(m_tmp.Host("c.lzh")), row.links);
                EXPECT_EQ(Contents(m_tmp.Host("src/top.txt")), "top");
                // A copy leaves in untouched, and a move takes away exactly row.moved. The skip
                // row, for example, moves nothing, because its file stays.
                EXPECT_EQ(FilesUnder(m_tmp.Host("in")), move ? Without(onDisk, row.moved) : onDisk) << Report();
                // A folder moved whole goes with its files.
                EXPECT_EQ(fs::exists(m_tmp.Host("in/more")), !move || !row.moved.contains("more/other.txt"));
                EXPECT_NE(Report().find(row.reported), std::string::npos) << Report();
                // A file the archive took is never reported as left out.
                for (const auto& file : row.after) {
                    if (std::find(kCaseMembers.begin(), kCaseMembers.end(), file) != kCaseMembers.end())
                        continue;
                    const std::string source = "T:\\in\\" + Backslashed(file.first) + "...書庫に格納でき";
                    EXPECT_EQ(Report().find(source), std::string::npos) << Report();
                }
            }
        }
    }
}

TEST_F(ZQArchiveMembersTest, AFileCopiedOrDroppedOntoAViewedMemberIsWhatTheArchiveKeeps)
{
    // top.txt is viewed, its copy maybe edited; then a file from disk,
    // older than the member, is put onto it: copied into the archive (the
    // command's own folder object, closed when it ends) or dropped onto
    // the folder, the name clash answered with overwrite each time.
    struct Row {
        const char* what;
        bool edited;
        bool dropped;
        const char* held;   // top.txt in the archive after leaving it
        const char* shown;  // what viewing top.txt again opens
        bool kept;          // the edit kept aside, the user told where
    };
    const Row rows[] = {
        {"copied in", false, false, "from disk", "from disk", false},
        {"dropped", false, true, "from disk", "from disk", false},
        // Both ask about the edited copy itself: overwriting it is the user's choice.
        {"copied in over an edit", true, false, "from disk", "from disk", false},
        {"dropped over an edit", true, true, "from disk", "from disk", false},
    };
    ZQPrivateHome home;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        MakeArchive("lzh");
        fs::remove_all(m_tmp.Host("in"));
        m_tmp.Add("in/top.txt", "from disk");
        // Four hundred days old, so older than the member MakeArchive just wrote.
        fs::last_write_time(m_tmp.Host("in/top.txt"),
                            fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
        // Counted first, so the check below sees only the boxes raised by this row.
        const std::size_t boxes = m_ui.Boxes().size();
        std::unique_ptr<ZQArchiveFiles> live = OpenFolder("lzh");
        Choose(*live, {"", "top.txt", {}, {}});
        ASSERT_TRUE(live->PrepareTargets());
        const std::string copy = plat::ToHost(ZQPath::Join(live->GetRealPath(), "top.txt"));
        if (row.edited)
            std::ofstream(copy, std::ios::binary | std::ios::trunc) << "edited";
        m_questions.QueueFile(ZQScriptedNameClash::Choice(1));
        if (row.dropped) {
            EXPECT_EQ(live->DropFiles({"T:\\in\\top.txt"}, ZQFileOperator::kDropEffectCopy), ZQFileOperator::kDone);
        } else {
            std::unique_ptr<ZQFileList> command = live->Clone();
            auto& destination = dynamic_cast<ZQArchiveFiles&>(*command);
            EXPECT_EQ(destination.CopyInto(ZQEngineFixture::Snapshot("T:\\in", {"top.txt"})), ZQFileOperator::kDone)
                << Report();
            destination.Close();
        }
        // Reread lists the archive again after the add. top.txt is then taken out anew to see what
        // a fresh view opens.
        ASSERT_TRUE(live->Reread());
        Choose(*live, {"", "top.txt", {}, {}});
        ASSERT_TRUE(live->PrepareTargets());
        EXPECT_EQ(Contents(copy), row.shown);
        EXPECT_TRUE(live->Close());
        live.reset();
        // The archive must hold the disk file's text for top.txt, with the other members
        // unchanged.
        EXPECT_EQ(FilesOf("m.lzh"), (Files{{"a/b/c.txt", "ccc"}, {"a/b/e.txt", "eeee"}, {"a/d.txt", "dd"},
                                           {"top.txt", row.held}}));
        // A box must appear only when row.kept is set.
        EXPECT_EQ(m_ui.Boxes().size(), boxes + (row.kept ? 1 : 0));
        if (row.kept && m_ui.Boxes().size() > boxes) {
            const std::string text = m_ui.Boxes().back().text;
            // The kept folder is taken from the box text's last line. With no newline at all,
            // rfind gives npos, and npos + 1 selects the whole text.
            const std::string kept = text.substr(text.rfind('\n') + 1);
            EXPECT_EQ(Contents(plat::ToHost(ZQPath::Join(kept, "top.txt"))), "edited") << text;
        }
    }
}

TEST_F(ZQArchiveMembersTest, TakingOutAFolderAgainKeepsTheChangedCopiesOfItsMembers)
{
    for (const char* kind : kKinds) {
        SCOPED_TRACE(kind);
        MakeArchive(kind);
        const std::unique_ptr<ZQArchiveFiles> live = OpenFolder(kind);
        Choose(*live, {"", "a\\d.txt", {}, {}});
        ASSERT_TRUE(live->PrepareTargets());
        const std::string copy = plat::ToHost(ZQPath::Join(live->GetRealPath(), "a\\d.txt"));
        std::ofstream(copy, std::ios::binary | std::ios::trunc) << "edited";
        // The whole folder, for a view or a compression of it.
        Choose(*live, {"", "a", {}, {}});
        // Taking out the whole folder a again must leave the edited copy of a/d.txt as it is.
        ASSERT_TRUE(live->PrepareTargets());
        EXPECT_EQ(Contents(copy), "edited");
        // All three members below a are present afterwards.
        EXPECT_EQ(FilesUnder(plat::ToHost(live->GetRealPath())), (Names{"a/b/c.txt", "a/b/e.txt", "a/d.txt"}));
    }
}

TEST_F(ZQArchiveMembersTest, AChangedCopyThatCannotBePutBackIsNamedWhereItWasKept)
{
    MakeArchive("lzh");
    const std::unique_ptr<ZQArchiveFiles> live = OpenFolder("lzh");
    Choose(*live, {"", "a\\d.txt", {}, {}});
    ASSERT_TRUE(live->PrepareTargets());
    const std::string copy = plat::ToHost(ZQPath::Join(live->GetRealPath(), "a\\d.txt"));
    std::ofstream(copy, std::ios::binary | std::ios::trunc) << "edited";
    // With a fault tied to .kept in place, taking out a again must leave the edit in d.txt.kept
    // beside the copy, and the box must name that file.
    plat::InjectFault("MoveFileEx", plat::ERROR_ACCESS_DENIED, ".kept");
    Choose(*live, {"", "a", {}, {}});
    // The result is not checked; only the box and the kept file are.
    live->PrepareTargets();
    plat::ClearFaults();
    ASSERT_FALSE(m_ui.Boxes().empty());
    EXPECT_NE(m_ui.Boxes().back().text.find("d.txt.kept に残っています"), std::string::npos) << m_ui.Boxes().back().text;
    EXPECT_EQ(Contents(copy + ".kept"), "edited");
}

TEST_F(ZQArchiveMembersTest, ViewingAMemberWithBadDataSaysWhyItDoesNotOpen)
{
    // Stored, so that the member's text can be spoilt in place.
    std::unique_ptr<ZQArchiver> lha = ArchiverAccess().Clone(ZQArchiverAccess::kUnlha32);
    ASSERT_NE(lha, nullptr);
    ASSERT_EQ(lha->Command(nullptr, "a -a1d1x1 -n -gm1 -jm0 \"T:\\m.lzh\" \"T:\\src\\\" \"a\\d.txt\" \"top.txt\""), 0);
    std::string bytes = Contents(m_tmp.Host("m.lzh"));
    // rfind finds the last "top" in the bytes, which is top.txt's stored data following its
    // header, so the data changes and the name does not.
    const std::size_t at = bytes.rfind("top");
    ASSERT_NE(at, std::string::npos);
    // One byte changes, turning top into tXp at the same length.
    bytes[at + 1] = 'X';
    std::ofstream(m_tmp.Host("m.lzh"), std::ios::binary | std::ios::trunc) << bytes;

    const std::unique_ptr<ZQArchiveFiles> live = OpenFolder("lzh");
    Choose(*live, {"", "top.txt", {}, {}});
    // Viewing fails, and the box is captioned with the archive's name and carries the broken-data
    // text.
    EXPECT_FALSE(live->ViewTargets());
    ASSERT_FALSE(m_ui.Boxes().empty());
    EXPECT_EQ(m_ui.Boxes().back().caption, "m.lzh");
    EXPECT_NE(m_ui.Boxes().back().text.find("データが壊れています"), std::string::npos) << m_ui.Boxes().back().text;
    // A sound member still opens without a word.
    const std::size_t boxes = m_ui.Boxes().size();
    Choose(*live, {"", "a\\d.txt", {}, {}});
    EXPECT_TRUE(live->PrepareTargets());
    EXPECT_EQ(m_ui.Boxes().size(), boxes);
}

TEST_F(ZQArchiveMembersTest, AnEmptyLzhIsAnEmptyFolderAndExtractsNothing)
{
    // A single zero byte, which the LZH folder lists as an archive with no members.
    std::ofstream(m_tmp.Host("e.lzh"), std::ios::binary) << std::string(1, '\0');
    const std::unique_ptr<ZQArchiveFiles> live = OpenFolder("lzh", "e.lzh");
    // Only the parent entry ".." is listed.
    EXPECT_EQ(live->GetCount(), 1) << "\"..\" only";
    ZQFileOperator& source = ZQEngineFixture::Snapshot("T:\\", {"e.lzh"});
    // Extracting the empty archive ends kDone, writes nothing into dst, and adds no extraction
    // text to the report.
    EXPECT_EQ(m_bodies.ExtractMarked(source, "T:\\dst", false, false), ZQFileOperator::kDone) << Report();
    EXPECT_TRUE(FilesUnder(m_tmp.Host("dst")).empty());
    EXPECT_EQ(Report().find("解凍"), std::string::npos) << Report();
}

}  // namespace

// A TAR holding a member of 5 GiB opens as a folder, which shows that
// member's whole size.
TEST_F(ZQArchiveMembersTest, AnArchiveWithAMemberOf4GiBOrMoreOpensAndShowsItsSize)
{
    // 5 << 30 is 5368709120, which does not fit in 32 bits. A size cut to 32 bits would show
    // 1073741824 instead.
    constexpr la_int64_t kBig = 5LL << 30;
    ASSERT_NO_FATAL_FAILURE(zqarctest::WriteTarWithABigMember(m_tmp.Host("big.tar"), kBig));
    const std::unique_ptr<ZQArchiveFiles> folder = OpenFolder("tar", "big.tar");
    ASSERT_NE(folder->FindItem("big.bin"), nullptr);
    EXPECT_EQ(folder->FindItem("big.bin")->GetSize(), static_cast<std::uint64_t>(kBig));
    ASSERT_NE(folder->FindItem("small.txt"), nullptr);
    // small.txt must still show its 5 bytes beside the big member.
    EXPECT_EQ(folder->FindItem("small.txt")->GetSize(), 5u);
}
