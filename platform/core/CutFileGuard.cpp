#include "platform/core/CutFileGuard.h"

#include <array>
#include <cerrno>

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {

namespace {

// Far more than a program keeps at once: an open session holds four views.
constexpr int kPlaces = 512;
// The mark of a place being filled in; no view starts at address 1.
constexpr std::uintptr_t kFilling = 1;

static_assert(std::atomic<std::uintptr_t>::is_always_lock_free);
static_assert(std::atomic<std::atomic<bool>*>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

// One live view: its first byte (0 when the place is free), the byte after its last, and its owner's flag.
struct Place {
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<std::atomic<bool>*> cut{nullptr};
};

std::array<Place, kPlaces> g_places;
struct sigaction g_previous {};
std::uintptr_t g_pageSize = 0;

// Maps zero pages from the faulting page to the end of the view holding address: the faulting read runs
// again and reads zeros, and the rest of the view, which lies past the new end of the file as well, never
// faults again. False when no view holds the address or the zero pages cannot be had.
bool ZeroLostPages(std::uintptr_t address) {
    for (Place& place : g_places) {
        const std::uintptr_t begin = place.begin.load(std::memory_order_acquire);
        if (begin <= kFilling)
            continue;
        const std::uintptr_t end = place.end.load(std::memory_order_relaxed);
        if (address < begin || address >= end)
            continue;
        const std::uintptr_t page = address & ~(g_pageSize - 1);
        void* zeros = mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                           MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (zeros == MAP_FAILED)
            return false;
        place.cut.load(std::memory_order_relaxed)->store(true, std::memory_order_release);
        return true;
    }
    return false;
}

// A SIGBUS that is not ours gets what it would have got without us: the handler before ours, or that
// disposition restored and the signal raised again, which ends the program as it always would.
void PassOn(int signal, siginfo_t* info, void* context) {
    if (g_previous.sa_flags & SA_SIGINFO) {
        g_previous.sa_sigaction(signal, info, context);
    } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(signal);
    } else {
        sigaction(SIGBUS, &g_previous, nullptr);
        raise(SIGBUS);
    }
}

void OnBusError(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    const bool ours =
        info->si_code == BUS_ADRERR && ZeroLostPages(reinterpret_cast<std::uintptr_t>(info->si_addr));
    errno = savedErrno;
    if (!ours)
        PassOn(signal, info, context);
}

bool InstallHandler() {
    static const bool installed = [] {
        g_pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        // The handler before ours is known before ours can run.
        if (sigaction(SIGBUS, nullptr, &g_previous) != 0)
            return false;
        struct sigaction action {};
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        return sigaction(SIGBUS, &action, nullptr) == 0;
    }();
    return installed;
}

} // namespace

int GuardView(const void* begin, std::uint64_t length, std::atomic<bool>* cut) {
    if (!InstallHandler())
        return -1;
    const auto first = reinterpret_cast<std::uintptr_t>(begin);
    for (int index = 0; index < kPlaces; ++index) {
        Place& place = g_places[static_cast<std::size_t>(index)];
        std::uintptr_t free = 0;
        if (place.begin.load(std::memory_order_relaxed) != free ||
            !place.begin.compare_exchange_strong(free, kFilling, std::memory_order_acquire))
            continue;
        place.end.store(first + length, std::memory_order_relaxed);
        place.cut.store(cut, std::memory_order_relaxed);
        place.begin.store(first, std::memory_order_release);
        return index;
    }
    return -1;
}

void ReleaseViewGuard(int place) {
    g_places[static_cast<std::size_t>(place)].begin.store(0, std::memory_order_release);
}

} // namespace platform
