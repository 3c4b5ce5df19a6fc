#pragma once
// The Watcher: a background thread that follows the last titled foreground window (auto mode)
// or checks that the fixed target still exists (fixed mode).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "delivery/paste_rules.h"
#include "delivery/paste_target.h"
#include "delivery/platform.h"
#include "delivery/terminal_process.h"

namespace kazelo {

// Implemented by the window. Called on the Watcher's thread; every call must return at once
// (queue the work to the GUI thread, never wait for it).
class WatcherView {
  public:
    virtual ~WatcherView() = default;
    virtual WindowId OwnWindow() = 0;  // current handle of Form1; thread-safe
    virtual void PostStatusText(const std::string& cp932) = 0;
    // Fixed target lost: on the GUI thread, run FallBackToAuto (caption and flag together).
    virtual void PostFallBackToAuto() = 0;
    // The chord that pastes in a program of this identity and process (PasteRules::Choose).
    // Thread-safe.
    virtual ChordChoice ChordFor(const std::vector<std::string>& identity, ProcessKind process) {
        (void)identity;
        (void)process;
        return {};
    }
    // How the target's chord was chosen (ChordHint, UTF-8; empty for none): the status line's
    // hint. Posted before each status text; returns at once, as PostStatusText does.
    virtual void PostStatusHint(const std::string& utf8) { (void)utf8; }
};

class THdlkansiThread {
  public:
    // Starts polling at once. `target` is the window's: the Watcher follows its mode and keeps
    // its TargetWindow; it must outlive the Watcher.
    THdlkansiThread(std::unique_ptr<WindowSource> source, WatcherView& view, PasteTarget& target);
    // The same with another way of sleeping `ms` milliseconds between polls (tests pace the
    // cycles with it); an empty one sleeps for real, cut short by Terminate.
    using Sleeper = std::function<void(int ms)>;
    // Tells whether a window's process is a terminal; an empty one looks in /proc
    // (TerminalProcess).
    using ProcessProbe = std::function<ProcessKind(std::uint32_t pid)>;
    THdlkansiThread(std::unique_ptr<WindowSource> source, WatcherView& view, PasteTarget& target,
                    Sleeper sleep, ProcessProbe probe = {});
    ~THdlkansiThread();  // terminates and joins if still running
    THdlkansiThread(const THdlkansiThread&) = delete;
    THdlkansiThread& operator=(const THdlkansiThread&) = delete;

    // Counted pause, honoured between sleeps; never blocks the caller.
    void Suspend();
    void Resume();
    bool Suspended() const;  // true while the count is above zero

    // The chord that pastes in the target, how it was chosen and whether PRIMARY goes with it,
    // chosen when the window became the target. Read it while the Watcher is suspended, so
    // that it goes with the TargetWindow read at that time.
    ChordChoice TargetChoice() const;

    void Terminate();  // sets the flag tested before each step, and wakes the thread
    void WaitFor();    // joins the thread
    // Runs `ended` once the thread's work is over (WaitFor then returns at once): on the
    // Watcher's thread as it ends, or at once on the caller's if it has ended already. A
    // second call replaces a callback that has not run yet.
    void WhenEnded(std::function<void()> ended);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// ApChengeBtnClick's logic, on the GUI thread: caption first, then the flag.
// `setCaption` receives "固定" or "自動" (UTF-8).
template <class SetCaption>
void SwitchMode(PasteTarget& target, SetCaption&& setCaption) {
    if (target.FixedTarget.load() == 0) {
        setCaption("固定");
        target.FixedTarget.store(1);
    } else {
        setCaption("自動");
        target.FixedTarget.store(0);
    }
}

// The Watcher's fallback, carried out on the GUI thread: caption "自動", then FixedTarget := 0.
template <class SetCaption>
void FallBackToAuto(PasteTarget& target, SetCaption&& setCaption) {
    setCaption("自動");
    target.FixedTarget.store(0);
}

}  // namespace kazelo
