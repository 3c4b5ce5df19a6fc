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
    // Fixed target lost: on the GUI thread, set auto mode (SetMode) together with whatever
    // shows the mode, so that the two never disagree. Until then the Watcher stays in fixed
    // mode, changes nothing and looks again a cycle later.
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

// Who writes what: the target (window and chord) is the Watcher's alone, written on its thread
// under its lock and read by others through Target(); the mode is the window's, written only
// through SetMode on the GUI thread and read by the Watcher.
class THdlkansiThread {
  public:
    // Auto follows the last titled window in front; Fixed keeps the target while it exists.
    enum class Mode { Auto, Fixed };

    // Starts polling at once, in auto mode, with the view's own window as the target (none).
    THdlkansiThread(std::unique_ptr<WindowSource> source, WatcherView& view);
    // The same with another way of sleeping `ms` milliseconds between polls (tests pace the
    // cycles with it); an empty one sleeps for real, cut short by Terminate.
    using Sleeper = std::function<void(int ms)>;
    // Tells whether a window's process is a terminal; an empty one looks in /proc
    // (TerminalProcess).
    using ProcessProbe = std::function<ProcessKind(std::uint32_t pid)>;
    THdlkansiThread(std::unique_ptr<WindowSource> source, WatcherView& view, Sleeper sleep,
                    ProcessProbe probe = {});
    ~THdlkansiThread();  // terminates and joins if still running
    THdlkansiThread(const THdlkansiThread&) = delete;
    THdlkansiThread& operator=(const THdlkansiThread&) = delete;

    // Counted pause, honoured between sleeps; never blocks the caller.
    void Suspend();
    void Resume();
    bool Suspended() const;  // true while the count is above zero

    // The target of the next delivery and its chord, read together. While the Watcher is
    // suspended it stays as read. Waits at most for the Watcher's few stores of one decision.
    PasteTarget Target() const;

    // The mode the Watcher follows from its next look on; the window sets it (GUI thread).
    void SetMode(Mode mode);
    Mode CurrentMode() const;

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

}  // namespace kazelo
