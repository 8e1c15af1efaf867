/*
 * Tests how a drive's remote name is worked out. RemoteNameOf matches a host folder against a list
 * of network shares and builds a backslash-separated server and share name from it.
 * WNetGetConnection reports why a drive has no such name. The first test gives a fixed share list,
 * so it needs no real mounts; the second maps a temporary folder to a drive letter.
 */
#include "platform/NetworkApi.h"

#include "platform/LastError.h"
#include "platform/detail/RemoteName.h"
#include "tests/support/ZQScopedDrives.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plat::detail::NetworkShare;

TEST(NetworkApiTest, ADrivesRemoteNameIsTheShareThatHoldsItsFolder)
{
    // Each share gives the server, the share name, the path segments inside the share, and the
    // host folder it is mounted on. The fourth share mounts a subfolder of the first.
    const std::vector<NetworkShare> shares = {
        {"srv", "pub", {}, "/mnt/pub"},
        {"srv", "home", {"alice"}, "/mnt/alice"},
        {"nas", "media", {}, "/run/user/0/gvfs/smb-share:server=nas,share=media"},
        {"srv", "pub", {"deep"}, "/mnt/pub/deep"},
    };
    struct Row {
        const char* hostRoot;
        const char* remote;
    };
    // Segments below a mount point follow the share name. /mnt/pubx only starts like /mnt/pub and
    // must not match. /mnt/home lies under no share.
    const Row rows[] = {
        {"/mnt/pub", "\\\\srv\\pub"},
        {"/mnt/pub/docs/2024", "\\\\srv\\pub\\docs\\2024"},
        {"/mnt/pub/deep/x", "\\\\srv\\pub\\deep\\x"},
        {"/mnt/alice", "\\\\srv\\home\\alice"},
        {"/run/user/0/gvfs/smb-share:server=nas,share=media/films", "\\\\nas\\media\\films"},
        {"/mnt/pub/a:b", "\\\\srv\\pub\\a\xEF\x80\xBA" "b"},
        {"/mnt/pubx", ""},
        {"/home", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.hostRoot);
        EXPECT_EQ(plat::detail::RemoteNameOf(row.hostRoot, shares), row.remote);
    }
}

TEST(NetworkApiTest, DrivesThatAreNoShareAndLettersWithoutADrive)
{
    ZQTempTree tree({"x/"});
    ZQScopedDrives drives({{'T', tree.Root()}});
    std::string remote = "unchanged";
    // A drive on a plain local folder exists but is no share, so it gives ERROR_NOT_CONNECTED,
    // also as the last error. A letter with no drive, an empty name and a server path are all bad
    // devices.
    EXPECT_EQ(plat::WNetGetConnection("T:", &remote), plat::ERROR_NOT_CONNECTED);
    EXPECT_EQ(plat::GetLastError(), plat::ERROR_NOT_CONNECTED);
    EXPECT_EQ(plat::WNetGetConnection("Q:", &remote), plat::ERROR_BAD_DEVICE);
    EXPECT_EQ(plat::WNetGetConnection("", &remote), plat::ERROR_BAD_DEVICE);
    EXPECT_EQ(plat::WNetGetConnection("\\\\srv", &remote), plat::ERROR_BAD_DEVICE);
    // No failing call writes to the output string.
    EXPECT_EQ(remote, "unchanged");
}

}  // namespace
