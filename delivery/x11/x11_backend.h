#pragma once
// The delivery backend of a Kazelo running on X11 (Qt's "xcb" platform): X11 window sources
// and input, and the clipboard through Qt. Call on the GUI thread once the QGuiApplication
// exists.
#include <memory>

#include "delivery/platform.h"

namespace kazelo {

std::unique_ptr<DeliveryBackend> MakeX11Backend();

}  // namespace kazelo
