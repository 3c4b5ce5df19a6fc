#pragma once
// A delivery backend made of a platform's input target and window sources, with the
// clipboard through Qt.
#include <functional>
#include <memory>

#include "delivery/platform.h"

namespace kazelo {

// One-shot timers on Qt's event loop (precise, as the key hold is timed).
std::unique_ptr<Scheduler> NewQtTimers();

std::unique_ptr<DeliveryBackend> MakeQtBackend(
    std::unique_ptr<InputTarget> input,
    std::function<std::unique_ptr<WindowSource>()> newWindowSource);

}  // namespace kazelo
