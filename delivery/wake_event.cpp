#include "delivery/wake_event.h"

#ifdef __linux__
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace kazelo {

// Non-blocking, so that Take never waits; not inherited by programs Kazelo starts.
WakeEvent::WakeEvent() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

WakeEvent::~WakeEvent() {
    if (fd_ >= 0) close(fd_);
}

void WakeEvent::Signal() {
    const std::uint64_t one = 1;
    if (fd_ >= 0) [[maybe_unused]]
        ssize_t n = write(fd_, &one, sizeof one);
}

// An eventfd's read hands over the whole count and resets it.
bool WakeEvent::Take() {
    std::uint64_t count = 0;
    return fd_ >= 0 && read(fd_, &count, sizeof count) == sizeof count && count > 0;
}

bool WakeEvent::Wait(std::chrono::milliseconds timeout) {
    if (fd_ < 0 || timeout.count() <= 0) return false;
    pollfd fd = {fd_, POLLIN, 0};
    return poll(&fd, 1, static_cast<int>(timeout.count())) > 0 && Take();
}

}  // namespace kazelo
#endif
