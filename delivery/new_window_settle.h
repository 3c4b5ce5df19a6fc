#pragma once
// A window that has just come often comes to the front at once (it takes the focus itself, or
// the window manager or compositor activates it), before it has its final title: an editor
// names its file a moment after it shows (openbox and icewm activate FeatherPad first; sway
// 1.12 activates it as "FeatherPad"). The Watcher keeps the title it first read for a target,
// so the window sources hand a change over only once the newest window has had this long; the
// polling Watcher gave the same grace between its reads of the foreground and of its title.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>

namespace kazelo {

inline constexpr std::chrono::milliseconds kNewWindowSettle(50);

// Waits until the window that came at `newWindowAt` has had kNewWindowSettle; cut short by the
// source's wake-up descriptor (`wakeFd`, an eventfd), whose count it then takes.
inline void SettleNewWindow(int wakeFd, std::chrono::steady_clock::time_point newWindowAt) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(
        newWindowAt + kNewWindowSettle - std::chrono::steady_clock::now());
    if (left.count() <= 0 || wakeFd < 0) return;
    pollfd fd = {wakeFd, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left.count())) > 0) {
        std::uint64_t count = 0;
        [[maybe_unused]] ssize_t n = read(wakeFd, &count, sizeof count);
    }
}

}  // namespace kazelo
