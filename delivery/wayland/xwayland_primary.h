#pragma once
// Whether the X server of XWayland has learnt of the primary selection Kazelo set last through
// the compositor. X programs (xterm's Shift+Insert) ask that server, where the compositor's X11
// window manager takes PRIMARY on the selection's behalf, some time after the compositor has
// handled Kazelo's request and over a connection of its own: a paste before that finds no
// owner, or the owner of the selection before.
#include <cstdint>
#include <string>

struct xcb_connection_t;

namespace kazelo::wayland {

class XWaylandPrimary {
  public:
    // `display`: the X server's name ($DISPLAY); empty for none, and then there is nothing to
    // wait for. The connection is made at the first Expect: a compositor may start its X
    // server only when a program connects, and most deliveries never need it.
    explicit XWaylandPrimary(std::string display);
    ~XWaylandPrimary();
    XWaylandPrimary(const XWaylandPrimary&) = delete;
    XWaylandPrimary& operator=(const XWaylandPrimary&) = delete;

    // Just before Kazelo sets a new primary selection: from here on only an owner that takes
    // PRIMARY on the X server after this counts. The server has handled the wish to hear of
    // owners when this returns, so no later change can be missed.
    void Expect();
    // True once the X server's PRIMARY has gone to an owner since Expect (and still has one);
    // also true when there is no X server to ask.
    bool Reached();

  private:
    bool Connect();
    void Drop();
    void TakeEvents();

    std::string display_;
    xcb_connection_t* x_ = nullptr;
    bool tried_ = false;
    std::uint8_t notifyEvent_ = 0;  // XFixes' SelectionNotify on this connection
    std::uint32_t primary_ = 0;     // the PRIMARY atom
    bool reached_ = true;
};

}  // namespace kazelo::wayland
