#pragma once
// What a run leaves behind when it is stopped by a signal part way: nothing. The temporary
// files and the folders this run made are remembered while they exist, and removed by the
// handler of SIGINT, SIGTERM and SIGHUP, which then ends the process as the signal would.

#include <csignal>

namespace vessilo::batch {

// Installs the handlers. Also ignores SIGXFSZ and SIGPIPE, so that a file size limit or a
// reader that went away make the write fail with its reason (handled like a full disk).
void InstallInterruptCleanup();

// Remembers a path to remove on a signal: a file (unlinked) or a folder (removed when
// empty, after the files). The text is the caller's and must stay valid, at the same
// address, until Forget; it may change in place (a mkstemp template). Returns the slot for
// Forget, -1 when all slots are taken (the path is then not removed on a signal).
int RememberForCleanup(const char* path, bool folder);
void ForgetForCleanup(int slot);

// Holds the signals back while it lives: a batch of renames is not cut in half.
class SignalsHeld {
  public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t previous_;
};

}  // namespace vessilo::batch
