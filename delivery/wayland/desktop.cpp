/*
 * Keeps one client connection to the compositor and reads it without waiting in libwayland. The
 * constructor connects, collects the globals through a first Roundtrip and binds the seat, which
 * is possible only once that list is filled. Pump does all sending and reading, and the static
 * handlers it dispatches to fill globals_ and advance barrierDone_. Roundtrip repeats Pump until a
 * barrier has passed or time runs out. Once broken_ is set it stays set, and later Pumps fail at
 * once.
 */
#include "desktop.h"

#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace kazelo::wayland {

Desktop::Desktop(const char* display) {
    display_ = wl_display_connect(display);
    if (display_ == nullptr) throw std::runtime_error("no Wayland compositor");
    // Static because libwayland keeps the pointer to the listener, not a copy of it.
    static const wl_registry_listener listener = {&Desktop::OnGlobal, &Desktop::OnGlobalRemove};
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &listener, this);
    std::lock_guard lock(mutex_);
    // A constructor that throws gets no destructor call, so the registry and the connection are
    // released here by hand.
    if (!Roundtrip(5000)) {
        wl_registry_destroy(registry_);
        wl_display_disconnect(display_);
        throw std::runtime_error("the Wayland compositor does not answer");
    }
    // The first seat: activation and the virtual keyboard both name it.
    seat_ = static_cast<wl_seat*>(Bind("wl_seat", &wl_seat_interface, 1));
}

Desktop::~Desktop() {
    if (seat_ != nullptr) wl_seat_destroy(seat_);
    wl_registry_destroy(registry_);
    wl_display_flush(display_);
    wl_display_disconnect(display_);
}

void Desktop::NoteChange() {
    ++changes_;
    changed_.Signal();
}

int Desktop::Fd() const {
    return wl_display_get_fd(display_);
}

void Desktop::OnGlobal(void* data, wl_registry*, std::uint32_t name, const char* interface,
                       std::uint32_t version) {
    auto* self = static_cast<Desktop*>(data);
    // The first of each kind counts (one seat, one manager of each protocol).
    self->globals_.emplace(interface, Global{name, version});
}

void Desktop::OnGlobalRemove(void* data, wl_registry*, std::uint32_t name) {
    auto* self = static_cast<Desktop*>(data);
    // Matches by name, not interface: when a second seat that was never stored goes away, the
    // entry of the first one stays.
    std::erase_if(self->globals_, [name](const auto& entry) { return entry.second.name == name; });
}

const Global* Desktop::Find(const std::string& interfaceName) const {
    auto it = globals_.find(interfaceName);
    return it == globals_.end() ? nullptr : &it->second;
}

void* Desktop::Bind(const std::string& interfaceName, const void* wlInterface,
                    std::uint32_t version) {
    const Global* global = Find(interfaceName);
    if (global == nullptr) return nullptr;
    return wl_registry_bind(registry_, global->name, static_cast<const wl_interface*>(wlInterface),
                            std::min(version, global->version));
}

bool Desktop::Pump() {
    if (broken_) return false;
    if (wl_display_dispatch_pending(display_) < 0) {
        broken_ = true;
        return false;
    }
    // Preparing to read fails while events are still queued, so they are dispatched until the
    // queue is empty.
    while (wl_display_prepare_read(display_) != 0) {
        if (wl_display_dispatch_pending(display_) < 0) {
            broken_ = true;
            return false;
        }
    }
    // A full socket just waits for the next pump; only a real error breaks the connection.
    if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
        // Each successful prepare must end in a read or a cancel, or other threads reading this
        // connection would wait forever.
        wl_display_cancel_read(display_);
        broken_ = true;
        return false;
    }
    pollfd fd{wl_display_get_fd(display_), POLLIN, 0};
    if (poll(&fd, 1, 0) > 0) {
        if (wl_display_read_events(display_) < 0) {
            broken_ = true;
            return false;
        }
    } else {
        wl_display_cancel_read(display_);
    }
    // Reading only queues the events; their handlers run here.
    if (wl_display_dispatch_pending(display_) < 0) broken_ = true;
    return !broken_;
}

bool Desktop::Roundtrip(int timeoutMs) {
    const std::uint64_t barrier = StartBarrier();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!Passed(barrier)) {
        if (!Pump()) return false;
        if (Passed(barrier)) break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd fd{wl_display_get_fd(display_), POLLIN, 0};
        // Sleeps until data arrives, for at most 50 ms at a time: with 30 ms left it waits 30,
        // with 4000 left 50. The next Pump does the reading.
        poll(&fd, 1, static_cast<int>(std::min<long long>(left.count(), 50)));
    }
    return true;
}

std::uint64_t Desktop::StartBarrier() {
    static const wl_callback_listener listener = {&Desktop::OnBarrier};
    wl_callback* callback = wl_display_sync(display_);
    wl_callback_add_listener(callback, &listener, this);
    wl_display_flush(display_);
    // The barrier is a running count: if three were sent before, this returns 4, and Passed(4)
    // holds once four callbacks are done.
    return ++barrierSent_;
}

// Callbacks are answered in the order of the requests, so each done passes the next barrier.
void Desktop::OnBarrier(void* data, wl_callback* callback, std::uint32_t) {
    auto* self = static_cast<Desktop*>(data);
    ++self->barrierDone_;
    wl_callback_destroy(callback);
}

}  // namespace kazelo::wayland
