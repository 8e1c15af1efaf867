// A new archive written in place of the old one: what keeps the old one
// from being replaced is told with its reason, and nothing is left beside it.

#include "archivers/core/OutputFile.h"

#include "platform/LastError.h"
#include "platform/VolumeApi.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(OutputFileTest, AnArchiveThatCannotBeReplacedSaysWhyAndLeavesNothingBeside)
{
    ZQTempTree tree;
    tree.Add("a.lzh", "old");
    const std::string archive = plat::FromHost(tree.Host("a.lzh"));
    struct Row {
        const char* what;
        const char* call;  // the step that fails
        plat::DWORD error;
        bool opened;
    };
    const Row rows[] = {
        {"no file can be made beside it", "CreateRewriteFile", plat::ERROR_ACCESS_DENIED, false},
        {"the new file cannot take its place", "CommitRewrite", plat::ERROR_DISK_FULL, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        plat::InjectFault(row.call, row.error);
        {
            zqarc::OutputFile out(archive);
            EXPECT_EQ(out.IsOpen(), row.opened);
            if (out.IsOpen()) {
                EXPECT_TRUE(out.Write("new", 3));
                EXPECT_FALSE(out.Commit());
            }
            EXPECT_NE(out.Problem().find(plat::FormatMessage(row.error)), std::string::npos) << out.Problem();
        }
        plat::ClearFaults();
        EXPECT_EQ(tree.Read("a.lzh"), "old");
        EXPECT_EQ(std::distance(fs::directory_iterator(tree.Root()), fs::directory_iterator()), 1);
    }
}

}  // namespace
