#pragma once
// Signals and slots: a signal keeps a list of connections, each binding one
// receiver object to one of its member functions; emitting the signal calls
// them all in connection order. Receivers derive has_slots; receivers and
// signals forget each other when either is destroyed, in either order.
//
// Each signal and receiver has its own re-entrant lock, but the facility is
// meant for one thread. Where both are locked, the signal's lock is always
// taken first: connecting, disconnecting, copying and destroying a receiver
// hold the receiver's lock only to read or change its own list of signals.
//
// A handler runs while the signal's lock is held. It may emit signals,
// connect receivers, and destroy or disconnect any receiver (its own too):
// connections removed during an emission are only marked dead and are
// swept when the outermost emission of that signal ends. It must not
// destroy the signal that called it.
//
// signal0 to signal3 take that many arguments; they are one template.

#include <list>
#include <memory>
#include <mutex>
#include <set>

namespace sigslot {

/// One re-entrant lock per object.
class multi_threaded_local {
public:
    multi_threaded_local() = default;
    // A copy gets a lock of its own.
    multi_threaded_local(const multi_threaded_local&) {}
    multi_threaded_local& operator=(const multi_threaded_local&) = delete;
    virtual ~multi_threaded_local() = default;

    virtual void lock() { m_mutex.lock(); }
    virtual void unlock() { m_mutex.unlock(); }

private:
    // Mutable: copying locks the original, which the copy sees as const.
    mutable std::recursive_mutex m_mutex;
};

class has_slots;

/// What a receiver knows of the signals it is connected to.
class _signal_base : public multi_threaded_local {
public:
    _signal_base() = default;
    _signal_base(const _signal_base& other) : multi_threaded_local(other) {}
    /// Drops every connection of `receiver` and makes it forget this signal.
    virtual void DisconnectReceiver(has_slots* receiver) = 0;
    /// Gives `newReceiver` a copy of each connection of `oldReceiver`.
    virtual void DuplicateReceiver(const has_slots* oldReceiver, has_slots* newReceiver) = 0;
};

/// The base of every receiver.
class has_slots : public multi_threaded_local {
public:
    has_slots() = default;
    /// A copy is connected wherever the original is.
    has_slots(const has_slots& other) : multi_threaded_local(other)
    {
        for (_signal_base* sender : other.Senders())
            sender->DuplicateReceiver(&other, this);
    }
    has_slots& operator=(const has_slots&) = delete;

    ~has_slots() override
    {
        // Each signal calls RemoveSender back, under its own lock.
        for (_signal_base* sender : Senders())
            sender->DisconnectReceiver(this);
    }

    void AddSender(_signal_base* sender)
    {
        std::lock_guard<multi_threaded_local> guard(*this);
        m_senders.insert(sender);
    }

    void RemoveSender(_signal_base* sender)
    {
        std::lock_guard<multi_threaded_local> guard(*this);
        m_senders.erase(sender);
    }

private:
    std::set<_signal_base*> Senders() const
    {
        std::lock_guard<multi_threaded_local> guard(const_cast<has_slots&>(*this));
        return m_senders;
    }

    std::set<_signal_base*> m_senders;
};

/// One connection of a signal taking Args.
template <class... Args>
class _connection_base {
public:
    virtual ~_connection_base() = default;
    virtual has_slots* GetReceiver() const = 0;
    virtual void Emit(Args... args) = 0;
    virtual std::unique_ptr<_connection_base> Clone() const = 0;
    virtual std::unique_ptr<_connection_base> DuplicateFor(has_slots* newReceiver) const = 0;
};

/// Binds a receiver of class Dest to one of its member functions. The
/// receiver is kept as its has_slots part and becomes a Dest only when
/// called: a receiver being copied is not a Dest yet when its connections
/// are duplicated.
template <class Dest, class... Args>
class _connection : public _connection_base<Args...> {
public:
    using Method = void (Dest::*)(Args...);

    _connection(has_slots* receiver, Method method) : m_receiver(receiver), m_method(method) {}

    has_slots* GetReceiver() const override { return m_receiver; }
    void Emit(Args... args) override { (static_cast<Dest*>(m_receiver)->*m_method)(args...); }
    std::unique_ptr<_connection_base<Args...>> Clone() const override
    {
        return std::make_unique<_connection>(m_receiver, m_method);
    }
    std::unique_ptr<_connection_base<Args...>> DuplicateFor(has_slots* newReceiver) const override
    {
        return std::make_unique<_connection>(newReceiver, m_method);
    }

private:
    has_slots* m_receiver;
    Method m_method;
};

/// The connection list of a signal taking Args.
template <class... Args>
class _signal_base_n : public _signal_base {
public:
    _signal_base_n() = default;
    /// A copy of a signal has the same connections.
    _signal_base_n(const _signal_base_n& other) : _signal_base(other)
    {
        std::lock_guard<multi_threaded_local> guard(const_cast<_signal_base_n&>(other));
        for (const Entry& entry : other.m_connections) {
            if (!entry.dead)
                Add(entry.connection->Clone());
        }
    }
    _signal_base_n& operator=(const _signal_base_n&) = delete;

    ~_signal_base_n() override { DisconnectAll(); }

    /// Every receiver forgets this signal; the list is emptied.
    void DisconnectAll()
    {
        std::lock_guard<multi_threaded_local> guard(*this);
        for (Entry& entry : m_connections) {
            if (!entry.dead)
                entry.connection->GetReceiver()->RemoveSender(this);
            entry.dead = true;
        }
        Sweep();
    }

    void DisconnectReceiver(has_slots* receiver) override
    {
        std::lock_guard<multi_threaded_local> guard(*this);
        for (Entry& entry : m_connections) {
            if (!entry.dead && entry.connection->GetReceiver() == receiver)
                entry.dead = true;
        }
        receiver->RemoveSender(this);
        Sweep();
    }

    void DuplicateReceiver(const has_slots* oldReceiver, has_slots* newReceiver) override
    {
        std::lock_guard<multi_threaded_local> guard(*this);
        // Only the connections there are now: the duplicates go to the end.
        const std::size_t count = m_connections.size();
        auto entry = m_connections.begin();
        for (std::size_t i = 0; i < count; ++i, ++entry) {
            if (!entry->dead && entry->connection->GetReceiver() == oldReceiver)
                Add(entry->connection->DuplicateFor(newReceiver));
        }
    }

protected:
    void Add(std::unique_ptr<_connection_base<Args...>> connection)
    {
        has_slots* receiver = connection->GetReceiver();
        m_connections.push_back(Entry{std::move(connection), false});
        receiver->AddSender(this);
    }

    void EmitAll(Args... args)
    {
        std::lock_guard<multi_threaded_local> guard(*this);
        const EmitScope scope(*this);
        // A list keeps its iterators while handlers append or mark entries.
        for (Entry& entry : m_connections) {
            if (!entry.dead)
                entry.connection->Emit(args...);
        }
    }

private:
    struct Entry {
        std::unique_ptr<_connection_base<Args...>> connection;
        bool dead;
    };

    // Counts nested emissions and sweeps when the outermost one ends, also
    // when a handler throws.
    class EmitScope {
    public:
        explicit EmitScope(_signal_base_n& signal) : m_signal(signal) { ++m_signal.m_emitDepth; }
        ~EmitScope()
        {
            --m_signal.m_emitDepth;
            m_signal.Sweep();
        }
        EmitScope(const EmitScope&) = delete;
        EmitScope& operator=(const EmitScope&) = delete;

    private:
        _signal_base_n& m_signal;
    };

    // Dead entries stay while an emission walks the list.
    void Sweep()
    {
        if (m_emitDepth == 0)
            m_connections.remove_if([](const Entry& entry) { return entry.dead; });
    }

    std::list<Entry> m_connections;
    int m_emitDepth = 0;
};

/// A signal taking Args.
template <class... Args>
class signal : public _signal_base_n<Args...> {
public:
    /// Appends a connection; connecting the same pair twice calls it twice.
    template <class Dest>
    void Connect(Dest* receiver, void (Dest::*method)(Args...))
    {
        std::lock_guard<multi_threaded_local> guard(*this);
        this->Add(std::make_unique<_connection<Dest, Args...>>(receiver, method));
    }

    /// Calls every connection in order.
    void Emit(Args... args) { this->EmitAll(args...); }
};

using _connection_base0 = _connection_base<>;
template <class A1>
using _connection_base1 = _connection_base<A1>;
template <class A1, class A2>
using _connection_base2 = _connection_base<A1, A2>;
template <class A1, class A2, class A3>
using _connection_base3 = _connection_base<A1, A2, A3>;

template <class Dest>
using _connection0 = _connection<Dest>;
template <class Dest, class A1>
using _connection1 = _connection<Dest, A1>;
template <class Dest, class A1, class A2>
using _connection2 = _connection<Dest, A1, A2>;
template <class Dest, class A1, class A2, class A3>
using _connection3 = _connection<Dest, A1, A2, A3>;

using _signal_base0 = _signal_base_n<>;
template <class A1>
using _signal_base1 = _signal_base_n<A1>;
template <class A1, class A2>
using _signal_base2 = _signal_base_n<A1, A2>;
template <class A1, class A2, class A3>
using _signal_base3 = _signal_base_n<A1, A2, A3>;

using signal0 = signal<>;
template <class A1>
using signal1 = signal<A1>;
template <class A1, class A2>
using signal2 = signal<A1, A2>;
template <class A1, class A2, class A3>
using signal3 = signal<A1, A2, A3>;

}  // namespace sigslot
