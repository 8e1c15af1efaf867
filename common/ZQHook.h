#pragma once
// A hook is how a lower layer asks a higher one for what only the higher
// one can do (ask the user, show a dialog, run a file command's body). The
// lower layer declares it, the composition root (app/ZQCompositionRoot.cpp)
// installs the higher layer's implementation, and every declared hook can
// be listed, so that a test sees each one installed or listed as pending.
//
// Declare: an interface whose members are pure virtual, except a member
// whose work belongs to a piece of the program that is not built yet: its
// body is the stand-in, which says so (SayNotBuiltYet) where a user asked
// for something and is listed in ZQCompositionRoot::PendingHooks. Beside
// it, in the lower layer's .cpp, a stand-in object that answers as the
// program does before anything is installed (tests of the lower layer run
// on it), the hook, and the two functions callers and the root use:
//     ZQHook<ZQFoo> g_hook("ZQFoo", g_standIn);
//     ZQFoo& Foo() { return g_hook.Get(); }
//     ZQHook<ZQFoo>& FooHook() { return g_hook; }
// Install: one line in ZQCompositionRoot::Connect,
//     Install<ZQAppFoo>(FooHook());
// List: nothing to do; the hook lists itself (ZQHookBase::All), and the
// wiring test fails while it is neither installed nor pending.
//
// Every hook holds its implementation in an atomic pointer: several are
// asked from command and reader threads, an atomic load costs what a plain
// one does, and one rule for all spares every reader the question of which
// threads a hook is asked from. Installing is not a hand-over of work in
// progress, though: install and replace an implementation only while no
// thread can be using the one it replaces (before start-up's threads, in
// a test's set-up and tear-down).
//
// The clock (ZQClock) is no hook: its default is the real clock, and only
// tests replace it.

#include <atomic>
#include <string>
#include <type_traits>
#include <vector>

class ZQHookBase {
public:
    /// Every hook the program holds, in the order they were declared.
    static std::vector<const ZQHookBase*> All();

    /// The interface's name: "ZQFileOperatorBodies".
    const std::string& Name() const { return m_name; }
    /// Something other than the stand-in is installed.
    virtual bool IsInstalled() const = 0;
    /// What is installed is the stand-in, or inherits from its class, so
    /// that some of its members answer as nothing were installed.
    virtual bool InstalledIsStandIn() const = 0;

protected:
    explicit ZQHookBase(std::string name);
    ~ZQHookBase();
    ZQHookBase(const ZQHookBase&) = delete;
    ZQHookBase& operator=(const ZQHookBase&) = delete;

private:
    std::string m_name;
};

template <class Interface>
class ZQHook final : public ZQHookBase {
public:
    /// `standIn`, which the hook answers with while nothing is installed,
    /// must outlive the hook; so must its class's type information.
    template <class StandIn>
    ZQHook(std::string name, StandIn& standIn)
        : ZQHookBase(std::move(name)), m_standIn(standIn), m_isStandIn(&IsA<StandIn>)
    {
    }

    /// The installed implementation, or the stand-in. Any thread.
    Interface& Get() const
    {
        Interface* installed = m_installed.load(std::memory_order_acquire);
        return installed ? *installed : m_standIn;
    }

    /// Installs `implementation` (null: the stand-in again) and answers
    /// what was installed before (null: the stand-in). The caller keeps
    /// ownership.
    Interface* Install(Interface* implementation)
    {
        return m_installed.exchange(implementation, std::memory_order_acq_rel);
    }

    bool IsInstalled() const override { return m_installed.load(std::memory_order_acquire) != nullptr; }

    bool InstalledIsStandIn() const override
    {
        Interface* installed = m_installed.load(std::memory_order_acquire);
        return installed && m_isStandIn(*installed);
    }

private:
    template <class StandIn>
    static bool IsA(Interface& object)
    {
        return dynamic_cast<StandIn*>(&object) != nullptr;
    }

    Interface& m_standIn;
    bool (*m_isStandIn)(Interface&);
    std::atomic<Interface*> m_installed{nullptr};
};

/// Whether `member`, named as &Implementation::Member, is still the body
/// `Interface` declares, which is a stand-in: the implementation inherits
/// it instead of doing the work.
/// InheritsStandIn<ZQFileOperatorBodies>(&ZQOperationBodies::CompressMarked)
template <class Interface, class Declarer, class Result, class... Arguments>
constexpr bool InheritsStandIn(Result (Declarer::*)(Arguments...))
{
    return std::is_same_v<Interface, Declarer>;
}

/// "<what>は未実装です": what a stand-in says when the piece of the program
/// that does the work is not built yet.
std::string NotBuiltYetText(const std::string& what);

/// NotBuiltYetText(what) in the status bar. Any thread.
void SayNotBuiltYet(const std::string& what);
