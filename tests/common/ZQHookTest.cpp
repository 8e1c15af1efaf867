/*
 * Checks that a ZQHook answers through the object passed to its constructor until another is
 * installed, that Install returns the pointer installed before it (null at first) and that
 * installing null goes back to the constructor's object. The hook also appears in ZQHookBase::All
 * under its name only while it is alive.
 */
#include "common/ZQHook.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ZQAnswer {
public:
    virtual ~ZQAnswer() = default;
    virtual int Get() = 0;
};

class ZQNoAnswer final : public ZQAnswer {
public:
    int Get() override { return 0; }
};

class ZQSeven final : public ZQAnswer {
public:
    int Get() override { return 7; }
};

// Scans the live hook registry by name; used after the hook's scope ends to show that destruction
// takes it off the list.
bool Listed(const std::string& name)
{
    for (const ZQHookBase* hook : ZQHookBase::All()) {
        if (hook->Name() == name)
            return true;
    }
    return false;
}

TEST(ZQHookTest, AnswersWithTheStandInUntilInstalledAndListsItselfWhileItLives)
{
    {
        ZQNoAnswer standIn;
        ZQSeven installed;
        ZQHook<ZQAnswer> hook("ZQAnswer", standIn);
        EXPECT_TRUE(Listed("ZQAnswer"));
        EXPECT_EQ(hook.Get().Get(), 0);
        EXPECT_FALSE(hook.IsInstalled());

        EXPECT_EQ(hook.Install(&installed), nullptr);
        EXPECT_EQ(hook.Get().Get(), 7);
        EXPECT_TRUE(hook.IsInstalled());
        EXPECT_FALSE(hook.InstalledIsStandIn());

        EXPECT_EQ(hook.Install(nullptr), &installed);
        EXPECT_EQ(hook.Get().Get(), 0);
    }
    EXPECT_FALSE(Listed("ZQAnswer"));
}

}  // namespace
