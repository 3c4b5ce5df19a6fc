#pragma once
// A wake-up that one thread signals and another polls for: the window sources' Wake, which
// ends a Watcher's WaitForChange from any thread. An eventfd, so the waiting thread polls it
// beside its window system's own descriptor; the signals sent before a wait are kept, and the
// wait that sees them takes them all. Linux only (the Win32 Watcher polls).
#include <chrono>

namespace kazelo {

class WakeEvent {
  public:
    // Without a descriptor (the system has none to give) the event is never signalled: Fd is
    // -1, which poll() passes over, and waits are not cut short.
    WakeEvent();
    ~WakeEvent();
    WakeEvent(const WakeEvent&) = delete;
    WakeEvent& operator=(const WakeEvent&) = delete;

    // For poll() with POLLIN beside other descriptors; readable while signalled.
    int Fd() const { return fd_; }
    // From any thread, at any time: the next or the current wait ends.
    void Signal();
    // Takes the signals sent so far; true when there was one. Call once poll() found Fd
    // readable, so that the next poll waits again.
    bool Take();
    // Waits until signalled (then takes the signals and returns true) or `timeout` passed;
    // a timeout of zero or less returns false at once and leaves the signals for the next wait.
    bool Wait(std::chrono::milliseconds timeout);

  private:
    int fd_ = -1;
};

}  // namespace kazelo
