#pragma once
// A key of the whole X11 desktop (Kazelo's default for the search window: Ctrl+Alt+K), held
// with a passive grab on the root window of a connection of its own: the X server then sends
// its presses to Kazelo whichever window has the focus, and to nobody else. Only one client can
// hold a key: a key another program holds already (a desktop's shortcut) is refused, and said.
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <vector>

#include "delivery/x11/x11_connection.h"

namespace kazelo::x11 {

class GlobalKey {
  public:
    enum class Grab {
        Held,          // the key is Kazelo's
        Taken,         // another client holds it (BadAccess): nothing is held
        NoKey,         // no key of the keyboard gives the keysym
        NoConnection,  // no X display
    };

    explicit GlobalKey(const char* display = nullptr);
    ~GlobalKey();  // lets the key go
    GlobalKey(const GlobalKey&) = delete;
    GlobalKey& operator=(const GlobalKey&) = delete;

    // Holds `keysym` with `modifiers` (XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 for Ctrl+Alt), also
    // while Caps Lock or Num Lock is on.
    Grab Hold(xkb_keysym_t keysym, std::uint16_t modifiers);

    // The connection's file descriptor, readable when events wait (-1 without a connection).
    int Descriptor() const;
    // Reads the waiting events; the number of presses of the held key among them.
    int TakePresses();

  private:
    XConnection x_;
    xcb_keycode_t keycode_ = 0;
    std::vector<std::uint16_t> held_;  // the modifier sets grabbed
};

}  // namespace kazelo::x11
