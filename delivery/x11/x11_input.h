#pragma once
// Activation and synthetic keys on X11 (XTest), on a connection of their own, so that the
// server handles the focus change before the first key.
#include <memory>

#include "delivery/platform.h"

namespace kazelo::x11 {

// nullptr: the display named by $DISPLAY.
std::unique_ptr<InputTarget> NewInputTarget(const char* display = nullptr);

}  // namespace kazelo::x11
