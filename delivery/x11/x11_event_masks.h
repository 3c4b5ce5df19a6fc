#pragma once
// The event masks one connection has selected on windows. X keeps a single mask per client and
// window, so what different watches need of the same window (its title, its destruction, the
// focus entering or leaving it) is merged here before it is sent.
#include <xcb/xcb.h>

#include <cstdint>
#include <unordered_map>

namespace kazelo::x11 {

class EventMasks {
  public:
    explicit EventMasks(xcb_connection_t* connection) : connection_(connection) {}

    // Adds `bits` to the window's mask. The whole mask is sent even when nothing is new: a
    // window kept here may have been destroyed unnoticed and its id given to a new window,
    // which has selected nothing yet.
    void Add(xcb_window_t window, std::uint32_t bits) {
        std::uint32_t& mask = masks_[window];
        mask |= bits;
        Send(window, mask);
    }

    // Takes `bits` out of the window's mask; sent only when that changes the mask.
    void Remove(xcb_window_t window, std::uint32_t bits) {
        const auto it = masks_.find(window);
        if (it == masks_.end() || (it->second & bits) == 0) return;
        it->second &= ~bits;
        Send(window, it->second);
        if (it->second == 0) masks_.erase(it);
    }

    // The window no longer exists: nothing is kept for its id, nothing is sent.
    void Gone(xcb_window_t window) { masks_.erase(window); }

  private:
    void Send(xcb_window_t window, std::uint32_t mask) {
        xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &mask);
    }

    xcb_connection_t* connection_;
    std::unordered_map<xcb_window_t, std::uint32_t> masks_;
};

}  // namespace kazelo::x11
