#pragma once
// One xcb connection with the atoms and the property reads that watching and activation share.
// Each thread that talks to the X server owns its own XConnection.
#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kazelo::x11 {

struct Atoms {
    xcb_atom_t netSupportingWmCheck = XCB_NONE;
    xcb_atom_t netSupported = XCB_NONE;
    xcb_atom_t netActiveWindow = XCB_NONE;
    xcb_atom_t netWmName = XCB_NONE;
    xcb_atom_t wmState = XCB_NONE;
    xcb_atom_t netWmPid = XCB_NONE;
};

// A property's value: its type and raw bytes.
struct Property {
    xcb_atom_t type = XCB_NONE;
    std::uint8_t format = 0;
    std::string bytes;

    // The i-th value of a 32-bit property (WINDOW, CARDINAL, ATOM).
    std::optional<std::uint32_t> Card32(std::size_t i = 0) const;
};

class XConnection {
  public:
    // nullptr: the display named by $DISPLAY. A failed connection stays usable: every query
    // then answers "nothing".
    explicit XConnection(const char* display = nullptr);
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    bool Ok() const;
    xcb_connection_t* Raw() const { return connection_; }
    xcb_window_t Root() const { return root_; }
    const Atoms& Atom() const { return atoms_; }

    // The property, or nothing when the window or the property does not exist. At most
    // `maxBytes` bytes are read.
    std::optional<Property> Get(xcb_window_t window, xcb_atom_t property,
                                std::uint32_t maxBytes = 4096);
    // Several properties in one round trip, answers in the order asked. `windowGone`, when
    // given, is set to whether a window asked about did not exist (BadWindow), as opposed to a
    // window without that property.
    struct Request {
        xcb_window_t window;
        xcb_atom_t property;
        std::uint32_t maxBytes = 4096;
    };
    std::vector<std::optional<Property>> GetMany(const std::vector<Request>& requests,
                                                 bool* windowGone = nullptr);
    // A WINDOW or CARDINAL property's first value.
    std::optional<std::uint32_t> GetCard32(xcb_window_t window, xcb_atom_t property);

    // True when an EWMH window manager runs: the root names a check window, that window names
    // itself, and _NET_SUPPORTED lists _NET_ACTIVE_WINDOW. Toolkits intern these atoms for
    // their own use, so the atoms' existence alone proves nothing.
    bool EwmhActiveWindowSupported() { return EwmhActiveWindow().has_value(); }
    // _NET_ACTIVE_WINDOW of the root (0 when it names none) when such a manager runs, else
    // nothing.
    std::optional<xcb_window_t> EwmhActiveWindow();
    // The manager's check window when such a manager runs, else nothing.
    std::optional<xcb_window_t> EwmhCheckWindow();

    // The top-level window that holds `window`: the nearest ancestor-or-self with WM_STATE,
    // else the ancestor that is a child of the root. 0 for a window that does not exist.
    // `rootChild`, when given, is set to the ancestor-or-self that is a child of this screen's
    // root (the walk then goes on past a WM_STATE window, inside a frame), or to 0 when the
    // walk does not end at this root.
    xcb_window_t TopLevel(xcb_window_t window, xcb_window_t* rootChild = nullptr);

    // A window at or below `window` that carries WM_STATE (the client of a frame), else
    // `window` itself.
    xcb_window_t Client(xcb_window_t window);

    // Reads and discards queued events and errors (errors of requests sent without a check,
    // e.g. to a window that vanished meanwhile).
    void Drain();

  private:
    bool EwmhSupports(const std::optional<Property>& check,
                      const std::optional<Property>& supported);

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
    Atoms atoms_;
};

}  // namespace kazelo::x11
