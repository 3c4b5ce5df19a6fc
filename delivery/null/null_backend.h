#pragma once
// A backend that delivers nowhere, for running the window without an X server (offscreen
// screenshots, benchmarks): no foreground window, the clipboard write and the keys are dropped.
#include <memory>

#include "delivery/platform.h"

namespace kazelo {

std::unique_ptr<DeliveryBackend> MakeNullBackend();

}  // namespace kazelo
