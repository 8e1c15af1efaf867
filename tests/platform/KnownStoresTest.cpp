/*
 * Tests KnownStores, a per-folder record keyed by an open folder descriptor that tells which
 * directory entries carry stored attributes, stamped with the time a listing began. Remember saves
 * what a listing found and Of returns the shared record, or null. Find answers for an entry only
 * when its statx stamp shows it unchanged since well before the listing. A large enough listing is
 * also saved through EncodeStoreRecord and SaveStoreRecord under a FolderKey. DecodeStoreRecord
 * and LoadStoreRecord refuse any record that looks doubtful.
 */
#include "platform/detail/KnownStores.h"

#include "platform/TimeApi.h"
#include "platform/detail/StoreRecords.h"

#include "platform/WinTypes.h"
#include "tests/support/ZQTempTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace plat;
using namespace plat::detail;

// Builds a statx with inode and change time set, birth time 100 seconds earlier and a mask marking
// all three valid, so a test can place an entry at any time relative to the listing.
struct statx Entry(std::uint64_t inode, std::int64_t changed)
{
    struct statx st {};
    st.stx_mask = STATX_INO | STATX_CTIME | STATX_BTIME;
    st.stx_ino = inode;
    st.stx_ctime.tv_sec = changed;
    st.stx_btime.tv_sec = changed - 100;
    return st;
}

// Keeps a directory descriptor open for a whole test, since records are keyed by descriptor;
// copying is deleted so the descriptor is closed once.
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
    // A folder never remembered has no record.
    EXPECT_EQ(KnownStores::Of(folder.Fd()), nullptr);

    const std::int64_t listed = KnownStores::ListingStarts();
    const struct statx hidden = Entry(7, listed - 3600);
    StoredAttributes store;
    store.bits = FILE_ATTRIBUTE_HIDDEN;
    KnownStores::Remember(folder.Fd(), listed, {KnownStore{StampOf(hidden), store}}, 1);
    const std::shared_ptr<const KnownStores> known = KnownStores::Of(folder.Fd());
    ASSERT_NE(known, nullptr);

    struct Row {
        const char* what;
        struct statx entry;
        bool answered;
        DWORD bits;
    };
    // With the listing started at listed, an entry changed an hour earlier is answered from the
    // record, while one changed at the start or even two seconds before is not. An entry with a
    // store is answered only while its stamp equals the remembered one; inode 7 changed 60 seconds
    // before no longer matches.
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
        // found starts at 0xFF so an answer that left bits unset would be caught; an entry without
        // a store must report 0.
        found.bits = 0xFF;
        EXPECT_EQ(known->Find(row.entry, &found), row.answered);
        if (row.answered) {
            EXPECT_EQ(found.bits, row.bits);
        }
    }
}

TEST(KnownStoresTest, AFolderOfAFileSystemWithoutTrustedChangeTimesIsNeverRemembered)
{
    // /proc/self lies on procfs; even with kKeptEntries as the last argument, Remember leaves no
    // record for it.
    const OpenFolder folder("/proc/self");
    KnownStores::Remember(folder.Fd(), KnownStores::ListingStarts(), {}, KnownStores::kKeptEntries);
    EXPECT_EQ(KnownStores::Of(folder.Fd()), nullptr);
}

KnownStore HiddenStore(std::uint64_t inode)
{
    KnownStore entry{StampOf(Entry(inode, 1000)), {}};
    entry.stored.bits = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    entry.stored.hasCreation = true;
    entry.stored.creation = U64ToFileTime(123456789);
    return entry;
}

// What a listing of a large folder learnt is there for the next process;
// a small folder's stays in this one.
TEST(KnownStoresTest, ALargeListingIsKeptForTheNextProcess)
{
    ZQTempTree tree;
    tree.Add("large/");
    tree.Add("small/");
    const OpenFolder large(tree.Host("large"));
    const OpenFolder small(tree.Host("small"));
    const std::int64_t listed = KnownStores::ListingStarts();
    // The large folder is remembered with kKeptEntries as the last argument and the small one with
    // one less, which decides between a saved record and none.
    KnownStores::Remember(large.Fd(), listed, {HiddenStore(7)}, KnownStores::kKeptEntries);
    KnownStores::Remember(small.Fd(), listed, {HiddenStore(7)}, KnownStores::kKeptEntries - 1);

    FolderKey key;
    ASSERT_TRUE(FolderKeyOf(large.Fd(), &key));
    StoreRecord kept;
    ASSERT_TRUE(LoadStoreRecord(key, &kept));
    // The saved record must carry the listing time, the stamp, both attribute bits and the
    // creation time through its encoding.
    EXPECT_EQ(kept.listedAt, listed);
    ASSERT_EQ(kept.withStore.size(), 1u);
    EXPECT_EQ(kept.withStore[0].stamp, HiddenStore(7).stamp);
    EXPECT_EQ(kept.withStore[0].stored.bits, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    EXPECT_TRUE(kept.withStore[0].stored.hasCreation);
    EXPECT_EQ(FileTimeToU64(kept.withStore[0].stored.creation), 123456789u);

    ASSERT_TRUE(FolderKeyOf(small.Fd(), &key));
    EXPECT_FALSE(LoadStoreRecord(key, &kept));
}

// A kept record is a cache: anything doubtful about it is not used.
TEST(KnownStoresTest, ADoubtfulRecordIsNotUsed)
{
    const FolderKey folder{1, 2, 3};
    const std::int64_t now = KnownStores::ListingStarts();
    // A record decodes only against the FolderKey it was encoded for, so the same bytes fail for
    // key {1, 2, 4}.
    const std::string good = EncodeStoreRecord(folder, StoreRecord{now, {HiddenStore(5), HiddenStore(6)}});
    StoreRecord decoded;
    ASSERT_TRUE(DecodeStoreRecord(good, folder, &decoded));
    EXPECT_EQ(decoded.withStore.size(), 2u);

    std::string flipped = good;
    // One bit flipped at byte 40 must be enough to make the record fail to decode.
    flipped[40] ^= 1;
    const struct {
        const char* what;
        std::string kept;
        FolderKey folder;
    } rows[] = {
        {"another folder", good, FolderKey{1, 2, 4}},
        {"cut short", good.substr(0, good.size() - 9), folder},
        {"a byte changed", flipped, folder},
        {"empty", "", folder},
        {"something else", std::string(good.size(), 'x'), folder},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_FALSE(DecodeStoreRecord(row.kept, row.folder, &decoded));
    }

    // Kept at a time the clock has not reached again: the clock went back.
    const FolderKey ahead{9, 9, 9};
    // A record listed an hour after now means the clock went back since it was saved, so it is
    // refused; saved with the current time, it loads again.
    SaveStoreRecord(ahead, StoreRecord{now + 3600, {}});
    EXPECT_FALSE(LoadStoreRecord(ahead, &decoded));
    SaveStoreRecord(ahead, StoreRecord{now, {}});
    EXPECT_TRUE(LoadStoreRecord(ahead, &decoded));
}

}  // namespace
