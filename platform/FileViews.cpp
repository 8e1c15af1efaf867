// Read-only views of open files, and the bus-error handler that keeps them
// readable when another program cuts their file short: the system then
// signals a read of a page beyond the new end, which would end the program.

#include "platform/MemoryApi.h"

#include "platform/detail/Errors.h"
#include "platform/detail/HandleObject.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace plat {
namespace {

// The address range of one view. The handler reads the table without a
// lock at any moment, so a range is in force only while `begin` holds its
// address; `end` changes only while `begin` is kNone.
constexpr std::uintptr_t kNone = UINTPTR_MAX;

struct ViewSlot {
    std::atomic<bool> used{false};
    std::atomic<std::uintptr_t> begin{kNone};
    std::atomic<std::uintptr_t> end{0};
};

static_assert(std::atomic<std::uintptr_t>::is_always_lock_free, "read by a signal handler");

std::array<ViewSlot, kMaxFileViews> g_views;
std::uintptr_t g_pageSize = 0;
struct sigaction g_previous {};
std::once_flag g_installed;

bool IsInView(std::uintptr_t address)
{
    for (const ViewSlot& slot : g_views) {
        for (;;) {
            const std::uintptr_t begin = slot.begin.load();
            const std::uintptr_t end = slot.end.load();
            // Read again: a view unmapped meanwhile may have left a stale end.
            if (slot.begin.load() != begin)
                continue;
            if (begin <= address && address < end)
                return true;
            break;
        }
    }
    return false;
}

// As if this handler had never been installed.
void PassOn(int signal, siginfo_t* info, void* context)
{
    if ((g_previous.sa_flags & SA_SIGINFO) != 0) {
        if (g_previous.sa_sigaction != nullptr)
            g_previous.sa_sigaction(signal, info, context);
        return;
    }
    if (g_previous.sa_handler == SIG_IGN && info->si_code <= 0)
        return;
    if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(signal);
        return;
    }
    // The default action: the signal, blocked while it is handled, ends the
    // program as soon as this returns.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

// A page of a view that the file no longer has becomes a page of zeros,
// and the read that faulted is made again.
void OnBusError(int signal, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    if (info->si_code == BUS_ADRERR && IsInView(address)) {
        void* page = reinterpret_cast<void*>(address & ~(g_pageSize - 1));
        if (::mmap(page, g_pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
            errno = savedErrno;
            return;
        }
    }
    errno = savedErrno;
    PassOn(signal, info, context);
}

void InstallHandler()
{
    g_pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &g_previous);
}

ViewSlot* TakeSlot()
{
    for (ViewSlot& slot : g_views) {
        bool used = false;
        if (slot.used.compare_exchange_strong(used, true))
            return &slot;
    }
    return nullptr;
}

void GiveBack(ViewSlot& slot)
{
    slot.begin = kNone;
    slot.end = 0;
    slot.used = false;
}

}  // namespace

const void* MapViewOfFile(HANDLE file, std::uint64_t size)
{
    const int fd = detail::FileDescriptorOf(file);
    if (fd < 0) {
        detail::Fail(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (size == 0 || size > SIZE_MAX / 2) {
        detail::Fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::call_once(g_installed, InstallHandler);
    ViewSlot* slot = TakeSlot();
    if (slot == nullptr) {
        detail::Fail(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    void* view = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (view == MAP_FAILED) {
        const int error = errno;
        GiveBack(*slot);
        detail::FailErrno(error);
        return nullptr;
    }
    const auto begin = reinterpret_cast<std::uintptr_t>(view);
    // The mapping is whole pages; so is the range the handler mends.
    slot->end = (begin + static_cast<std::size_t>(size) + g_pageSize - 1) & ~(g_pageSize - 1);
    slot->begin = begin;
    return view;
}

BOOL UnmapViewOfFile(const void* view)
{
    const auto begin = reinterpret_cast<std::uintptr_t>(view);
    for (ViewSlot& slot : g_views) {
        if (view == nullptr || slot.begin.load() != begin)
            continue;
        const std::uintptr_t end = slot.end.load();
        slot.begin = kNone;
        ::munmap(const_cast<void*>(view), end - begin);
        GiveBack(slot);
        return TRUE;
    }
    return detail::Fail(ERROR_INVALID_PARAMETER);
}

}  // namespace plat
