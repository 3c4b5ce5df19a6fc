#pragma once
// The timeout of each poll() in a wait bounded by a deadline, for the window sources'
// WaitForChange: a wait may wake several times before the change it waits for comes.
#include <chrono>
#include <optional>

namespace kazelo {

class PollDeadline {
  public:
    // timeoutMs < 0: no deadline.
    explicit PollDeadline(int timeoutMs)
        : endless_(timeoutMs < 0),
          deadline_(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs)) {}

    // The timeout for the next poll(): -1 without a deadline; nothing once the deadline passed.
    std::optional<int> Next() const {
        if (endless_) return -1;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline_ - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        return static_cast<int>(left.count());
    }

  private:
    bool endless_;
    std::chrono::steady_clock::time_point deadline_;
};

}  // namespace kazelo
