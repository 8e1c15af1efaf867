// The wiring check the program's own wiring test relies on: it must fail on
// each way a hook can be left wrong.

#include "app/ZQCompositionRoot.h"

#include "common/ZQHook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ZQProbe {
public:
    virtual ~ZQProbe() = default;
    virtual bool Work() = 0;
    /// Waits for a later piece; its stand-in body answers false.
    virtual bool Later() { return false; }
};

class ZQProbeStandIn : public ZQProbe {
public:
    bool Work() override { return false; }
};

class ZQDoesTheWork final : public ZQProbe {
public:
    bool Work() override { return true; }
};

// Overrides one member and silently keeps the stand-in's other answers.
class ZQLeansOnTheStandIn final : public ZQProbeStandIn {
public:
    bool Later() override { return true; }
};

class ZQBuildsTheLaterPiece final : public ZQProbe {
public:
    bool Work() override { return true; }
    bool Later() override { return true; }
};

using Pending = std::vector<ZQCompositionRoot::PendingHook>;

std::vector<std::string> Check(const ZQHookBase& hook, const Pending& pending)
{
    return ZQCompositionRoot::CheckWiring({&hook}, pending);
}

TEST(ZQCompositionRootTest, TheWiringCheckFailsOnEveryWayAHookIsLeftWrong)
{
    ZQProbeStandIn standIn;
    ZQHook<ZQProbe> hook("ZQProbe", standIn);
    ZQDoesTheWork worker;
    ZQLeansOnTheStandIn leaning;

    const Pending none;
    const Pending wholeHook = {{"ZQProbe", "プローブ"}};
    const Pending laterMember = {{"ZQProbe::Later", "後の機能", InheritsStandIn<ZQProbe>(&ZQDoesTheWork::Later)}};
    const Pending laterBuilt = {
        {"ZQProbe::Later", "後の機能", InheritsStandIn<ZQProbe>(&ZQBuildsTheLaterPiece::Later)}};
    const Pending wordless = {{"ZQProbe", ""}};

    // Sound: installed with what does the work, or pending and left alone.
    hook.Install(&worker);
    EXPECT_TRUE(Check(hook, none).empty());
    EXPECT_TRUE(Check(hook, laterMember).empty());
    hook.Install(nullptr);
    EXPECT_TRUE(Check(hook, wholeHook).empty());

    struct Row {
        const char* what;
        ZQProbe* installed;
        const Pending& pending;
        const char* fault;
    };
    const Row rows[] = {
        {"forgotten", nullptr, none, "ZQProbe: neither installed nor pending"},
        {"pending, yet installed", &worker, wholeHook, "ZQProbe: installed, yet listed as pending"},
        {"a stand-in answers silently", &leaning, none,
         "ZQProbe: what is installed inherits the stand-in's answers"},
        {"the stand-in itself", &standIn, none, "ZQProbe: what is installed inherits the stand-in's answers"},
        {"the later piece built", &worker, laterBuilt, "ZQProbe::Later: built, yet listed as pending"},
        {"no words", nullptr, wordless, "ZQProbe: pending without the words the program says"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        hook.Install(row.installed);
        EXPECT_EQ(Check(hook, row.pending), std::vector<std::string>{row.fault});
    }
    hook.Install(nullptr);
}

}  // namespace
