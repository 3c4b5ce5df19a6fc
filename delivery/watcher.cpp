#include "watcher.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "delivery/debug_trace.h"

#ifdef __linux__
#include <pthread.h>
#endif

namespace kazelo {

// The pause is a counter guarded by `mutex`. The thread looks at it after every sleep and, before
// it changes anything (the target, a handover to the view), holds `mutex` for the change, so a
// Suspend that has returned is never followed by a change. Suspend itself only bumps the counter:
// the thread never holds `mutex` across a platform call or a sleep, so the caller never waits on
// more than a few stores. The target is written only by this thread, under `mutex`: the thread
// reads it without the lock, every other thread with it (Target).
struct THdlkansiThread::Impl {
    std::unique_ptr<WindowSource> source;
    WatcherView& view;
    Sleeper sleep;
    ProcessProbe probe;
    PasteTarget target;                  // written with `mutex` held, on the Watcher's thread
    std::atomic<Mode> mode{Mode::Auto};  // written by the window (SetMode)

    mutable std::mutex mutex;
    std::condition_variable resumed;
    int suspendCount = 0;
    int pauses = 0;  // pauses begun so far (each delivery is one)
    bool terminated = false;
    bool ended = false;               // Body has returned
    std::function<void()> whenEnded;  // to run as it does

    // Text most recently handed to the status panel; the panel starts empty.
    std::string lastStatus;
    std::thread thread;
    DebugTrace trace = TraceFromEnvironment();  // KAZELO_DEBUG=1: how each target's keys came

    // The view's own window is the first target (none), as before any window came to the front.
    Impl(std::unique_ptr<WindowSource> s, WatcherView& v, Sleeper sl, ProcessProbe p)
        : source(std::move(s)),
          view(v),
          sleep(std::move(sl)),
          probe(std::move(p)),
          target{v.OwnWindow()} {
        if (!probe) probe = [](std::uint32_t pid) { return TerminalProcess(pid); };
    }

    // A sleep that a termination request cuts short, so that closing never waits for a cycle.
    void Sleep(int ms) {
        if (sleep) {
            sleep(ms);
            return;
        }
        std::unique_lock lock(mutex);
        resumed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return terminated; });
    }

    bool TerminationRequested() {
        std::lock_guard lock(mutex);
        return terminated;
    }

    // Sleeps, waits out a pause and then runs `change` with the pause excluded. Returns false when
    // termination was requested during a pause: the cycle is dropped, nothing more changes.
    template <class Change>
    bool SleepThen(int ms, Change&& change) {
        Sleep(ms);
        std::unique_lock lock(mutex);
        resumed.wait(lock, [&] { return suspendCount == 0 || terminated; });
        if (suspendCount > 0 || terminated) return false;
        change();
        return true;
    }
    bool SleepStep(int ms) {
        return SleepThen(ms, [] {});
    }

    // Called with `mutex` held.
    void ClearTarget(WindowId own, const char* why) {
        if (trace && target.window != own) trace(std::string("watcher: no target: ") + why);
        if (!lastStatus.empty()) {
            lastStatus.clear();
            view.PostStatusHint("");
            view.PostStatusText("");
        }
        SetTarget(own);
    }

    void SetTarget(WindowId window, const ChordChoice& chord = {}) {
        target = {window, chord.chord, chord.primary};
        targetGone = false;
    }

    // The chord for `front` when it would become the target now (it is not the target, or a
    // new window under a destroyed target's id): its identity and its process are read outside
    // the lock. The target itself keeps its keys (how they were chosen is not needed again: the
    // hint is posted only for a new target).
    ChordChoice ChordOfNewTarget(WindowId front, const std::string& title, bool targetWasGone) {
        if (title.empty() || (front == target.window && !targetWasGone)) {
            return {target.chord, ChordSource::Default, target.primary};
        }
        const std::optional<std::uint32_t> pid = source->WindowProcess(front);
        const ProcessKind process = pid ? probe(*pid) : ProcessKind::Unknown;
        const ChordChoice choice = view.ChordFor(source->WindowIdentity(front), process);
        if (trace) {
            trace("watcher: window " + std::to_string(front) + " of process " +
                  (pid ? std::to_string(*pid) : std::string("(not told)")) + ", " +
                  ProcessKindName(process) + ": " + ChordName(choice.chord) +
                  (choice.primary ? " with PRIMARY" : ""));
        }
        return choice;
    }

    // The status line names the chord when it is not the usual Ctrl+V: "xterm (Shift+Insert)".
    static std::string StatusOf(const std::string& title, PasteChord chord) {
        if (chord == PasteChord::CtrlV) return title;
        return title + " (" + ChordName(chord) + ")";
    }

    // Whether the target's window has been destroyed since it became the target. Its id may
    // already name a new window: that one is not the target, whatever its id. Asked after the
    // step's reads, so that a destruction those reads brought to light is counted.
    bool TargetGone() {
        targetGone = source->TakeDestroyed(target.window) || targetGone;
        return targetGone;
    }

    // The target's title as the decisions see it: empty once its window is gone.
    bool TargetTitled() {
        const bool titled = !TitleOf(target.window).empty();
        return !TargetGone() && titled;
    }

    // Fixed mode, once the target's title is read: a target without title is lost.
    void DecideFixed(bool titled, WindowId own) {
        if (titled) return;
        ClearTarget(own, "the fixed window has no title");
        fallBackPending = true;
        // The window sets auto mode on its own thread, together with what shows the mode, so
        // that a switch of the mode there can never leave the two disagreeing. Until that
        // runs, the Watcher still sees fixed mode and reads the title of our own window, which
        // changes nothing.
        view.PostFallBackToAuto();
    }

    // Auto mode, with Kazelo's own window in front: the target stays while it has a title.
    void DecideOwnInFront(bool targetTitled, WindowId own) {
        noneSeen = false;
        if (!targetTitled) ClearTarget(own, "Kazelo in front, and the target has no title");
    }

    // Auto mode, with another window (or none) in front, once its title is read. A window
    // manager passes through "no active window" while it moves the focus; that moment alone
    // does not drop the target: only an absence seen twice in a row does (`noneSeen`), with no
    // pause in between: a delivery in between brought the target to the front, so an absence
    // before it and one after it are two moments (the manager moving the focus to the target
    // and, at the next click, back to Kazelo), not one that lasted. `cyclePassed` says whether
    // the absence seen first has lasted a cycle by now. `mutex` held.
    // Returns true when the decision is put off to the next look.
    // A front window with the id of a destroyed target is a new window (`targetWasGone`).
    template <class CyclePassed>
    bool DecideOtherInFront(WindowId front, const std::string& title, const ChordChoice& chord,
                            WindowId own, bool targetWasGone, CyclePassed&& cyclePassed) {
        if (front == 0) {
            if (!noneSeen || noneSeenPauses != pauses) {
                noneSeen = true;
                noneSeenPauses = pauses;
                noneSince = std::chrono::steady_clock::now();
                return true;
            }
            if (!cyclePassed()) return true;
        } else {
            noneSeen = false;
        }
        if (title.empty()) {
            ClearTarget(own, "the window in front has no title");
            return false;
        }
        if (front != target.window || targetWasGone) {
            lastStatus = StatusOf(title, chord.chord);
            view.PostStatusHint(ChordHint(chord));
            view.PostStatusText(lastStatus);
        }
        SetTarget(front, chord);
        return false;
    }

    std::string TitleOf(WindowId window) {
        return window == 0 ? std::string() : source->WindowTitle(window);
    }

    // The polling path: cycles of 150 ms of sleeps, the reads in between.
    void FixedCycle() {
        if (!SleepStep(100)) return;
        bool titled = TargetTitled();
        WindowId own = titled ? 0 : view.OwnWindow();
        SleepThen(50, [&] { DecideFixed(titled, own); });
    }

    void AutoCycle() {
        if (!SleepStep(50)) return;
        WindowId front = source->ForegroundWindow();
        if (!SleepStep(50)) return;
        WindowId own = view.OwnWindow();
        if (front == own) {
            bool titled = TargetTitled();
            SleepThen(50, [&] { DecideOwnInFront(titled, own); });
            return;
        }
        std::string title = TitleOf(front);
        const bool gone = TargetGone();
        const ChordChoice chord = ChordOfNewTarget(front, title, gone);
        // Looks a cycle apart: a second absence in a row has lasted a cycle.
        SleepThen(50,
                  [&] { DecideOtherInFront(front, title, chord, own, gone, [] { return true; }); });
    }

    // The event path: the same decisions, made as soon as the window system reports a change,
    // with no wake-up in between. Returns after one decision and the wait that follows it.
    void EventStep() {
        {
            std::unique_lock lock(mutex);
            resumed.wait(lock, [&] { return suspendCount == 0 || terminated; });
            if (terminated) return;
        }
        const WindowId own = view.OwnWindow();
        std::vector<WindowId> watched;
        int timeout = -1;
        bool decided = false;
        if (mode.load() == Mode::Fixed) {
            const WindowId fixed = target.window;
            const bool titled = TargetTitled();
            decided = Apply([&] { DecideFixed(titled, own); });
            watched = {fixed};
            // No notification comes when the GUI has carried out the fallback: look again
            // a cycle later, then in auto mode.
            if (fallBackPending) timeout = kCycleMs;
        } else {
            fallBackPending = false;
            const WindowId front = source->ForegroundWindow();
            if (front == own) {
                const bool titled = TargetTitled();
                decided = Apply([&] { DecideOwnInFront(titled, own); });
            } else {
                const std::string title = TitleOf(front);
                const bool gone = TargetGone();
                const ChordChoice chord = ChordOfNewTarget(front, title, gone);
                bool putOff = false;
                // A change may wake the Watcher before the cycle is over: the absence counts
                // as lasting only once a cycle has passed since it was first seen.
                const auto lasted = [this] {
                    return std::chrono::steady_clock::now() - noneSince >=
                           std::chrono::milliseconds(kCycleMs);
                };
                decided = Apply(
                    [&] { putOff = DecideOtherInFront(front, title, chord, own, gone, lasted); });
                // An absence of the foreground is looked at again a cycle later.
                if (putOff) timeout = kCycleMs;
            }
            watched = {front, target.window};
        }
        // A decision dropped for a pause is made again once the pause is over.
        if (decided) source->WaitForChange(watched, timeout);
    }

    // Runs `change` unless a pause began meanwhile; `mutex` held.
    template <class Change>
    bool Apply(Change&& change) {
        std::lock_guard lock(mutex);
        if (suspendCount > 0 || terminated) return false;
        change();
        return true;
    }

    void Body() {
#ifdef __linux__
        // Named, so that it can be told apart in top, gdb and /proc (the bench reads it there).
        pthread_setname_np(pthread_self(), "Watcher");
#endif
        while (!TerminationRequested()) {
            if (source->Watching()) {
                EventStep();
            } else if (mode.load() == Mode::Fixed) {
                FixedCycle();
            } else {
                AutoCycle();
            }
        }
    }

    static constexpr int kCycleMs = 150;
    bool noneSeen = false;                            // the last look found no foreground window
    int noneSeenPauses = 0;                           // `pauses` at that look
    std::chrono::steady_clock::time_point noneSince;  // and its time
    bool targetGone = false;       // the target's window was destroyed; its id may live on
    bool fallBackPending = false;  // handed to the GUI, which has not yet set auto mode
};

THdlkansiThread::THdlkansiThread(std::unique_ptr<WindowSource> source, WatcherView& view)
    : THdlkansiThread(std::move(source), view, Sleeper()) {}

THdlkansiThread::THdlkansiThread(std::unique_ptr<WindowSource> source, WatcherView& view,
                                 Sleeper sleep, ProcessProbe probe)
    : impl_(std::make_unique<Impl>(std::move(source), view, std::move(sleep), std::move(probe))) {
    impl_->thread = std::thread([impl = impl_.get()] {
        impl->Body();
        std::function<void()> ended;
        {
            std::lock_guard lock(impl->mutex);
            impl->ended = true;
            ended = std::move(impl->whenEnded);
        }
        if (ended) ended();
    });
}

THdlkansiThread::~THdlkansiThread() {
    Terminate();
    WaitFor();
}

void THdlkansiThread::Suspend() {
    std::lock_guard lock(impl_->mutex);
    ++impl_->suspendCount;
    ++impl_->pauses;
}

void THdlkansiThread::Resume() {
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->suspendCount == 0) return;
        --impl_->suspendCount;
    }
    impl_->resumed.notify_all();
}

bool THdlkansiThread::Suspended() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->suspendCount > 0;
}

PasteTarget THdlkansiThread::Target() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->target;
}

void THdlkansiThread::SetMode(Mode mode) {
    impl_->mode.store(mode);
}

THdlkansiThread::Mode THdlkansiThread::CurrentMode() const {
    return impl_->mode.load();
}

void THdlkansiThread::Terminate() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->terminated = true;
    }
    // A paused thread, one in a polling sleep and one waiting for the window system are woken;
    // the rest of the cycle is dropped.
    impl_->resumed.notify_all();
    impl_->source->Wake();
}

void THdlkansiThread::WhenEnded(std::function<void()> ended) {
    {
        std::lock_guard lock(impl_->mutex);
        if (!impl_->ended) {
            impl_->whenEnded = std::move(ended);
            return;
        }
    }
    ended();
}

void THdlkansiThread::WaitFor() {
    if (impl_->thread.joinable()) impl_->thread.join();
}

}  // namespace kazelo
