#pragma once
// Activation and synthetic keys on X11 (XTest), on a connection of their own, so that the
// server handles the focus change before the first key.
#include <functional>
#include <memory>

#include "delivery/platform.h"

namespace kazelo::x11 {

// `syncToolkit` makes sure the GUI toolkit's own requests have reached the server (called before
// each activation; may be empty). nullptr display: the one named by $DISPLAY.
std::unique_ptr<InputTarget> NewInputTarget(std::function<void()> syncToolkit = {},
                                            const char* display = nullptr);

}  // namespace kazelo::x11
