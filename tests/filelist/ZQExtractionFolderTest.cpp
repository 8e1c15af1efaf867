/*
 * Exercises ZQExtractionFolder, a folder holding copies that is removed when its last shared_ptr
 * goes unless Keep was called. It is removed on another thread while DeleteInBackground is on.
 * NoteCopy, RenameExtracted, ForgetCopy and NoteSaved change what GetCopies and IsSavedAlready
 * report and what its record file holds. Each test runs inside a ZQPrivateHome and looks on disk
 * through HostOf.
 */
#include "filelist/virtual/ZQExtractionFolder.h"

#include "filelist/virtual/ZQCopyRecord.h"
#include "platform/ProcessApi.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQScopedDrives.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folder's path is in the program's form; plat::ToHost gives the form the filesystem calls
// need.
fs::path HostOf(const ZQExtractionFolder& folder)
{
    return plat::ToHost(folder.GetPath());
}

TEST(ZQExtractionFolderTest, FoldersLetGoOfOnManyThreadsAreDeletedInTheBackgroundAndKeptOnesStay)
{
    ZQPrivateHome home;
    // With background deletion on, folders holding files are handed to another thread when let go,
    // so their removal is checked only after it is turned off.
    ZQExtractionFolder::DeleteInBackground(true);
    constexpr int kThreads = 4;
    constexpr int kFolders = 25;
    std::vector<std::vector<fs::path>> deleted(kThreads);
    std::vector<std::vector<fs::path>> kept(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kFolders; ++i) {
                auto folder = std::make_shared<ZQExtractionFolder>();
                const fs::path path = HostOf(*folder);
                // Half of them hold a copy, some of those are kept, the rest
                // are empty and go at once.
                if (i % 2 == 0) {
                    fs::create_directories(path / "sub");
                    std::ofstream(path / "sub" / "copy.txt") << i;
                }
                // A kept folder has i a multiple of 10 and so even, so each holds sub\copy.txt for
                // the check below.
                if (i % 10 == 0)
                    folder->Keep();
                (i % 10 == 0 ? kept : deleted)[static_cast<std::size_t>(t)].push_back(path);
                folder.reset();
                // Odd folders are empty, and an empty folder goes at once even with background
                // deletion on.
                if (i % 2 == 1) {
                    EXPECT_FALSE(fs::exists(path));
                }
            }
        });
    }
    // All threads must finish first, so every folder has been handed over before background
    // deletion is turned off.
    for (std::thread& thread : threads)
        thread.join();
    // Turned off: everything handed over is gone when it returns.
    ZQExtractionFolder::DeleteInBackground(false);
    for (int t = 0; t < kThreads; ++t) {
        for (const fs::path& path : deleted[static_cast<std::size_t>(t)])
            EXPECT_FALSE(fs::exists(path)) << path;
        for (const fs::path& path : kept[static_cast<std::size_t>(t)]) {
            EXPECT_TRUE(fs::exists(path / "sub" / "copy.txt")) << path;
            // Kept folders are removed by the test itself.
            fs::remove_all(path);
        }
    }
    // Off, the last holder deletes the folder itself.
    auto folder = std::make_shared<ZQExtractionFolder>();
    const fs::path path = HostOf(*folder);
    std::ofstream(path / "copy.txt") << "x";
    folder.reset();
    // Nothing else holds the folder, so the reset alone removes it with its file.
    EXPECT_FALSE(fs::exists(path));
}

TEST(ZQExtractionFolderTest, ARenamedMemberOrFolderCarriesItsRecordedCopies)
{
    ZQPrivateHome home;
    ZQExtractionFolder folder;
    // Each copy with what it was taken out of.
    int made = 0;
    // "d1 x" and "d10" share the text "d1", so the rename can be seen to move only entries whose
    // first component is exactly d1; made runs 1 to 5.
    for (const char* name : {"d1\\a.txt", "d1\\b\\c.txt", "d1 x\\b.txt", "d10\\c.txt", "top.txt"}) {
        ++made;
        // Each note is member state, copy state and an unset third field; the copy's size is 2 and
        // the member's write time is the running count, which tells afterwards which name each
        // entry began as.
        folder.NoteCopy(name, {ZQFileState{std::uint64_t(made), 1}, ZQFileState{std::uint64_t(made), 2}, std::nullopt});
    }
    // Entries inside d1 move to d2, while d1 x and d10 keep their names.
    folder.RenameExtracted("d1", "d2");
    // A single entry can be renamed into a new subfolder path.
    folder.RenameExtracted("top.txt", "sub\\renamed.txt");
    std::map<std::string, std::uint64_t> taken;
    for (const auto& [name, copy] : folder.GetCopies()) {
        EXPECT_EQ(copy.copy.size, 2u) << name;
        // A missing member would read as a default state; every entry here has one.
        taken[name] = copy.member.value_or(ZQFileState{}).writeTime;
    }
    EXPECT_EQ(taken, (std::map<std::string, std::uint64_t>{
                         {"d1 x\\b.txt", 3}, {"d10\\c.txt", 4}, {"d2\\a.txt", 1}, {"d2\\b\\c.txt", 2}, {"sub\\renamed.txt", 5}}));
    folder.ForgetCopy("d2\\a.txt");
    EXPECT_EQ(folder.GetCopies().count("d2\\a.txt"), 0u);

    // A copy saved elsewhere counts as saved only as it was written then.
    folder.NoteSaved("d2\\a.txt", 100);
    // IsSavedAlready holds only for the write time NoteSaved recorded, and never for a name that
    // was not noted.
    EXPECT_TRUE(folder.IsSavedAlready("d2\\a.txt", 100));
    EXPECT_FALSE(folder.IsSavedAlready("d2\\a.txt", 200));
    EXPECT_FALSE(folder.IsSavedAlready("sub\\renamed.txt", 100));
}
}  // namespace

namespace {

// For a deleted and then a kept folder, checks that the record appears only once a copy is noted,
// what it holds, and that it goes with its folder unless kept.
TEST(ZQExtractionFolderTest, ItsRecordSaysWhatItsCopiesWereAndGoesWithItUnlessKept)
{
    ZQPrivateHome home;
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept" : "deleted");
        auto folder = std::make_shared<ZQExtractionFolder>();
        // The record's place is derived from the folder's path by ZQCopyRecord::PathFor.
        const std::string record = plat::ToHost(ZQCopyRecord::PathFor(folder->GetPath()));
        // Nothing to say yet: no record.
        folder->Describe("W:\\left\\t.lzh", "W:\\left\\t.lzh");
        // With no copies noted, saving succeeds without writing a file.
        EXPECT_TRUE(folder->SaveRecord());
        EXPECT_FALSE(fs::exists(record));

        folder->NoteCopy("docs\\a b.txt", {std::nullopt, ZQFileState{11, 5}, std::nullopt});
        folder->NoteCopy("c.txt", {std::nullopt, ZQFileState{12, 6}, std::nullopt});
        folder->NoteSaved("c.txt", 99);
        folder->AddUsers({"editor"});
        folder->SetWriting(true);
        // No SaveRecord call follows the notes, yet the record is on disk, so the calls above
        // write it.
        std::ifstream in(record);
        const std::optional<ZQCopyRecord> read = ZQCopyRecord::Parse(std::string(std::istreambuf_iterator<char>(in), {}));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->owner, plat::GetProcessKey(0));
        EXPECT_EQ(read->writer, plat::GetProcessKey(0));
        EXPECT_EQ(read->archive, "W:\\left\\t.lzh");
        EXPECT_EQ(read->users, std::vector<std::string>{"editor"});
        // Copies appear in name order, "c.txt" before "docs\\a b.txt"; the saved time is 99 for
        // the copy noted as saved and 0 for the other.
        EXPECT_EQ(read->copies, (std::vector<ZQCopyRecord::Copy>{{"c.txt", {12, 6}, 99}, {"docs\\a b.txt", {11, 5}, 0}}));
        folder->SetWriting(false);
        folder->RemoveUsers({"editor"});

        // A real file is put in the folder so removal has content to take.
        fs::create_directories(HostOf(*folder) / "docs");
        std::ofstream(HostOf(*folder) / "docs" / "a b.txt") << "x";
        const fs::path path = HostOf(*folder);
        if (kept)
            folder->Keep();
        folder.reset();
        // On reset the folder and its record go together, or both stay when kept.
        EXPECT_EQ(fs::exists(path), kept);
        EXPECT_EQ(fs::exists(record), kept);
        if (kept) {
            // Kept leftovers are removed by hand so the next pass starts clean.
            fs::remove_all(path);
            fs::remove(record);
        }
    }
}

}  // namespace
