#include "programs/vessilo-import/interrupt_cleanup.h"

#include <atomic>
#include <unistd.h>

namespace vessilo::batch {

namespace {

constexpr int kSlots = 64;  // a run has 12 temporary files and one folder

struct Slot {
    std::atomic<const char*> path{nullptr};
    std::atomic<bool> folder{false};
};
Slot slots[kSlots];

constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Only async-signal-safe calls: unlink, rmdir, sigaction, raise.
void OnInterrupt(int signal) {
    for (Slot& slot : slots) {
        const char* path = slot.path.load();
        if (path != nullptr && !slot.folder.load()) ::unlink(path);
    }
    for (int i = kSlots - 1; i >= 0; --i) {  // inner folders were made later
        const char* path = slots[i].path.load();
        if (path != nullptr && slots[i].folder.load()) ::rmdir(path);
    }
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    ::raise(signal);  // delivered when the handler returns: the usual end and status
}

}  // namespace

void InstallInterruptCleanup() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
    ::sigaction(SIGPIPE, &ignore, nullptr);
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    ::sigemptyset(&action.sa_mask);
    for (int signal : kCleanedSignals) ::sigaddset(&action.sa_mask, signal);
    for (int signal : kCleanedSignals) {
        // A signal the caller ignores (nohup, a background job of a plain shell) stays so.
        struct sigaction old {};
        if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

int RememberForCleanup(const char* path, bool folder) {
    for (int i = 0; i < kSlots; ++i) {
        if (slots[i].path.load() != nullptr) continue;
        slots[i].folder.store(folder);
        slots[i].path.store(path);
        return i;
    }
    return -1;
}

void ForgetForCleanup(int slot) {
    if (slot >= 0 && slot < kSlots) slots[slot].path.store(nullptr);
}

SignalsHeld::SignalsHeld() {
    sigset_t held;
    ::sigemptyset(&held);
    for (int signal : kCleanedSignals) ::sigaddset(&held, signal);
    ::sigprocmask(SIG_BLOCK, &held, &previous_);
}

SignalsHeld::~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace vessilo::batch
