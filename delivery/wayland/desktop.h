#pragma once
// One connection to a Wayland compositor for watching and delivery, apart from Qt's own.
//
// Toplevel handles are objects of the connection that announced them, so the Watcher (which
// names a window) and the paste frame (which activates it) must use the same connection. Both
// threads reach it through this class: every request and every read of events happens with
// `mutex` held, and event handlers only record state. Nobody blocks on the compositor: Pump
// reads what has arrived and returns.
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "delivery/wake_event.h"

struct wl_display;
struct wl_registry;
struct wl_callback;
struct wl_seat;

namespace kazelo::wayland {

// A global the compositor offers: its name and the highest version it speaks.
struct Global {
    std::uint32_t name = 0;
    std::uint32_t version = 0;
};

class Desktop {
  public:
    // Connects to `display` (nullptr: $WAYLAND_DISPLAY) and lists the globals; throws
    // std::runtime_error when there is no compositor.
    explicit Desktop(const char* display);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    std::mutex& Mutex() { return mutex_; }
    wl_display* Display() { return display_; }
    int Fd() const;

    // The global of this interface, or nullptr.
    const Global* Find(const std::string& interfaceName) const;
    // Binds a global at min(version, offered); nullptr when it is not offered.
    void* Bind(const std::string& interfaceName, const void* wlInterface, std::uint32_t version);
    wl_seat* Seat() { return seat_; }

    // With the mutex held: sends what is queued and handles the events that have arrived,
    // without waiting. False once the connection is broken.
    bool Pump();
    // With the mutex held: waits (at most `timeoutMs`) until the compositor has handled every
    // request sent so far and its answers are handled. Only for start-up.
    bool Roundtrip(int timeoutMs);
    // With the mutex held: starts a barrier; Passed(barrier) is true once the compositor has
    // handled every request sent before it and the events they caused are handled.
    std::uint64_t StartBarrier();
    bool Passed(std::uint64_t barrier) const { return barrierDone_ >= barrier; }

    // With the mutex held, from event handlers: the toplevels changed (one became active, got
    // a title, came or went). Counted, and ChangeEvent is signalled, so that a thread waiting
    // for changes wakes also when another thread read the events.
    void NoteChange();
    // A change that is a new window: its time is kept (NewWindowAt), see Source::WaitForChange.
    void NoteNewWindow() {
        newWindowAt_ = std::chrono::steady_clock::now();
        NoteChange();
    }
    std::chrono::steady_clock::time_point NewWindowAt() const { return newWindowAt_; }
    std::uint64_t Changes() const { return changes_; }
    WakeEvent& ChangeEvent() { return changed_; }

  private:
    static void OnGlobal(void* data, wl_registry*, std::uint32_t name, const char* interface,
                         std::uint32_t version);
    static void OnGlobalRemove(void* data, wl_registry*, std::uint32_t name);
    static void OnBarrier(void* data, wl_callback* callback, std::uint32_t serial);

    std::mutex mutex_;
    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    std::map<std::string, Global> globals_;
    bool broken_ = false;
    std::uint64_t barrierSent_ = 0;
    std::uint64_t barrierDone_ = 0;
    std::uint64_t changes_ = 0;
    std::chrono::steady_clock::time_point newWindowAt_;
    WakeEvent changed_;  // signalled by NoteChange
};

}  // namespace kazelo::wayland
