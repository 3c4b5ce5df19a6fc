#pragma once
// Whether a window's program has handled every event sent to it so far: a _NET_WM_PING sent to
// the window comes back (to the root window) only once the program has read it, and the X
// server hands a client its events in order. Used after a paste chord, to tell a target that is
// slow (stopped, or loaded) from one that has seen the chord and decided not to paste.
#include <xcb/xcb.h>

#include <cstdint>

#include "x11_connection.h"

namespace kazelo::x11 {

class X11Ping {
  public:
    explicit X11Ping(const char* display = nullptr);

    // Sends a ping to `client` (a window carrying WM_STATE). False when the window does not
    // take part in _NET_WM_PING (its WM_PROTOCOLS does not list it) or is gone. The caller
    // must have made sure that the events to be waited for were handled by the server first
    // (a round trip on the connection that caused them).
    bool Ask(xcb_window_t client);
    // True once the answer to the last Ask has come.
    bool Answered();
    // Stops listening for answers, until the next Ask.
    void Stop();

  private:
    void Listen(bool on);

    XConnection x_;
    xcb_atom_t protocols_ = XCB_NONE;
    xcb_atom_t ping_ = XCB_NONE;
    xcb_window_t client_ = XCB_NONE;
    std::uint32_t stamp_ = 0;  // our own count: programs send the ping's data back unchanged
    bool listening_ = false;
    bool answered_ = false;
};

}  // namespace kazelo::x11
