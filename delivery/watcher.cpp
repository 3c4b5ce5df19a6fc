#include "watcher.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#ifdef __linux__
#include <pthread.h>
#endif

namespace kazelo {

std::atomic<WindowId> TargetWindow{0};
std::atomic<int> FixedTarget{0};

namespace {

void RealSleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

// The pause is a counter guarded by `mutex`. The thread looks at it after every sleep and, before
// it changes anything (TargetWindow, a handover to the view), holds `mutex` for the change, so a
// Suspend that has returned is never followed by a change. Suspend itself only bumps the counter:
// the thread never holds `mutex` across a platform call or a sleep, so the caller never waits on
// more than a few stores.
struct THdlkansiThread::Impl {
    std::unique_ptr<WindowSource> source;
    WatcherView& view;
    Sleeper sleep;

    mutable std::mutex mutex;
    std::condition_variable resumed;
    int suspendCount = 0;
    bool terminated = false;

    // Text most recently handed to the status panel; the panel starts empty.
    std::string lastStatus;
    std::thread thread;

    Impl(std::unique_ptr<WindowSource> s, WatcherView& v, Sleeper sl)
        : source(std::move(s)), view(v), sleep(std::move(sl)) {}

    bool TerminationRequested() {
        std::lock_guard lock(mutex);
        return terminated;
    }

    // Sleeps, waits out a pause and then runs `change` with the pause excluded. Returns false when
    // termination was requested during a pause: the cycle is dropped, nothing more changes.
    template <class Change>
    bool SleepThen(int ms, Change&& change) {
        sleep(ms);
        std::unique_lock lock(mutex);
        resumed.wait(lock, [&] { return suspendCount == 0 || terminated; });
        if (suspendCount > 0) return false;
        change();
        return true;
    }
    bool SleepStep(int ms) {
        return SleepThen(ms, [] {});
    }

    // Called with `mutex` held.
    void ClearTarget(WindowId own) {
        if (!lastStatus.empty()) {
            lastStatus.clear();
            view.PostStatusText("");
        }
        TargetWindow.store(own);
    }

    void FixedCycle() {
        if (!SleepStep(100)) return;
        bool titled = !source->WindowTitle(TargetWindow.load()).empty();
        WindowId own = titled ? 0 : view.OwnWindow();
        SleepThen(50, [&] {
            if (titled) return;
            ClearTarget(own);
            // The caption "自動" and FixedTarget := 0 are set together on the GUI thread, so that
            // a click on the mode button can never leave a caption that disagrees with the flag.
            // Until that runs, the next cycles still see fixed mode and read the title of our own
            // window, which changes nothing.
            view.PostFallBackToAuto();
        });
    }

    void AutoCycle() {
        if (!SleepStep(50)) return;
        WindowId front = source->ForegroundWindow();
        if (!SleepStep(50)) return;
        WindowId own = view.OwnWindow();
        if (front == own) {
            bool titled = !source->WindowTitle(TargetWindow.load()).empty();
            SleepThen(50, [&] {
                if (!titled) ClearTarget(own);
            });
            return;
        }
        std::string title = source->WindowTitle(front);
        SleepThen(50, [&] {
            if (title.empty()) {
                ClearTarget(own);
                return;
            }
            if (front != TargetWindow.load()) {
                lastStatus = title;
                view.PostStatusText(title);
            }
            TargetWindow.store(front);
        });
    }

    void Body() {
#ifdef __linux__
        // Named, so that it can be told apart in top, gdb and /proc (the bench reads it there).
        pthread_setname_np(pthread_self(), "Watcher");
#endif
        while (!TerminationRequested()) {
            if (FixedTarget.load() == 1) {
                FixedCycle();
            } else {
                AutoCycle();
            }
        }
    }
};

THdlkansiThread::THdlkansiThread(std::unique_ptr<WindowSource> source, WatcherView& view)
    : THdlkansiThread(std::move(source), view, RealSleep) {}

THdlkansiThread::THdlkansiThread(std::unique_ptr<WindowSource> source, WatcherView& view,
                                 Sleeper sleep)
    : impl_(std::make_unique<Impl>(std::move(source), view, std::move(sleep))) {
    impl_->thread = std::thread([impl = impl_.get()] { impl->Body(); });
}

THdlkansiThread::~THdlkansiThread() {
    Terminate();
    WaitFor();
}

void THdlkansiThread::Suspend() {
    std::lock_guard lock(impl_->mutex);
    ++impl_->suspendCount;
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

void THdlkansiThread::Terminate() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->terminated = true;
    }
    // Only a paused thread is woken; a sleeping one finishes its cycle first.
    impl_->resumed.notify_all();
}

void THdlkansiThread::WaitFor() {
    if (impl_->thread.joinable()) impl_->thread.join();
}

}  // namespace kazelo
