#include "fileio/temporary_cleanup.h"

#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace vexa {
namespace {

// A fixed table, so that the signal handler needs no allocation or lock.
constexpr int kSlots = 16;
enum SlotState : int { kFree, kFilling, kListed };

struct Slot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX];
};

Slot slots[kSlots];

extern "C" void removeAndReraise(int signalNumber)
{
    for (Slot& slot : slots)
        if (slot.state.load() == kListed)
            ::unlink(slot.path);
    std::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

} // namespace

void removeTemporaryFilesOnSignals()
{
    struct sigaction action {};
    action.sa_handler = removeAndReraise;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        sigaddset(&action.sa_mask, signalNumber);
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        ::sigaction(signalNumber, &action, nullptr);
}

int listTemporaryFile(const char* path) noexcept
{
    const std::size_t length = std::strlen(path);
    if (length >= PATH_MAX)
        return -1;
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (slots[i].state.compare_exchange_strong(expected, kFilling)) {
            std::memcpy(slots[i].path, path, length + 1);
            slots[i].state.store(kListed);
            return i;
        }
    }
    return -1;
}

void unlistTemporaryFile(int slot) noexcept
{
    if (slot >= 0 && slot < kSlots)
        slots[slot].state.store(kFree);
}

} // namespace vexa
