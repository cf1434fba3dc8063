#pragma once
// Where long work reports and waits: the wizard's window (its events, progress bar and
// status line) or a program without one. The program makes one and passes it down, so the
// core reaches no window and keeps no program-wide hooks.

#include <cstdint>
#include <string>

namespace vessilo {

// True once `now` is at or past `deadline` on the wrapping 32-bit clock.
inline bool TickReached(uint32_t now, uint32_t deadline) {
    return static_cast<int32_t>(now - deadline) >= 0;
}

class RunFrame {
  public:
    virtual ~RunFrame() = default;

    // Processes at most one window event.
    virtual void DispatchOnce() {}
    // Paints whatever the window has pending, without waiting for the event loop.
    virtual void Repaint() {}
    // Drives the progress bar: (0,0,1) hides, (0,total,0) starts, (done,0,0) advances.
    virtual void Progress(int position, int maximum, int hide) {
        (void)position, (void)maximum, (void)hide;
    }
    virtual void Status(const std::string& text) { (void)text; }
    // Milliseconds since an arbitrary start, wrapping at 2^32; a steady clock by default.
    virtual uint32_t Tick();

    // Waits about `ms` milliseconds while dispatching events; returns early on cancel.
    // A wait of 0 is one dispatch; nothing is dispatched when cancel is already set.
    void WaitDispatching(uint32_t ms);

    bool Cancelled() const { return cancel_; }
    // Set by the window's Cancel (or a close request) and read by every waiting loop.
    void Cancel() { cancel_ = true; }
    void ClearCancel() { cancel_ = false; }

  private:
    bool cancel_ = false;
};

}  // namespace vessilo
