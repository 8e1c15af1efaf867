/*
 * Tests the cleanup of extraction folders left by instances that have ended. For each record found
 * in the temporary folder whose owner has ended, changed copies are moved into a folder under
 * Documents, and the extraction folder and record are deleted. Records of instances still running
 * are left alone. Copies still used by another running program are put off until that program
 * ends, after which a message box reports them. Message builds the report text from the list of
 * kept copies.
 */
#include "filelist/virtual/ZQLeftoverCopies.h"

#include "filelist/virtual/ZQCopyRecord.h"
#include "filelist/virtual/ZQCopyUsers.h"
#include "platform/ChangeApi.h"
#include "platform/FileApi.h"
#include "platform/ProcessApi.h"
#include "platform/ShellFolders.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQScriptedUiService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// A program that runs until it is ended; its key names it while it runs.
struct Program {
    Program() { EXPECT_TRUE(plat::CreateProcess({"sleep", "60"}, {"PATH=/usr/bin:/bin"}, "", &info)); }
    ~Program()
    {
        End();
        plat::CloseHandle(info.hProcess);
    }
    std::string Key() const { return plat::GetProcessKey(info.dwProcessId); }
    void End() const
    {
        plat::TerminateProcess(info.hProcess, 0);
        // Waiting makes sure the process has ended before a caller treats its key as belonging to
        // a gone instance.
        plat::WaitForSingleObject(info.hProcess, 10000);
        plat::DWORD code = 0;
        plat::GetExitCodeProcess(info.hProcess, &code);
    }

    plat::PROCESS_INFORMATION info;
};

// Reads the whole file in binary so contents compare byte for byte.
std::string ReadHost(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ZQLeftoverCopiesTest : public ::testing::Test {
protected:
    // Finish is called as each test object goes, so state kept by ZQCopyUsers does not carry into
    // the next test.
    ~ZQLeftoverCopiesTest() override { ZQCopyUsers::Finish(); }

    /// An extraction folder "ZQT<name>.tmp" in the private temporary folder
    /// with its record, written by the instance `owner`, of the archive
    /// `archive`: "a.txt" changed since it was taken out, "b.txt" as it
    /// was, "docs\c.txt" changed and kept elsewhere already as it is now.
    /// The record file's host path.
    std::string Leftover(const std::string& name, const std::string& owner, const std::string& archive,
                         const std::vector<std::string>& users = {})
    {
        const std::string folder = m_temp + "ZQT" + name + ".tmp";
        const std::string host = plat::ToHost(folder);
        fs::create_directories(host + "/docs");
        std::ofstream(host + "/a.txt") << "changed";
        std::ofstream(host + "/b.txt") << "as taken";
        std::ofstream(host + "/docs/c.txt") << "kept already";
        // Reads a file's state by program path; the result is dereferenced, so the file must
        // exist.
        const auto state = [&](const std::string& file) { return *FileStateOf(ZQPath::Join(folder, file)); };
        ZQCopyRecord record;
        record.owner = owner;
        record.archive = archive;
        record.file = archive;
        record.users = users;
        // The recorded state of a.txt takes its current write time but a different second field,
        // so it no longer matches. b.txt is recorded exactly as it is. docs\c.txt has a differing
        // state of {1, 1}, but its third field holds its current write time.
        record.copies = {{"a.txt", {state("a.txt").writeTime, 3}, 0},
                         {"b.txt", state("b.txt"), 0},
                         {"docs\\c.txt", {1, 1}, state("docs\\c.txt").writeTime}};
        std::ofstream(plat::ToHost(ZQCopyRecord::PathFor(folder))) << record.Format();
        return plat::ToHost(ZQCopyRecord::PathFor(folder));
    }

    /// The key of a process that has ended.
    static std::string GoneKey()
    {
        Program program;
        const std::string key = program.Key();
        // End waits for the process, so the key returned belongs to no running process.
        program.End();
        return key;
    }

    ZQScriptedUiService m_ui;
    ZQPrivateHome m_home;
    std::string m_temp = plat::GetTempPath();
};

TEST_F(ZQLeftoverCopiesTest, OnlyTheChangedCopiesOfAGoneInstanceAreKeptAndItsFolderGoes)
{
    // The gone instance's archive is nested, and its copies are kept in a folder named after the
    // innermost archive followed by a space.
    const std::string gone = Leftover("1", GoneKey(), "W:\\left\\outer.lzh\\inner.lzh");
    const std::string mine = Leftover("2", plat::GetProcessKey(0), "W:\\mine.lzh");
    Program other;
    const std::string running = Leftover("3", other.Key(), "W:\\running.lzh");
    // A file named like a record whose content is no record stays untouched.
    const std::string noRecord = plat::ToHost(m_temp + "ZQT4.tmp.copies");
    std::ofstream(noRecord) << "no record";

    const std::vector<ZQLeftoverCopies::Kept> kept = ZQLeftoverCopies::LookAtAll();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].archive, "W:\\left\\outer.lzh\\inner.lzh");
    EXPECT_EQ(kept[0].names, std::vector<std::string>{"a.txt"});
    const std::string keeping = plat::ToHost(kept[0].place);
    // Kept copies go to a folder in the private home's Documents folder. Only a.txt is copied
    // there, since b.txt is unchanged and docs\c.txt is kept already.
    EXPECT_EQ(fs::path(keeping).parent_path(), fs::path(m_home.Home()) / "Documents" / "書庫に戻せなかった変更");
    EXPECT_TRUE(fs::path(keeping).filename().string().starts_with("inner.lzh "));
    EXPECT_EQ(ReadHost(keeping + "/a.txt"), "changed");
    EXPECT_FALSE(fs::exists(keeping + "/b.txt"));
    EXPECT_FALSE(fs::exists(keeping + "/docs"));
    // Both the record and the extraction folder of the gone instance are removed.
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_FALSE(fs::exists(ZQCopyRecord::FolderOf(gone)));
    // Those of instances still running, and what is no record, stay.
    for (const std::string& record : {mine, running}) {
        EXPECT_TRUE(fs::exists(record)) << record;
        EXPECT_TRUE(fs::exists(ZQCopyRecord::FolderOf(record) + "/a.txt")) << record;
    }
    EXPECT_TRUE(fs::exists(noRecord));
    const std::string message = ZQLeftoverCopies::Message(kept);
    EXPECT_NE(message.find("W:\\left\\outer.lzh\\inner.lzh"), std::string::npos) << message;
    EXPECT_NE(message.find("a.txt"), std::string::npos) << message;
    EXPECT_NE(message.find(kept[0].place), std::string::npos) << message;
    // An empty kept list yields an empty message.
    EXPECT_EQ(ZQLeftoverCopies::Message({}), "");
}

TEST_F(ZQLeftoverCopiesTest, CopiesAProgramStillHasAreLookedAtOnceItHasEnded)
{
    Program editor;
    // The record's owner has ended, but its users list names the still-running editor. LookAtAll
    // therefore puts it off: nothing is kept and the copies stay.
    const std::string record = Leftover("5", GoneKey(), "W:\\e.lzh", {editor.Key()});
    EXPECT_TRUE(ZQLeftoverCopies::LookAtAll().empty());
    EXPECT_TRUE(fs::exists(ZQCopyRecord::FolderOf(record) + "/a.txt"));
    // Another start meanwhile leaves it to this one.
    EXPECT_TRUE(ZQLeftoverCopies::LookAt(record).empty());
    EXPECT_TRUE(m_ui.Boxes().empty());

    editor.End();
    // After the editor ends, handling happens in the background, so the test polls up to 20
    // seconds for the message box rather than sleeping a fixed time.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (m_ui.Boxes().empty() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(m_ui.Boxes().size(), 1u);
    EXPECT_EQ(m_ui.Boxes()[0].caption, ZQLeftoverCopies::kCaption);
    EXPECT_NE(m_ui.Boxes()[0].text.find("W:\\e.lzh"), std::string::npos) << m_ui.Boxes()[0].text;
    // Once handled, the record is deleted.
    EXPECT_FALSE(fs::exists(record));
}

}  // namespace
