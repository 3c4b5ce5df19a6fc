#pragma once
// A window that has just come often comes to the front at once (it takes the focus itself, or
// the window manager or compositor activates it), before it has its final title: an editor
// names its file a moment after it shows (openbox and icewm activate FeatherPad first; sway
// 1.12 activates it as "FeatherPad"). The Watcher keeps the title it first read for a target,
// so the window sources hand a change over only once the newest window has had this long; the
// polling Watcher gave the same grace between its reads of the foreground and of its title.
#include <chrono>

#include "delivery/wake_event.h"

namespace kazelo {

inline constexpr std::chrono::milliseconds kNewWindowSettle(50);

// Waits until the window that came at `newWindowAt` has had kNewWindowSettle; cut short by the
// source's wake-up, which it then takes.
inline void SettleNewWindow(WakeEvent& wake, std::chrono::steady_clock::time_point newWindowAt) {
    wake.Wait(std::chrono::ceil<std::chrono::milliseconds>(newWindowAt + kNewWindowSettle -
                                                           std::chrono::steady_clock::now()));
}

}  // namespace kazelo
