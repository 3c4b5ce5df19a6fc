#pragma once
// Test doubles around the Watcher: a sleeper that lets the test release each sleep, and a view
// that records what the Watcher hands to the window.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "delivery/watcher.h"

namespace kazelo::testing {

// Each sleep of the Watcher blocks until the test grants it, so a test can stop the thread at
// any sleep and run exactly one poll cycle.
class Pacer {
  public:
    THdlkansiThread::Sleeper Sleeper() {
        return [this](int ms) { Sleep(ms); };
    }

    // Waits until the Watcher is blocked in a sleep and returns its length (-1 on time-out).
    int WaitForSleep() {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, std::chrono::seconds(5),
                               [&] { return sleeps_.size() > granted_; })) {
            ADD_FAILURE() << "the Watcher did not reach a sleep";
            return -1;
        }
        return sleeps_[granted_];
    }

    void Grant() {
        std::lock_guard lock(mutex_);
        ++granted_;
        changed_.notify_all();
    }

    // Runs the cycle in progress to its end: grants its sleeps (150 ms in all) and waits until
    // the Watcher sleeps at the start of the next cycle. Returns the sleeps of the cycle.
    // `atLastSleep` runs while the Watcher is in the cycle's last sleep: the place to set the
    // mode of the next cycle, which the Watcher reads before that cycle's first sleep.
    template <class F>
    std::vector<int> RunCycle(F&& atLastSleep) {
        std::vector<int> slept;
        int total = 0;
        while (total < 150) {
            const int ms = WaitForSleep();
            if (ms < 0) return slept;
            slept.push_back(ms);
            total += ms;
            if (total >= 150) atLastSleep();
            Grant();
        }
        WaitForSleep();
        return slept;
    }
    std::vector<int> RunCycle() {
        return RunCycle([] {});
    }

    // True when the Watcher asked for no further sleep within `wait`.
    bool StaysAt(std::size_t sleeps, std::chrono::milliseconds wait) {
        std::unique_lock lock(mutex_);
        return !changed_.wait_for(lock, wait, [&] { return sleeps_.size() > sleeps; });
    }

    std::size_t SleepsAsked() {
        std::lock_guard lock(mutex_);
        return sleeps_.size();
    }

    // Waits until `count` sleeps have returned to the Watcher; false after 5 s.
    bool WaitForReturns(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return returned_ >= count; });
    }

    // Every sleep from now on returns at once (for shutting the Watcher down).
    void Free() {
        std::lock_guard lock(mutex_);
        free_ = true;
        changed_.notify_all();
    }

  private:
    void Sleep(int ms) {
        std::unique_lock lock(mutex_);
        const std::size_t index = sleeps_.size();
        sleeps_.push_back(ms);
        changed_.notify_all();
        changed_.wait(lock, [&] { return free_ || granted_ > index; });
        ++returned_;
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> sleeps_;
    std::size_t granted_ = 0;
    std::size_t returned_ = 0;  // sleeps the Watcher has left
    bool free_ = false;
};

// Stands for the window: records handovers, carries none of them out by itself.
class RecordingView : public WatcherView {
  public:
    explicit RecordingView(WindowId own) : own_(own) {}

    WindowId OwnWindow() override { return own_.load(); }
    void SetOwnWindow(WindowId own) { own_.store(own); }

    void PostStatusText(const std::string& cp932) override {
        std::lock_guard lock(mutex_);
        status_.push_back(cp932);
    }
    void PostFallBackToAuto() override {
        std::lock_guard lock(mutex_);
        ++fallbacks_;
    }
    // The built-in paste rules, as the window has them without a settings file, and those
    // of AddRule.
    ChordChoice ChordFor(const std::vector<std::string>& identity, ProcessKind process) override {
        std::lock_guard lock(mutex_);
        return rules_.Choose(identity, process);
    }
    // A line of the settings file's rules.
    void AddRule(const std::string& line) {
        std::lock_guard lock(mutex_);
        EXPECT_EQ(AddUserRule(rules_, line), std::nullopt) << line;
    }
    void PostStatusHint(const std::string& utf8) override {
        std::lock_guard lock(mutex_);
        hints_.push_back(utf8);
    }

    std::vector<std::string> StatusTexts() {
        std::lock_guard lock(mutex_);
        return status_;
    }
    std::vector<std::string> StatusHints() {
        std::lock_guard lock(mutex_);
        return hints_;
    }
    int FallBacks() {
        std::lock_guard lock(mutex_);
        return fallbacks_;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        status_.clear();
        hints_.clear();
        fallbacks_ = 0;
    }

  private:
    PasteRules rules_;
    std::atomic<WindowId> own_;
    std::mutex mutex_;
    std::vector<std::string> status_;
    std::vector<std::string> hints_;
    int fallbacks_ = 0;
};

}  // namespace kazelo::testing
