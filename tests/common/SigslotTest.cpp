/*
 * Checks the sigslot signals and receivers by writing each handler call into a shared log of
 * strings and comparing that log with the expected sequence. Receiver records its name and
 * arguments on every call. It can also run a one-shot action from inside a handler, so a test can
 * destroy, disconnect, connect, emit again or throw while a signal is still walking its
 * connections. Signal lifetimes are held in unique_ptr so that destruction can be forced at chosen
 * points between or during emissions.
 */
#include "common/sigslot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A receiver that writes each call into a shared log; `onCall` lets a test
// act from inside a handler.
class Receiver : public sigslot::has_slots {
public:
    Receiver(std::string name, Log& log) : m_name(std::move(name)), m_log(&log) {}

    void OnNothing() { Record(""); }
    void OnInt(int value) { Record(std::to_string(value)); }
    void OnText(const char* text) { Record(text); }
    void OnTwo(int a, int b) { Record(std::to_string(a) + "," + std::to_string(b)); }
    void OnThree(int a, int b, const char* text) { Record(std::to_string(a) + "," + std::to_string(b) + "," + text); }

    /// Runs once, at the next call; it may destroy this receiver.
    std::function<void()> onCall;

private:
    void Record(const std::string& what)
    {
        // No-argument handlers log the bare name, so one emission of s0 yields "b" while
        // s1.Emit(7) on receiver a yields "a:7".
        m_log->push_back(what.empty() ? m_name : m_name + ":" + what);
        if (onCall) {
            // The action is moved out and onCall cleared before it runs. That makes it one-shot
            // even if it emits back into this receiver. It also keeps the callable alive in a
            // local if the action destroys this receiver and with it the member.
            const std::function<void()> action = std::exchange(onCall, nullptr);
            // After this call the receiver may no longer exist, so nothing after it touches a
            // member.
            action();
        }
    }

    std::string m_name;
    Log* m_log;
};

// Both signals have empty connection lists; the test passes as long as Emit neither crashes nor
// throws.
TEST(Sigslot, EmitWithoutConnectionsDoesNothing)
{
    sigslot::signal0 nothing;
    nothing.Emit();
    sigslot::signal3<int, int, const char*> three;
    three.Emit(1, 2, "x");
}

TEST(Sigslot, EveryKindCallsInConnectionOrder)
{
    Log log;
    Receiver a("a", log);
    Receiver b("b", log);
    sigslot::signal0 s0;
    sigslot::signal1<int> s1;
    sigslot::signal1<const char*> s1text;
    sigslot::signal2<int, int> s2;
    sigslot::signal3<int, int, const char*> s3;

    s0.Connect(&b, &Receiver::OnNothing);
    s0.Connect(&a, &Receiver::OnNothing);
    // A duplicate pair is kept as a separate connection and called again in its place, giving "b",
    // "a", "b".
    s0.Connect(&b, &Receiver::OnNothing);  // a second connection of the same pair
    s1.Connect(&a, &Receiver::OnInt);
    s1text.Connect(&b, &Receiver::OnText);
    s2.Connect(&a, &Receiver::OnTwo);
    s3.Connect(&b, &Receiver::OnThree);

    s0.Emit();
    s1.Emit(7);
    s1text.Emit("tab");
    s2.Emit(3, 4);
    s3.Emit(5, 6, "z");
    EXPECT_EQ(log, (Log{"b", "a", "b", "a:7", "b:tab", "a:3,4", "b:5,6,z"}));
}

// Three objects, a signal and two receivers, destroyed in every order with
// emissions in between: only living receivers are called, and nobody
// touches a destroyed peer (the sanitizers see to that).
TEST(Sigslot, DestructionInEveryOrder)
{
    // Starting sorted, next_permutation walks all six destruction orders before it returns false.
    std::vector<int> order = {0, 1, 2};  // 0 the signal, 1 and 2 the receivers
    do {
        SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
        Log log;
        auto signal = std::make_unique<sigslot::signal1<int>>();
        std::unique_ptr<Receiver> receivers[2] = {std::make_unique<Receiver>("r1", log),
                                                  std::make_unique<Receiver>("r2", log)};
        signal->Connect(receivers[0].get(), &Receiver::OnInt);
        signal->Connect(receivers[1].get(), &Receiver::OnInt);
        // r1 is connected twice, first and third, which is why the expected log below checks
        // receivers[0] in two places.
        signal->Connect(receivers[0].get(), &Receiver::OnInt);

        for (const int which : order) {
            if (which == 0)
                signal.reset();
            else
                receivers[which - 1].reset();
            // Once the signal is gone, the remaining resets only check that a receiver's
            // destructor does not reach into the destroyed signal.
            if (!signal)
                continue;
            log.clear();
            signal->Emit(1);
            Log expected;
            if (receivers[0])
                expected.push_back("r1:1");
            if (receivers[1])
                expected.push_back("r2:1");
            if (receivers[0])
                expected.push_back("r1:1");
            EXPECT_EQ(log, expected);
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(Sigslot, OneReceiverOnManySignalsOutlivedByEither)
{
    Log log;
    auto first = std::make_unique<sigslot::signal0>();
    auto second = std::make_unique<sigslot::signal2<int, int>>();
    auto receiver = std::make_unique<Receiver>("r", log);
    first->Connect(receiver.get(), &Receiver::OnNothing);
    second->Connect(receiver.get(), &Receiver::OnTwo);
    first.reset();
    second->Emit(1, 2);
    receiver.reset();
    second->Emit(3, 4);
    second.reset();
    EXPECT_EQ(log, (Log{"r:1,2"}));
}

// A handler destroys or disconnects receivers while the signal walks its
// list: each row names who is removed, by which receiver's handler, and
// what the first and a second emission log.
TEST(Sigslot, HandlersRemoveReceiversDuringEmit)
{
    enum class How { Destroy, Disconnect };
    struct Row {
        const char* name;
        int actor;   // whose handler acts
        int victim;  // who goes
        How how;
        Log first, second;
    };
    // Worked row "destroys a later one": r0's handler destroys r2 before the walk reaches it, so
    // the first emission logs only r0 and r1. In "destroys an earlier one", r0 has already run
    // when r2 acts, so only the second emission lacks r0.
    const Row rows[] = {
        {"destroys itself", 1, 1, How::Destroy, {"r0:1", "r1:1", "r2:1"}, {"r0:2", "r2:2"}},
        {"destroys a later one", 0, 2, How::Destroy, {"r0:1", "r1:1"}, {"r0:2", "r1:2"}},
        {"destroys an earlier one", 2, 0, How::Destroy, {"r0:1", "r1:1", "r2:1"}, {"r1:2", "r2:2"}},
        {"disconnects itself", 1, 1, How::Disconnect, {"r0:1", "r1:1", "r2:1"}, {"r0:2", "r2:2"}},
        {"disconnects a later one", 0, 1, How::Disconnect, {"r0:1", "r2:1"}, {"r0:2", "r2:2"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Log log;
        sigslot::signal1<int> signal;
        std::unique_ptr<Receiver> receivers[3];
        for (int i = 0; i < 3; ++i) {
            receivers[i] = std::make_unique<Receiver>("r" + std::to_string(i), log);
            signal.Connect(receivers[i].get(), &Receiver::OnInt);
        }
        // The lambda takes receivers and signal by reference because it must change them. It takes
        // victim and how by value because row belongs to the loop.
        receivers[row.actor]->onCall = [&, victim = row.victim, how = row.how] {
            if (how == How::Destroy)
                receivers[victim].reset();
            else
                signal.DisconnectReceiver(receivers[victim].get());
        };
        signal.Emit(1);
        EXPECT_EQ(log, row.first);
        log.clear();
        signal.Emit(2);
        EXPECT_EQ(log, row.second);
    }
}

TEST(Sigslot, NestedEmitAndConnectDuringEmit)
{
    Log log;
    sigslot::signal1<int> signal;
    auto outer = std::make_unique<Receiver>("outer", log);
    auto inner = std::make_unique<Receiver>("inner", log);
    Receiver late("late", log);
    signal.Connect(outer.get(), &Receiver::OnInt);
    signal.Connect(inner.get(), &Receiver::OnInt);

    // The outer handler emits again; inside that, the inner handler
    // destroys the outer receiver, whose outer call is still on the stack.
    outer->onCall = [&] {
        inner->onCall = [&] {
            outer.reset();
            signal.Connect(&late, &Receiver::OnInt);
        };
        signal.Emit(2);
    };
    signal.Emit(1);
    // Trace: outer:1 runs and emits 2. The nested walk logs outer:2 (its action is already
    // cleared) and then inner:2, whose action destroys outer and connects late. late:2 shows that
    // the nested walk reaches a connection added during it. The outer walk then skips the
    // destroyed receiver and goes on with inner:1 and late:1.
    EXPECT_EQ(log, (Log{"outer:1", "outer:2", "inner:2", "late:2", "inner:1", "late:1"}));
    log.clear();
    signal.Emit(3);
    // The destroyed outer receiver's connection is gone for good; the late connection stays.
    EXPECT_EQ(log, (Log{"inner:3", "late:3"}));
}

TEST(Sigslot, HandlerThatThrowsLeavesTheSignalUsable)
{
    Log log;
    sigslot::signal0 signal;
    auto victim = std::make_unique<Receiver>("victim", log);
    Receiver thrower("thrower", log);
    signal.Connect(&thrower, &Receiver::OnNothing);
    signal.Connect(victim.get(), &Receiver::OnNothing);
    thrower.onCall = [&] {
        victim.reset();
        throw std::runtime_error("handler failed");
    };
    // The exception leaves Emit after the victim is destroyed, in the middle of the walk.
    EXPECT_THROW(signal.Emit(), std::runtime_error);
    log.clear();
    signal.Emit();
    // The victim's connection was dropped despite the throw. thrower's action was cleared before
    // it ran, so this emission does not throw again.
    EXPECT_EQ(log, (Log{"thrower"}));
}

TEST(Sigslot, CopiedReceiversAndSignalsKeepTheirConnections)
{
    Log log;
    sigslot::signal1<int> signal;
    auto original = std::make_unique<Receiver>("orig", log);
    signal.Connect(original.get(), &Receiver::OnInt);

    // The copied receiver gets its own connection to the signal, so signal.Emit(1) logs orig:1
    // twice. copiedSignal, made afterwards, copies both connections.
    auto copy = std::make_unique<Receiver>(*original);  // also named "orig"
    auto copiedSignal = std::make_unique<sigslot::signal1<int>>(signal);
    signal.Emit(1);
    copiedSignal->Emit(2);
    EXPECT_EQ(log, (Log{"orig:1", "orig:1", "orig:2", "orig:2"}));

    original.reset();
    log.clear();
    signal.Emit(3);
    copiedSignal->Emit(4);
    // Destroying the original removes its connection from both signals, leaving only the copy on
    // each.
    EXPECT_EQ(log, (Log{"orig:3", "orig:4"}));

    copiedSignal.reset();
    copy.reset();
    log.clear();
    signal.Emit(5);
    // The copy's connection went with the copied signal and with the copy itself, so nothing is
    // left on the first signal.
    EXPECT_TRUE(log.empty());
}

TEST(Sigslot, DisconnectAllLeavesReceiversFree)
{
    Log log;
    sigslot::signal0 signal;
    auto receiver = std::make_unique<Receiver>("r", log);
    signal.Connect(receiver.get(), &Receiver::OnNothing);
    signal.DisconnectAll();
    // After DisconnectAll the emission reaches no receiver.
    signal.Emit();
    receiver.reset();  // must not reach back into the signal's old list
    signal.Emit();
    EXPECT_TRUE(log.empty());
}

}  // namespace
