#pragma once
// The delivery backend of a Kazelo on Qt's "xcb" platform inside a Wayland session: the X11
// backend, with the status line saying when the window in front is not an X11 window (see
// xwayland_reach.h). Call on the GUI thread once the QGuiApplication exists.
#include <memory>

#include "delivery/platform.h"

namespace kazelo {

std::unique_ptr<DeliveryBackend> MakeXWaylandBackend();

}  // namespace kazelo
