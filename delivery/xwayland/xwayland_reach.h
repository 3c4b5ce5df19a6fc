#pragma once
// Kazelo on X11 inside a Wayland session (XWayland): it sees and types into X11 windows only.
// When the window in front is not one of them, X11 names no foreground window; this layer then
// reports a stand-in window whose title says so, which becomes the target and so shows in the
// status line. A paste to it sends no key (the focus never arrives) and ends with the paste
// frame's note.
#include <memory>
#include <string>

#include "delivery/platform.h"

namespace kazelo {

// Never an X11 window id: those have the top three bits clear.
inline constexpr WindowId kOutsideX11 = 0xFFFFFFF0u;
// The stand-in's title, UTF-8 (at most 34 bytes in CP932).
inline constexpr char kOutsideX11Title[] = "Waylandのウィンドウには貼れません";

// Wraps the X11 backend of an XWayland session; the stand-in's title is `outsideTitle` (UTF-8;
// on GNOME, what keeps Kazelo from the window: delivery/gnome/advice.h).
std::unique_ptr<DeliveryBackend> ReachableOnly(std::unique_ptr<DeliveryBackend> x11,
                                               std::string outsideTitle = kOutsideX11Title);

}  // namespace kazelo
