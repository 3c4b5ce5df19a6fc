// The window sources' wake-up: a Watcher polling its window system's descriptor beside it must
// wake when another thread signals, take the signal so that its next poll waits again instead
// of spinning, and keep a signal that came before it began to wait (a Terminate between two
// waits must not be lost).
#include "delivery/wake_event.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace kazelo {
namespace {

using std::chrono::milliseconds;

// Bounds the waits that must end: a wake-up that does not come fails the test, not hangs it.
constexpr int kBoundMs = 10'000;

bool Readable(int fd) {
    pollfd one = {fd, POLLIN, 0};
    return poll(&one, 1, 0) == 1 && (one.revents & POLLIN) != 0;
}

TEST(WakeEvent, ASignalFromAnotherThreadEndsAPollBesideAnotherDescriptorAndIsTaken) {
    WakeEvent wake;
    ASSERT_GE(wake.Fd(), 0);
    int quiet[2];  // a pipe nobody writes to: the window system's descriptor, idle
    ASSERT_EQ(pipe(quiet), 0);
    std::thread other([&] { wake.Signal(); });
    pollfd fds[2] = {{quiet[0], POLLIN, 0}, {wake.Fd(), POLLIN, 0}};
    const int ready = poll(fds, 2, kBoundMs);
    other.join();
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(fds[0].revents, 0);
    EXPECT_NE(fds[1].revents & POLLIN, 0);
    EXPECT_TRUE(wake.Take());
    // Taken: the next poll waits again rather than returning at once for the same signal.
    EXPECT_FALSE(Readable(wake.Fd()));
    EXPECT_FALSE(wake.Take());
    close(quiet[0]);
    close(quiet[1]);
}

TEST(WakeEvent, SignalsBeforeAWaitAreKeptAndTakenTogether) {
    WakeEvent wake;
    wake.Signal();
    wake.Signal();
    wake.Signal();
    // A wait that leaves at once keeps them for the next one (the settling grace of a new
    // window that has had its time already).
    EXPECT_FALSE(wake.Wait(milliseconds(0)));
    EXPECT_TRUE(Readable(wake.Fd()));
    EXPECT_TRUE(wake.Wait(milliseconds(kBoundMs)));
    EXPECT_FALSE(Readable(wake.Fd()));
    EXPECT_FALSE(wake.Wait(milliseconds(1)));
}

TEST(WakeEvent, TheDescriptorNeverBlocksNorOutlivesItsOwner) {
    int fd = -1;
    {
        WakeEvent wake;
        fd = wake.Fd();
        ASSERT_GE(fd, 0);
        // Take on an unsignalled event returns at once instead of blocking the Watcher.
        EXPECT_NE(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
        EXPECT_FALSE(wake.Take());
        // Not handed to programs Kazelo starts (the help page's browser).
        EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    }
    errno = 0;
    EXPECT_EQ(fcntl(fd, F_GETFD), -1);
    EXPECT_EQ(errno, EBADF);
}

}  // namespace
}  // namespace kazelo
