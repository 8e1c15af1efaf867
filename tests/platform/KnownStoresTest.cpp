#include "platform/detail/KnownStores.h"

#include "platform/WinTypes.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace plat;
using namespace plat::detail;

struct statx Entry(std::uint64_t inode, std::int64_t changed)
{
    struct statx st {};
    st.stx_mask = STATX_INO | STATX_CTIME | STATX_BTIME;
    st.stx_ino = inode;
    st.stx_ctime.tv_sec = changed;
    st.stx_btime.tv_sec = changed - 100;
    return st;
}

class OpenFolder {
public:
    explicit OpenFolder(const std::string& host) : m_fd(::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~OpenFolder() { ::close(m_fd); }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

TEST(KnownStoresTest, AnEntryUnchangedSinceTheLastListingNeedsNoRead)
{
    ZQTempTree tree;
    const OpenFolder folder(tree.Root());
    EXPECT_EQ(KnownStores::Of(folder.Fd()), nullptr);

    const std::int64_t listed = KnownStores::ListingStarts();
    const struct statx hidden = Entry(7, listed - 3600);
    StoredAttributes store;
    store.bits = FILE_ATTRIBUTE_HIDDEN;
    KnownStores::Remember(folder.Fd(), listed, {KnownStore{StampOf(hidden), store}});
    const std::shared_ptr<const KnownStores> known = KnownStores::Of(folder.Fd());
    ASSERT_NE(known, nullptr);

    struct Row {
        const char* what;
        struct statx entry;
        bool answered;
        DWORD bits;
    };
    const Row rows[] = {
        {"no store, unchanged for an hour", Entry(5, listed - 3600), true, 0},
        {"changed since the listing began", Entry(5, listed), false, 0},
        {"changed just before it began", Entry(5, listed - 2), false, 0},
        {"its store, unchanged", hidden, true, FILE_ATTRIBUTE_HIDDEN},
        {"its store, changed", Entry(7, listed - 60), false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        StoredAttributes found;
        found.bits = 0xFF;
        EXPECT_EQ(known->Find(row.entry, &found), row.answered);
        if (row.answered) {
            EXPECT_EQ(found.bits, row.bits);
        }
    }
}

TEST(KnownStoresTest, AFolderOfAFileSystemWithoutTrustedChangeTimesIsNeverRemembered)
{
    const OpenFolder folder("/proc/self");
    KnownStores::Remember(folder.Fd(), KnownStores::ListingStarts(), {});
    EXPECT_EQ(KnownStores::Of(folder.Fd()), nullptr);
}

}  // namespace
