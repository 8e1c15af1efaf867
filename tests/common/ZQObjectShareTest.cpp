/*
 * Shows that ZQObjectShare maps string keys to shared const objects and hands back the very
 * pointer stored. Purge drops only entries whose object no holder outside the map still owns.
 * Insert on an existing key replaces the entry without touching what earlier holders own.
 */
#include "common/ZQObjectShare.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(ZQObjectShareTest, HoldersShareAndPurgeDropsWhatNoHolderKeeps)
{
    ZQObjectShare<std::string> share;
    EXPECT_EQ(share.Find("a"), nullptr);

    auto first = std::make_shared<const std::string>("picture");
    share.Insert("a", first);
    std::shared_ptr<const std::string> second = share.Find("a");
    EXPECT_EQ(second, first);
    // Nothing outside the map keeps this object, so the next Purge removes it.
    share.Insert("b", std::make_shared<const std::string>("unheld"));

    // The shared one stays; the one only the map holds goes.
    share.Purge();
    EXPECT_EQ(share.GetCount(), 1u);
    EXPECT_EQ(share.Find("a"), first);

    first.reset();
    share.Purge();
    EXPECT_EQ(share.GetCount(), 1u) << "the second holder still has it";
    second.reset();
    share.Purge();
    EXPECT_EQ(share.GetCount(), 0u);
}

TEST(ZQObjectShareTest, InsertReplacesAndTheOldHolderKeepsItsObject)
{
    ZQObjectShare<int> share;
    auto old = std::make_shared<const int>(1);
    share.Insert("k", old);
    share.Insert("k", std::make_shared<const int>(2));
    EXPECT_EQ(*share.Find("k"), 2);
    EXPECT_EQ(*old, 1);
    EXPECT_EQ(share.GetCount(), 1u);
}

}  // namespace
