// Files written as part files: a copy that is killed, cancelled or refused
// never leaves a partial file under the destination's name, and what a
// killed copy leaves under its part name goes at the next copy of the name.

#include "platform/detail/PartFile.h"

#include "platform/ConsoleApi.h"
#include "platform/FileApi.h"
#include "platform/LastError.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

using namespace plat;
namespace fs = std::filesystem;

std::atomic<bool> g_endRequested{false};

// Runs in a child process: copies `from` to `to` and sends itself `signal`
// halfway. SIGKILL ends it there; for SIGTERM it behaves as the program
// does, cancelling the copy from its end handler, and exits 0.
void CopyAndGetSignalledHalfway(int signal, const std::string& from, const std::string& to, bool unnamed)
{
    if (!unnamed)
        InjectFault("CreateUnnamedFile", ERROR_NOT_SUPPORTED);
    SetConsoleCtrlHandler([](DWORD) { g_endRequested = true; }, TRUE);
    bool sent = false;
    CopyFileEx(from, to, FALSE, [&](std::uint64_t done, std::uint64_t total) {
        if (!sent && done >= total / 2 && done > 0) {
            sent = true;
            ::kill(::getpid(), signal);
        }
        // The handler runs on its own thread: the copy waits for it, as a
        // command waits for its cancel.
        while (sent && !g_endRequested)
            ::usleep(1000);
        return !g_endRequested;
    });
    std::_Exit(0);
}

class PartFileTest : public ::testing::Test {
protected:
    // The child must write into this test's folder, not into one of its
    // own: it goes on from the fork instead of running the test again.
    PartFileTest() { GTEST_FLAG_SET(death_test_style, "fast"); }
    ~PartFileTest() override { ClearFaults(); }

    ZQTempTree m_tree{{"dst/"}};
    ZQScopedDrives m_drives{{{'T', m_tree.Root()}}};
};

TEST_F(PartFileTest, AKilledOrEndedCopyNeverLeavesAPartialFileUnderTheRealName)
{
    const std::string big(12'000'000, 'n');
    m_tree.Add("big.bin", big);
    struct Row {
        const char* what;
        int signal;
        bool unnamed;
        bool overwrite;
    };
    const Row rows[] = {
        {"killed, unnamed, new", SIGKILL, true, false},   {"killed, unnamed, over", SIGKILL, true, true},
        {"killed, named, new", SIGKILL, false, false},    {"killed, named, over", SIGKILL, false, true},
        {"ended, unnamed, new", SIGTERM, true, false},    {"ended, unnamed, over", SIGTERM, true, true},
        {"ended, named, new", SIGTERM, false, false},     {"ended, named, over", SIGTERM, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove_all(m_tree.Host("dst"));
        m_tree.Add("dst/");
        if (row.overwrite)
            m_tree.Add("dst/f.bin", "old contents");
        if (row.signal == SIGKILL) {
            EXPECT_EXIT(CopyAndGetSignalledHalfway(row.signal, "T:\\big.bin", "T:\\dst\\f.bin", row.unnamed),
                        testing::KilledBySignal(SIGKILL), "");
        } else {
            EXPECT_EXIT(CopyAndGetSignalledHalfway(row.signal, "T:\\big.bin", "T:\\dst\\f.bin", row.unnamed),
                        testing::ExitedWithCode(0), "");
        }
        // Under the real name: the old file whole, or nothing.
        if (row.overwrite)
            EXPECT_EQ(m_tree.Read("dst/f.bin"), "old contents");
        else
            EXPECT_FALSE(m_tree.Exists("dst/f.bin"));
        // An unnamed file leaves nothing; a named one that was killed
        // leaves its part file, which an ended copy removes itself.
        const bool leftover = row.signal == SIGKILL && !row.unnamed;
        std::vector<std::string> expected;
        if (leftover)
            expected.push_back(".f.bin.zqy-part");
        if (row.overwrite)
            expected.push_back("f.bin");
        EXPECT_EQ(m_tree.Names("dst"), expected);
        // The next copy onto the name takes the leftover away.
        if (!row.unnamed)
            InjectFault("CreateUnnamedFile", ERROR_NOT_SUPPORTED);
        EXPECT_TRUE(CopyFile("T:\\big.bin", "T:\\dst\\f.bin", FALSE));
        ClearFaults();
        EXPECT_EQ(m_tree.Names("dst"), std::vector<std::string>{"f.bin"});
        EXPECT_TRUE(m_tree.Read("dst/f.bin") == big);
    }
}

// The part name of any name fits, so every file there is can be replaced.
TEST_F(PartFileTest, NamesUpToTheLimitAreOverwrittenWhetherOrNotTheVolumeTakesUnnamedFiles)
{
    std::string japanese;
    for (int i = 0; i < 85; ++i)
        japanese += "\xE3\x81\x82";  // あ, 255 bytes in all
    m_tree.Add("new.txt", "new");
    for (const std::string& name : {std::string(250, 'o'), std::string(255, 'o'), japanese, std::string(255, '\xFE')}) {
        for (const bool unnamed : {true, false}) {
            SCOPED_TRACE(std::to_string(name.size()) + (unnamed ? " unnamed" : " named"));
            fs::remove_all(m_tree.Host("dst"));
            m_tree.Add("dst/" + name, "old");
            if (!unnamed)
                InjectFault("CreateUnnamedFile", ERROR_NOT_SUPPORTED);
            EXPECT_TRUE(CopyFile("T:\\new.txt", "T:\\dst\\" + NameFromHost(name), FALSE)) << GetLastError();
            ClearFaults();
            EXPECT_EQ(m_tree.Read("dst/" + name), "new");
            EXPECT_EQ(m_tree.Names("dst"), std::vector<std::string>{name});
        }
    }
}

// A part file its writer still holds belongs to a copy that is running:
// another copy onto the same name waits its turn instead of taking it.
TEST_F(PartFileTest, APartFileOfALiveWriterIsLeftAlone)
{
    InjectFault("CreateUnnamedFile", ERROR_NOT_SUPPORTED);
    m_tree.Add("a.txt", "alpha");
    int folder = ::open(m_tree.Host("dst").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    {
        detail::PartFile running({folder, "f.txt"});
        ASSERT_EQ(running.Create(0644), ERROR_SUCCESS);
        EXPECT_FALSE(CopyFile("T:\\a.txt", "T:\\dst\\f.txt", FALSE));
        EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
        EXPECT_EQ(m_tree.Names("dst"), std::vector<std::string>{".f.txt.zqy-part"});
    }
    EXPECT_TRUE(m_tree.Names("dst").empty()) << "an unpublished part file goes with its writer";
    EXPECT_TRUE(CopyFile("T:\\a.txt", "T:\\dst\\f.txt", FALSE));
    ::close(folder);
}

TEST(PartNameTest, StaysHiddenRecognisableAndWithinTheLimit)
{
    EXPECT_EQ(detail::PartName("a.txt"), ".a.txt.zqy-part");
    const std::string longAscii(255, 'x');
    const std::string japanese = [] {
        std::string text;
        for (int i = 0; i < 85; ++i)
            text += "\xE3\x81\x82";  // あ, 3 bytes each: 255 bytes
        return text;
    }();
    EXPECT_EQ(detail::PartName(longAscii.substr(0, 240)), "." + longAscii.substr(0, 240) + ".zqy-part");
    for (const std::string& name : {longAscii, japanese}) {
        SCOPED_TRACE(name.size());
        const std::string part = detail::PartName(name);
        EXPECT_LE(part.size(), 255u);
        EXPECT_TRUE(part.starts_with(".") && part.ends_with(".zqy-part"));
        // Cut before a character, never inside one.
        const std::size_t hash = part.rfind('~');
        ASSERT_NE(hash, std::string::npos);
        const std::size_t kept = hash - 1;
        EXPECT_EQ(name.compare(0, kept, part, 1, kept), 0);
        EXPECT_NE(static_cast<unsigned char>(name[kept]) & 0xC0, 0x80u);
    }
    EXPECT_NE(detail::PartName(longAscii), detail::PartName(longAscii.substr(0, 254) + "y"))
        << "two long names sharing their beginning get two part names";
}

}  // namespace
