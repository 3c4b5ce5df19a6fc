/*
 * Moves clipboard data through pipes in both directions, with non-blocking descriptors and poll so
 * that a stalled peer holds a transfer up only until a timeout. ReadPipes works in the caller's
 * thread, gathers the formats side by side under one deadline and one size bound, then hands the
 * complete ones to the KeptClipboard. WriteInBackground gives each transfer a detached thread.
 * Both take over the descriptors they are given and close them.
 */
#include "pipes.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

namespace kazelo::wayland {

bool ReadPipes(const std::vector<std::pair<std::string, int>>& pipes, KeptClipboard& kept,
               int timeoutMs) {
    kept.Clear();
    struct Read {
        std::string format;
        int fd;
        std::string bytes;
        bool done = false;
    };
    std::vector<Read> reads;
    for (const auto& [format, fd] : pipes) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        reads.push_back({format, fd, {}});
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::size_t total = 0;
    bool tooLarge = false;
    for (;;) {
        // Rebuilt each round from the unfinished pipes; fds[i] and open[i] belong to the same
        // pipe. The pointers stay valid because reads no longer grows.
        std::vector<pollfd> fds;
        std::vector<Read*> open;
        for (Read& read : reads) {
            if (read.done) continue;
            fds.push_back({read.fd, POLLIN, 0});
            open.push_back(&read);
        }
        if (fds.empty() || tooLarge) break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        // Checked before poll, for which a negative timeout would mean waiting without end.
        if (left <= 0) break;
        const int ready = poll(fds.data(), fds.size(), static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        for (std::size_t i = 0; i < fds.size() && !tooLarge; ++i) {
            // A hangup without POLLIN goes on to the read too, which then returns 0 and marks the
            // end.
            if (fds[i].revents == 0) continue;
            char buffer[65536];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) {
                open[i]->done = true;  // the end, or an error: what came is all there is
                continue;
            }
            total += static_cast<std::size_t>(n);
            // Exactly kKeptClipboardBytes still passes; one byte more ends the reading.
            tooLarge = total > kKeptClipboardBytes;
            open[i]->bytes.append(buffer, static_cast<std::size_t>(n));
        }
    }
    for (Read& read : reads) {
        close(read.fd);
        // A format that did not come whole in time is left out rather than kept cut short.
        if (!tooLarge && read.done) kept.Add(std::move(read.format), std::move(read.bytes));
    }
    if (tooLarge) kept.Clear();
    return !tooLarge;
}

void WriteInBackground(int fd, std::shared_ptr<const std::string> bytes, int timeoutMs) {
    // The captured shared_ptr keeps the bytes alive after the caller drops its own.
    std::thread([fd, bytes = std::move(bytes), timeoutMs] {
        // A reader that has gone away makes the write fail with EPIPE; the signal it raises for
        // this thread stays blocked, and goes with the thread.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        std::size_t done = 0;
        while (done < bytes->size()) {
            pollfd out = {fd, POLLOUT, 0};
            // The timeout starts anew with each wait, so a slow reader that keeps taking data is
            // served to the end.
            const int ready = poll(&out, 1, timeoutMs);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0 || (out.revents & (POLLERR | POLLHUP))) break;
            const ssize_t n = write(fd, bytes->data() + done, bytes->size() - done);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        close(fd);
    }).detach();
}

}  // namespace kazelo::wayland
