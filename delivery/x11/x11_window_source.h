#pragma once
// The Watcher's view of an X11 desktop, on a connection of its own.
#include <memory>

#include "delivery/platform.h"

namespace kazelo::x11 {

// nullptr: the display named by $DISPLAY.
std::unique_ptr<WindowSource> NewWindowSource(const char* display = nullptr);

}  // namespace kazelo::x11
