#pragma once
// Hears the keyboard focus move between top-level windows, for a desktop without an EWMH window
// manager (where the focus stands for the foreground window).
//
// The X server reports a focus change (FocusIn, FocusOut) only to the windows it concerns: the
// old and the new focus window and their ancestors up to, not including, the nearest one they
// share. A move from one top-level window to another therefore reaches both children of the
// root that hold them (a top-level window itself, or the frame of one), and a move to or from
// PointerRoot, None or the root itself reaches the root. So FocusChange is selected on the root
// and on every child of the root: those present at the start (QueryTree) and those the root's
// SubstructureNotify announces (CreateNotify, MapNotify, ReparentNotify; DestroyNotify forgets
// them; the source selects SubstructureNotify on the root from its start). Moves within one
// top-level window are not heard, and need not be: its top-level window stays the same.
#include <xcb/xcb.h>

#include <set>

#include "x11_connection.h"
#include "x11_event_masks.h"

namespace kazelo::x11 {

class FocusFollow {
  public:
    FocusFollow(XConnection& x, EventMasks& masks) : x_(x), masks_(masks) {}
    FocusFollow(const FocusFollow&) = delete;
    FocusFollow& operator=(const FocusFollow&) = delete;

    bool On() const { return on_; }
    // Selects the events on the root and on its children. Idempotent.
    void Start();
    // Takes the selections back (a window manager now names the active window). Idempotent.
    void Stop();

    // Makes sure that the focus leaving `rootChild`, a child of the root, is heard. True when
    // it was not: the focus read before this selection may already be stale and is read again.
    bool Learn(xcb_window_t rootChild);

    // An event or error from the connection. True when the focus may have moved to another
    // top-level window.
    bool Handle(const xcb_generic_event_t* event);

  private:
    XConnection& x_;
    EventMasks& masks_;
    bool on_ = false;
    std::set<xcb_window_t> children_;  // children of the root with FocusChange selected
};

}  // namespace kazelo::x11
