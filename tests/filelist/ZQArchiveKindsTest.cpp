// The archive folder kinds against recording stand-in libraries: what each
// kind allows, the command lines it sends, and what it does when a library
// or an extraction fails. The real libraries are in ZQArchiveFilesTest.

#include "filelist/virtual/ZQCabFiles.h"
#include "filelist/virtual/ZQLZH_Files.h"
#include "filelist/virtual/ZQTarFiles.h"
#include "filelist/virtual/ZQZIP_Files.h"

#include "common/ZQWinConstants.h"
#include "filelist/ZQNTFS_Files.h"
#include "filelist/render/ZQRenderArchive.h"
#include "platform/VolumeApi.h"
#include "tests/archiverwrap/ZQFakeArchiverAccess.h"
#include "tests/filelist/ZQFakeCommandSlot.h"
#include "tests/filelist/ZQRecordingOperatorBodies.h"
#include "tests/filelist/ZQTestFileList.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// One row per archive folder kind: the name used in traces, a factory for a fresh folder, the
// library that kind calls, and the capability mask GetCapabilities must report exactly.
struct Kind {
    const char* name;
    std::function<std::unique_ptr<ZQArchiveFiles>()> make;
    ZQArchiverAccess::Library library;
    std::uint32_t capabilities;
};

// Built once as a function-local static in the order LZH, ZIP, TAR, CAB; tests index it directly
// (Kinds()[0] is LZH, Kinds()[1] is ZIP) and the rows of the command-line test follow the same
// order.
const std::vector<Kind>& Kinds()
{
    static const std::vector<Kind> kinds = {
        {"LZH", [] { return std::make_unique<ZQLZH_Files>(); }, ZQArchiverAccess::kUnlha32, 0x19087},
        {"ZIP", [] { return std::make_unique<ZQZIP_Files>(); }, ZQArchiverAccess::kUnzip32, 0x8005},
        {"TAR", [] { return std::make_unique<ZQTarFiles>(); }, ZQArchiverAccess::kTar32, 0x8005},
        {"CAB", [] { return std::make_unique<ZQCabFiles>(); }, ZQArchiverAccess::kCab32, 0x8005},
    };
    return kinds;
}

class ZQArchiveKindsTest : public ::testing::Test {
protected:
    // Registers every kind's library with m_archivers before any folder is built, so each test can
    // read back what was sent through Fake(kind.library).
    ZQArchiveKindsTest()
    {
        for (const Kind& kind : Kinds())
            m_archivers.Use(kind.library);
    }

    /// A folder of the kind on "T:\a b.arc" with the members a.txt and
    /// docs\b.txt (and the folder entry docs), as a listing leaves it.
    std::unique_ptr<ZQArchiveFiles> Folder(const Kind& kind)
    {
        std::unique_ptr<ZQArchiveFiles> folder = kind.make();
        // Archive path and folder path are the same archive file on drive T, which m_drives maps
        // into the temporary tree.
        folder->SetArchivePath("T:\\a b.arc");
        folder->SetPath("T:\\a b.arc");
        // The ".." directory goes in first, so SetCursor(1) in the tests lands on a.txt.
        AddTestItem(*folder, "..", kDir);
        AddTestItem(*folder, "a.txt");
        AddTestItem(*folder, "docs\\b.txt");
        return folder;
    }

    /// Marks the items named `names`.
    static void Mark(ZQFileList& list, const std::vector<std::string>& names)
    {
        // FindItem's result is dereferenced unchecked, so every name passed must already be in the
        // list.
        for (const std::string& name : names)
            list.MarkItem(*list.FindItem(name));
    }

    ZQScriptedUiService m_ui;
    // Members are initialised in declaration order, so m_tree exists before m_drives maps drive T
    // to its root; reordering these two would map T to a tree not yet built.
    ZQTempTree m_tree{"a b.arc", "dest/"};
    ZQScopedDrives m_drives{{{'T', m_tree.Root()}}};
    ZQFakeArchiverAccess m_archivers;
};

TEST_F(ZQArchiveKindsTest, CapabilitiesRendererAndClonesThatShareTheExtractionFolder)
{
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        const std::unique_ptr<ZQArchiveFiles> folder = Folder(kind);
        EXPECT_EQ(folder->GetCapabilities(), kind.capabilities);
        EXPECT_EQ(typeid(*folder->NewRenderer()), typeid(ZQRenderArchive));
        // Before any Open, the folder's real path is its extraction folder, and that directory
        // already exists on disk.
        EXPECT_EQ(folder->GetRealPath().GetText(), folder->GetExtractionFolder()->GetPath().GetText());
        EXPECT_TRUE(ZQPath(folder->GetRealPath()).IsDirectory());

        // Opening takes a private library once; clones come closed and
        // share the extraction folder and the archive.
        EXPECT_TRUE(folder->Open());
        // A second Open on an open folder returns false, and the clone count stays at 1, so the
        // library is taken only once per folder.
        EXPECT_FALSE(folder->Open());
        EXPECT_EQ(m_archivers.Fake(kind.library).clones, 1);
        const std::unique_ptr<ZQFileList> clone = folder->Clone();
        const auto& copy = dynamic_cast<const ZQArchiveFiles&>(*clone);
        EXPECT_EQ(typeid(copy), typeid(*folder));
        EXPECT_FALSE(copy.HasArchiver());
        EXPECT_EQ(copy.GetExtractionFolder(), folder->GetExtractionFolder());
        EXPECT_EQ(copy.GetArchivePath().GetText(), "T:\\a b.arc");
        // With the cursor on a.txt, the snapshot of targets must share the same extraction folder
        // object as the folder and its clone.
        folder->SetCursor(1);
        const std::unique_ptr<ZQFileOperator> snapshot = folder->SnapshotTargets();
        EXPECT_EQ(dynamic_cast<const ZQArchiveFiles&>(*snapshot).GetExtractionFolder(), folder->GetExtractionFolder());
        EXPECT_TRUE(folder->Close());
        EXPECT_FALSE(folder->HasArchiver());
    }
}

TEST_F(ZQArchiveKindsTest, EveryKindExtractsItsTargetsWithItsOwnCommandLine)
{
    const std::string folderMembers = "a.txt\r\ndocs\\*.*\r\n";
    struct Row {
        const char* kind;
        std::string line;
        std::string names;
    };
    // Placeholder replaced at the check by the extraction folder's text, e.g. a folder C:\t\x
    // turns "%X%\\" into "C:\t\x\".
    const std::string here = "%X%\\";
    // Rows follow the order of Kinds(); each line has two spaces before the quoted archive path,
    // and TAR carries no destination here because it comes last with -o.
    const Row rows[] = {
        {"LZH", "x -jf1 -gm1 -y1 -jsb1 -n -gm1  \"T:\\a b.arc\" " + here + " @", folderMembers},
        {"ZIP", "-x -o  \"T:\\a b.arc\" " + here + " @", "a.txt\r\ndocs/*.*\r\n"},
        {"TAR", "xvf  \"T:/a b.arc\" @", "a.txt\r\ndocs/*.*\r\n"},
        {"CAB", "-x -n -i  \"T:\\a b.arc\" " + here + " @", "a.txt\r\ndocs/*.*\r\n"},
    };
    for (std::size_t i = 0; i < Kinds().size(); ++i) {
        const Kind& kind = Kinds()[i];
        SCOPED_TRACE(kind.name);
        std::unique_ptr<ZQArchiveFiles> folder = Folder(kind);
        // Adding docs as a directory is what makes marking it send a wildcard for its contents
        // rather than a single name.
        AddTestItem(*folder, "docs", kDir);
        Mark(*folder, {"a.txt", "docs"});
        ASSERT_EQ(folder->ExtractItems(ZQPath(), ""), ZQFileOperator::kDone);
        // A successful extraction marks the folder modified.
        EXPECT_TRUE(folder->IsModified());
        const ZQFakeLibrary& library = m_archivers.Fake(kind.library);
        ASSERT_EQ(library.lines.size(), 1u);
        std::string expected = rows[i].line;
        const std::string folderText = folder->GetRealPath().GetText();
        if (const std::size_t at = expected.find("%X%"); at != std::string::npos)
            expected.replace(at, 3, folderText);
        // Only the prefix is compared, up to the "@" that introduces the response file.
        EXPECT_EQ(library.lines[0].substr(0, expected.size()), expected);
        if (std::string(kind.name) == "TAR") {
            // The destination comes last, with slashes.
            std::string slashed = folderText + "/";
            // TAR gets the extraction folder with every backslash turned into a slash and a
            // trailing slash added.
            std::replace(slashed.begin(), slashed.end(), '\\', '/');
            EXPECT_TRUE(library.lines[0].ends_with(" -o " + slashed)) << library.lines[0];
        } else {
            EXPECT_EQ(library.responses[0], rows[i].names);
        }
        // Only LZH installs a progress callback of its own.
        EXPECT_EQ(library.withCallback[0], std::string(kind.name) == "LZH");
    }
}

TEST_F(ZQArchiveKindsTest, WhatAKindCannotDoFailsWithoutAskingTheLibrary)
{
    // Records calls into the ordinary operator bodies; an empty record at the end shows no refused
    // operation fell through to them.
    ZQRecordingOperatorBodies bodies;
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<ZQArchiveFiles> folder = Folder(kind);
        folder->SetCursor(1);
        const bool lzh = std::string(kind.name) == "LZH";
        // LZH can delete, rename, take drops and copy in, so those four are expected to fail only
        // for the other kinds.
        if (!lzh) {
            EXPECT_EQ(folder->DeleteTargets(), ZQFileOperator::kFailed);
            EXPECT_EQ(folder->RenameTargets(), ZQFileOperator::kFailed);
            EXPECT_EQ(folder->DropFiles({"T:\\dest"}, ZQFileOperator::kDropEffectCopy), ZQFileOperator::kFailed);
            ZQNTFS_Files source;
            AddTestItem(source, "x.txt");
            source.SetCursor(0);
            EXPECT_EQ(folder->CopyInto(source), ZQFileOperator::kFailed);
        }
        EXPECT_EQ(folder->RecycleTargets(), ZQFileOperator::kFailed);
        EXPECT_EQ(folder->ChangeTimestamps(), ZQFileOperator::kFailed);
        EXPECT_EQ(folder->ChangeAttributes(), ZQFileOperator::kFailed);
        EXPECT_EQ(folder->MakeDirectory("T:\\a b.arc\\x"), ZQFileOperator::kFailed);
        EXPECT_EQ(folder->WriteSortOrder(), ZQFileOperator::kFailed);
        EXPECT_EQ(folder->CreateShortcutsTo(ZQPath()), ZQFileOperator::kFailed);
        EXPECT_EQ(folder->MakeSelfExtracting("T:\\dest"), ZQFileOperator::kFailed);
        EXPECT_FALSE(folder->ExecuteTargets());
        EXPECT_FALSE(folder->OpenWithOtherApplication());
        // Nothing refused here may reach the library, and the test also requires that no message
        // box is shown.
        EXPECT_TRUE(m_archivers.Fake(kind.library).lines.empty());
    }
    EXPECT_TRUE(bodies.calls.empty());
    EXPECT_TRUE(m_ui.Boxes().empty());
}

TEST_F(ZQArchiveKindsTest, ArchiveCommandsRunOnTheExtractedCopiesAndFailWhenTheExtractionFails)
{
    ZQRecordingOperatorBodies bodies;
    // Kinds()[1] is the ZIP row.
    const Kind& zip = Kinds()[1];
    ZQFakeCommandSlot slot;
    std::unique_ptr<ZQArchiveFiles> folder = Folder(zip);
    // The slot receives the command's progress, final state and report text.
    folder->SetCommandThread(nullptr, &slot);
    folder->SetCursor(1);

    // The library fails: no command runs on copies that are not there.
    m_archivers.Fake(zip.library).answer = kArchiverErrorRead;
    m_archivers.Fake(zip.library).output = "a.txt ... 読めません\n";
    // Every command that needs extracted copies fails once the extraction fails, and none reaches
    // the operator bodies.
    EXPECT_EQ(folder->ExtractTargets("T:\\dest", false, false), ZQFileOperator::kFailed);
    EXPECT_EQ(folder->CompressTargets(ZQArchiveRequest{"T:\\x.lzh", false, 5, false}), ZQFileOperator::kFailed);
    EXPECT_EQ(folder->IshConvertTargets("T:\\dest"), ZQFileOperator::kFailed);
    EXPECT_EQ(folder->CopyTargets(ZQNTFS_Files()), ZQFileOperator::kFailed);
    EXPECT_TRUE(bodies.calls.empty());
    EXPECT_EQ(slot.state, 3);
    // The library's output reaches the report with its line end turned into "\r\n".
    EXPECT_NE(slot.report.GetText().find("a.txt ... 読めません\r\n"), std::string::npos);

    // Once extracted, the ordinary command takes the copies and its
    // answer is the answer.
    const std::filesystem::path copy = plat::ToHost(ZQPath::Join(folder->GetRealPath(), "a.txt"));
    // From here the library writes the copy as if extracting it and succeeds, so the extraction
    // leaves a.txt in the folder.
    m_archivers.Fake(zip.library).respond = [&copy](const std::string&) {
        std::ofstream(copy) << "taken out";
        return kArchiverOk;
    };
    // The body's result is returned unchanged, so kCancelled here proves ExtractTargets passed the
    // ordinary command's answer through.
    bodies.result = ZQFileOperator::kCancelled;
    EXPECT_EQ(folder->ExtractTargets("T:\\dest", true, false), ZQFileOperator::kCancelled);
    // The flags true and false of the call appear as "1|0" in the recorded body call.
    EXPECT_EQ(bodies.calls, (std::vector<std::string>{"ExtractMarked(T:\\dest|1|0) on 1 targets"}));
    // Copying out goes the same way, so that a name taken at the
    // destination is asked about by the ordinary copy.
    ZQNTFS_Files destination;
    destination.SetRealPath("T:\\dest");
    bodies.result = ZQFileOperator::kDone;
    EXPECT_EQ(folder->CopyTargets(destination), ZQFileOperator::kDone);
    EXPECT_EQ(bodies.calls.back(), "CopyMarked(T:\\dest) on 1 targets");
    bodies.result = ZQFileOperator::kCancelled;

    // A copy extracted before may hold the user's changes: it is used as it
    // is, never extracted over.
    const std::size_t lines = m_archivers.Fake(zip.library).lines.size();
    std::ofstream(copy) << "changed";
    EXPECT_EQ(folder->CompressTargets(ZQArchiveRequest{"T:\\x.lzh", false, 5, false}), ZQFileOperator::kCancelled);
    EXPECT_EQ(m_archivers.Fake(zip.library).lines.size(), lines);
    EXPECT_TRUE(folder->PrepareTargets());
    EXPECT_EQ(m_archivers.Fake(zip.library).lines.size(), lines);
}

TEST_F(ZQArchiveKindsTest, LzhDeletesRenamesAddsAndPutsBackOnlyTheChangedCopies)
{
    ZQRecordingOperatorBodies bodies;
    const Kind& lzh = Kinds()[0];
    // Held by reference so that lines added by later calls are visible through it.
    const ZQFakeLibrary& library = m_archivers.Fake(lzh.library);
    std::unique_ptr<ZQArchiveFiles> folder = Folder(lzh);
    folder->SetCursor(1);

    // Deleting asks first; No leaves the archive alone.
    m_ui.QueueAnswer(IDNO);
    EXPECT_EQ(folder->DeleteTargets(), ZQFileOperator::kCancelled);
    EXPECT_TRUE(library.lines.empty());
    m_ui.QueueAnswer(IDYES);
    EXPECT_EQ(folder->DeleteTargets(), ZQFileOperator::kDone);
    EXPECT_EQ(m_ui.Boxes().back().caption, "書庫内ファイルの削除確認");
    EXPECT_EQ(folder->RenameTargets(), ZQFileOperator::kDone);
    ASSERT_EQ(library.lines.size(), 2u);
    // Delete and rename both go to the library as lines with -jf0 and the response file, and the
    // response lists the cursor item.
    EXPECT_TRUE(library.lines[0].starts_with("d -jf0 \"T:\\a b.arc\" @")) << library.lines[0];
    EXPECT_TRUE(library.lines[1].starts_with("n -jf0 \"T:\\a b.arc\" @")) << library.lines[1];
    EXPECT_EQ(library.responses[0], "a.txt\r\n");

    // Copying in adds the source's targets through the compress command.
    ZQNTFS_Files source;
    AddTestItem(source, "x.txt");
    // Copying in is not a library line of its own: it becomes one CompressMarked body call with
    // the archive as destination.
    EXPECT_EQ(folder->CopyInto(source), ZQFileOperator::kDone);
    EXPECT_EQ(bodies.calls, (std::vector<std::string>{"CompressMarked(T:\\a b.arc|1|5|0) on 1 targets"}));

    // Two members extracted (the stand-in takes them out as the library
    // would), one copy changed: only that one goes back.
    m_archivers.Fake(lzh.library).respond = [&folder](const std::string& line) {
        // Only extraction lines, which start with "x ", create the two copies; other lines just
        // succeed.
        if (!line.starts_with("x "))
            return kArchiverOk;
        for (const char* name : {"a.txt", "docs\\b.txt"}) {
            const std::filesystem::path copy = plat::ToHost(ZQPath::Join(folder->GetRealPath(), name));
            std::filesystem::create_directories(copy.parent_path());
            std::ofstream(copy) << name;
        }
        return kArchiverOk;
    };
    Mark(*folder, {"a.txt", "docs\\b.txt"});
    ASSERT_EQ(folder->ExtractItems(ZQPath(), ""), ZQFileOperator::kDone);
    const std::string changed = ZQPath::Join(folder->GetRealPath(), "a.txt");
    const plat::FILETIME written = GetFileLastWriteTime(changed).GetFileTime();
    // FILETIME counts 100 ns ticks, so adding 50,000,000 moves the last write 5 seconds later; the
    // 64-bit sum is split back into low and high DWORDs.
    const std::uint64_t later = ((std::uint64_t{written.dwHighDateTime} << 32) | written.dwLowDateTime) + 50'000'000;
    const ZQFileTime edited(plat::FILETIME{static_cast<plat::DWORD>(later), static_cast<plat::DWORD>(later >> 32)});
    ASSERT_TRUE(SetFileTimes(changed, nullptr, nullptr, &edited));
    // Close puts back only copies whose time changed after extraction, so docs\b.txt stays out.
    EXPECT_TRUE(folder->Close());
    // The four lines are delete, rename, extract and the add sent on Close.
    ASSERT_EQ(library.lines.size(), 4u);
    EXPECT_TRUE(library.lines[3].starts_with("a -a1d1x1 -n -gm1 -jn1 \"T:\\a b.arc\" " + folder->GetRealPath().GetText() +
                                             "\\ @"))
        << library.lines[3];
    EXPECT_EQ(library.responses[3], "a.txt\r\n");
    // The two boxes are the two delete confirmations; closing asks nothing more.
    EXPECT_TRUE(m_ui.Boxes().size() == 2u);
}

}  // namespace
