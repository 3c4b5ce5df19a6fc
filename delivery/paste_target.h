#pragma once
// Where the next delivery goes, and how that window is chosen. The window owns one and hands it
// to its Watcher and its paste frame.
#include <atomic>

#include "delivery/platform.h"

namespace kazelo {

// Shared by the Watcher's thread and the GUI thread without a lock: each value is read and
// written whole.
struct PasteTarget {
    std::atomic<WindowId> TargetWindow{0};
    std::atomic<int> FixedTarget{0};  // 0 auto, 1 fixed
};

}  // namespace kazelo
