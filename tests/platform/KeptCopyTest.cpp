/*
 * Tests KeepCopy and MoveAside, which set a damaged file's content or the file itself aside under
 * the first free name made by appending .bak, then .bak2, .bak3 and so on. The table test builds
 * each case in a fresh ZQTempTree. The threaded test checks that callers racing on one file never
 * get the same name. The last test covers moving folders and files, and the codes left in
 * GetLastError when a call fails. KeepCopy writes the text it is given, not the file's own
 * content, and the original stays as it was.
 */
#include "platform/KeptCopy.h"

#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace plat;

namespace {

// Whatever stands at a name (a file, a folder, a link to nothing) keeps it
// from being used; the copy takes the next free one and nothing that stood
// there changes.
TEST(KeptCopyTest, ACopyTakesTheFirstFreeNameAndNothingStandingThereChanges)
{
    struct Row {
        const char* what;
        std::vector<std::string> standing;  // names beside "s.xml" taken before
        const char* expected;
    };
    const Row rows[] = {
        {"no copy yet", {}, "s.xml.bak"},
        {"one copy", {"s.xml.bak"}, "s.xml.bak2"},
        {"two copies", {"s.xml.bak", "s.xml.bak2"}, "s.xml.bak3"},
        {"a gap is filled", {"s.xml.bak2"}, "s.xml.bak"},
        {"a folder", {"s.xml.bak/"}, "s.xml.bak2"},
        {"a link to nothing", {"s.xml.bak@"}, "s.xml.bak2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ZQTempTree tree;
        tree.Add("s.xml", "damaged");
        // A trailing '/' makes a folder and a trailing '@' a symlink to a path that does not
        // exist; any other name becomes a file holding "older " plus its name.
        for (const std::string& name : row.standing) {
            if (name.ends_with('@'))
                fs::create_symlink(tree.Host("nowhere"), tree.Host(name.substr(0, name.size() - 1)));
            else
                tree.Add(name, name.ends_with('/') ? "" : "older " + name);
        }
        std::string kept;
        // KeepCopy is given a FromHost path, so the name it reports is compared in that form too.
        ASSERT_TRUE(KeepCopy(FromHost(tree.Host("s.xml")), "what it held", &kept)) << GetLastError();
        EXPECT_EQ(kept, FromHost(tree.Host(row.expected)));
        EXPECT_EQ(tree.Read(row.expected), "what it held");
        struct stat st {};
        ASSERT_EQ(::stat(tree.Host(row.expected).c_str(), &st), 0);
        // Masking with 0777 drops the file type bits that st_mode also carries; 0600 is read and
        // write for the owner alone.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << "settings stay the owner's";
        // Folders and dangling links have no content to read, so only plain files are checked for
        // being untouched.
        for (const std::string& name : row.standing) {
            if (!name.ends_with('/') && !name.ends_with('@')) {
                EXPECT_EQ(tree.Read(name), "older " + name);
            }
        }
        // Had the dangling link been opened for writing, its target would now exist; its absence
        // shows the link counted as a taken name.
        EXPECT_FALSE(fs::exists(tree.Host("nowhere"))) << "a link is not followed";
        EXPECT_EQ(tree.Read("s.xml"), "damaged") << "the file itself is left alone";
    }
}

// Two starts that find the same damaged file keep a copy each: a name
// taken by one is never written by the other.
TEST(KeptCopyTest, CopiesMadeAtTheSameMomentNeverShareAName)
{
    ZQTempTree tree;
    tree.Add("hkcu.reg", "damaged");
    const std::string path = FromHost(tree.Host("hkcu.reg"));
    // 8 threads times 25 calls give 200 names; each thread fills only its own vector, so
    // collecting needs no lock.
    constexpr int kThreads = 8;
    constexpr int kEach = 25;
    std::vector<std::vector<std::string>> kept(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                std::string name;
                // Each content is unique per thread and call, so reading a copy back shows whether
                // another call overwrote it.
                if (KeepCopy(path, "copy " + std::to_string(t) + "." + std::to_string(i), &name))
                    kept[t].push_back(name);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::set<std::string> names;
    for (int t = 0; t < kThreads; ++t) {
        // Every call must succeed, so a clash that made KeepCopy fail shows up here as fewer than
        // 25 names.
        ASSERT_EQ(kept[t].size(), static_cast<std::size_t>(kEach));
        for (int i = 0; i < kEach; ++i) {
            // set::insert reports false in .second for a name already seen, which would mean two
            // calls were handed the same file.
            EXPECT_TRUE(names.insert(kept[t][i]).second) << kept[t][i];
            std::string holds;
            ASSERT_TRUE(ReadFileContents(kept[t][i], &holds));
            EXPECT_EQ(holds, "copy " + std::to_string(t) + "." + std::to_string(i));
        }
    }
}

TEST(KeptCopyTest, MovingAsideNeverReplacesAndFailuresSayWhy)
{
    // hkcu.reg is a folder and hkcu.reg.bak is already taken, so the folder moves with its content
    // to hkcu.reg.bak2 and the older .bak stays.
    ZQTempTree tree({"hkcu.reg/inside", "hkcu.reg.bak/older"});
    std::string kept;
    ASSERT_TRUE(MoveAside(FromHost(tree.Host("hkcu.reg")), &kept));
    EXPECT_EQ(kept, FromHost(tree.Host("hkcu.reg.bak2")));
    EXPECT_TRUE(tree.Exists("hkcu.reg.bak2/inside"));
    EXPECT_TRUE(tree.Exists("hkcu.reg.bak/older"));
    EXPECT_FALSE(tree.Exists("hkcu.reg"));

    tree.Add("k.key", "broken");
    ASSERT_TRUE(MoveAside(FromHost(tree.Host("k.key")), &kept));
    EXPECT_EQ(tree.Read("k.key.bak"), "broken");

    // A missing source fails with ERROR_FILE_NOT_FOUND and leaves the out-string empty; a missing
    // parent folder for KeepCopy gives ERROR_PATH_NOT_FOUND.
    EXPECT_FALSE(MoveAside(FromHost(tree.Host("missing")), &kept));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(kept, "");
    EXPECT_FALSE(KeepCopy(FromHost(tree.Host("no/such/folder/s.xml")), "x", &kept));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    // The fault fails KeepCopy once for paths matching "s.xml"; the failed write must leave no
    // .bak behind, and ClearFaults stops the fault from reaching later tests.
    InjectFault("KeepCopy", ERROR_DISK_FULL, "s.xml", 1);
    EXPECT_FALSE(KeepCopy(FromHost(tree.Host("s.xml")), "x", &kept));
    EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
    EXPECT_FALSE(tree.Exists("s.xml.bak"));
    ClearFaults();
}

}  // namespace
