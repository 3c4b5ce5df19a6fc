#include "paste_frame.h"

#include <utility>

#include "texts/kazelo_error.h"

namespace kazelo {

// The delivery in progress.
struct PasteFrame::Run {
    std::string text;
    WindowId target = 0;
    WindowId own = 0;
    bool activated = false;           // ReleaseTarget is due
    std::int64_t deadline = 0;        // of the current wait
    std::int64_t nextActivation = 0;  // when to ask again for the target's activation
    int focusLooks = 0;               // looks in a row that found the focus in the target
    int fetchesBefore = 0;            // the clipboard's reads before the keys went
    bool keysDown = false;            // between PressKeys and ReleaseKeys
    bool keysMissed = false;          // the chord reached Kazelo's own window
    int resends = 0;
};

PasteFrame::PasteFrame(THdlkansiThread& watcher, DeliveryBackend& backend,
                       std::function<WindowId()> ownWindow, PasteReport& report, PasteTiming timing)
    : watcher_(watcher),
      clipboard_(backend.Clipboard()),
      input_(backend.Input()),
      timers_(backend.Timers()),
      ownWindow_(std::move(ownWindow)),
      report_(report),
      timing_(timing),
      alive_(std::make_shared<bool>(true)) {}

PasteFrame::~PasteFrame() {
    *alive_ = false;
    // Every click still holds its pause of the Watcher.
    if (run_) {
        if (run_->activated) input_.ReleaseTarget();
        watcher_.Resume();
    }
    for (std::size_t i = 0; i < queue_.size(); ++i) watcher_.Resume();
}

bool PasteFrame::Busy() const {
    return run_ != nullptr || !queue_.empty();
}

void PasteFrame::Click(const std::function<std::string()>& compose) {
    // First, before the inputs are read: the target cannot change from here to the last key.
    watcher_.Suspend();
    std::string text;
    try {
        text = compose();
    } catch (...) {
        watcher_.Resume();
        throw;
    }
    queue_.push_back(std::move(text));
    // Started from the event loop rather than inside the click handler, so that the toolkit
    // has sent what the click made it send (its own activation request) before ours goes.
    if (!run_ && queue_.size() == 1) {
        Step(0, [this] { StartNext(); });
    }
}

template <class F>
void PasteFrame::Step(int ms, F&& step) {
    timers_.After(ms, [alive = std::weak_ptr<bool>(alive_), step = std::forward<F>(step)] {
        if (auto flag = alive.lock(); flag && *flag) step();
    });
}

void PasteFrame::StartNext() {
    if (run_ || queue_.empty()) return;
    run_ = std::make_unique<Run>();
    run_->text = std::move(queue_.front());
    queue_.pop_front();
    try {
        clipboard_.SetText(run_->text);
    } catch (const KazeloError& error) {
        Finish(error.what(), {});
        return;
    }
    Activate();
}

void PasteFrame::Activate() {
    if (!run_->activated) {
        // One read: the Watcher is paused, so this is the target for the whole delivery.
        run_->target = TargetWindow.load();
        run_->own = ownWindow_();
    }
    const std::int64_t now = timers_.NowMs();
    input_.ActivateTarget(run_->target, run_->own);
    run_->activated = true;
    run_->focusLooks = 0;
    run_->deadline = now + timing_.focusBound;
    run_->nextActivation = now + timing_.reactivate;
    WaitForFocus();
}

// Keys typed before the target holds the focus would land in whatever window still has it,
// Kazelo's own above all: wait until two looks in a row find the focus in the target, and type
// nothing if it never comes. A window manager may hand the focus back to Kazelo after it
// gave it to the target (a click on Kazelo that it had held back), so the target is asked
// again while the wait lasts. Without a target (Kazelo's own window stands for none) the keys
// go to Kazelo itself, as they always did.
void PasteFrame::WaitForFocus() {
    if (run_->target == run_->own) {
        PressKeys();
        return;
    }
    const std::int64_t now = timers_.NowMs();
    if (input_.TargetHasFocus(run_->target)) {
        if (++run_->focusLooks >= 2) {
            PressKeys();
            return;
        }
    } else {
        run_->focusLooks = 0;
        if (now >= run_->deadline) {
            Finish({}, kNoFocusNote);
            return;
        }
        if (now >= run_->nextActivation) {
            input_.ActivateTarget(run_->target, run_->own);
            run_->nextActivation = now + timing_.reactivate;
        }
    }
    Step(timing_.poll, [this] { WaitForFocus(); });
}

void PasteFrame::KeysReachedOwnWindow() {
    if (run_ && run_->keysDown && run_->target != run_->own) run_->keysMissed = true;
}

void PasteFrame::PressKeys() {
    // Another program may have taken the clipboard since it was set: Ctrl+V would paste its text.
    if (!clipboard_.Owned()) {
        Finish(kClipboardError, {});
        return;
    }
    run_->fetchesBefore = clipboard_.Fetches();
    run_->keysMissed = false;
    input_.ReleaseModifiers();
    input_.SendKey(Key::Control, true);
    input_.SendKey(Key::V, true);
    run_->keysDown = true;
    run_->deadline = timers_.NowMs() + timing_.fetchBound;
    // The keys stay down long enough for slow targets to see the chord; meanwhile the event
    // loop answers the target's request for the text.
    Step(timing_.hold, [this] { ReleaseKeys(); });
}

void PasteFrame::ReleaseKeys() {
    input_.SendKey(Key::V, false);
    input_.SendKey(Key::Control, false);
    input_.RestoreModifiers();
    run_->keysDown = false;
    // The chord went to Kazelo: the target has not seen it, so it can safely go again.
    if (run_->keysMissed && run_->resends < timing_.resends) {
        ++run_->resends;
        Activate();
        return;
    }
    WaitForFetch();
}

// The clipboard keeps this text until the target has read it, or until the bound: only then may
// the next click replace it, or Kazelo end. Nobody reads a paste into Kazelo's own window, and
// a click that had no other window to go to would otherwise say nothing at all.
void PasteFrame::WaitForFetch() {
    if (run_->target == run_->own) {
        Finish({}, kNoTargetNote);
    } else if (clipboard_.Fetches() > run_->fetchesBefore) {
        Finish({}, {});
    } else if (timers_.NowMs() >= run_->deadline) {
        // Not read, and no longer ours: the target pasted another program's text.
        Finish(clipboard_.Owned() ? std::string() : std::string(kClipboardError), {});
    } else {
        Step(timing_.poll, [this] { WaitForFetch(); });
    }
}

void PasteFrame::Finish(std::string error, std::string note) {
    if (run_->activated) input_.ReleaseTarget();
    run_.reset();
    // The Watcher must never stay paused after a click, whatever failed in between.
    watcher_.Resume();
    std::weak_ptr<bool> alive = alive_;
    if (!error.empty()) {
        reporting_ = true;
        report_.ShowError(error);  // may run a nested event loop
        if (alive.expired()) return;
        reporting_ = false;
    }
    if (note.empty()) {
        report_.ClearNote();
    } else {
        report_.ShowNote(note);
    }
    if (!queue_.empty()) Step(0, [this] { StartNext(); });
}

}  // namespace kazelo
