#pragma once
// The delivery backend of a Kazelo on Qt's "xcb" platform inside a Wayland session: the X11
// backend, with the status line saying when the window in front is not an X11 window (see
// xwayland_reach.h). Call on the GUI thread once the QGuiApplication exists.
#include <memory>
#include <string>

#include "delivery/platform.h"

namespace kazelo {

// `outsideTitle`: the stand-in's title (UTF-8); empty: the usual one.
std::unique_ptr<DeliveryBackend> MakeXWaylandBackend(const std::string& outsideTitle = {});

}  // namespace kazelo
