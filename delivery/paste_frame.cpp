#include "paste_frame.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "delivery/input_privilege.h"
#include "texts/kazelo_error.h"

namespace kazelo {

const char* PhaseName(PastePhase phase) {
    switch (phase) {
        case PastePhase::Idle:
            return "Idle";
        case PastePhase::WaitingForFocus:
            return "WaitingForFocus";
        case PastePhase::KeysDown:
            return "KeysDown";
        case PastePhase::WaitingForFetch:
            return "WaitingForFetch";
        case PastePhase::Restoring:
            return "Restoring";
        case PastePhase::Reporting:
            return "Reporting";
    }
    return "?";
}

// The delivery in progress.
struct PasteFrame::Run {
    std::string text;
    WindowId target = 0;
    WindowId own = 0;
    PasteChord chord = PasteChord::CtrlV;  // the keys that paste in the target
    bool primary = false;                  // the text is to be offered as PRIMARY too
    bool primaryOffered = false;           // the text is PRIMARY too, for this delivery
    bool activated = false;                // ReleaseTarget is due
    std::int64_t focusDeadline = 0;        // the target must hold the focus by then
    std::int64_t nextActivation = 0;       // when to ask again for the target's activation
    std::int64_t letGoDeadline = 0;        // the last chord's keys are up by then, or held
    bool primaryAwaited = false;           // the keys wait for PRIMARY to reach its readers
    std::int64_t primaryOfferedAt = 0;     // ... offered then, waited for `primaryBound`
    std::int64_t fetchDeadline = 0;        // the target must have read the text by then
    std::int64_t readBound = 0;            // a target still asking after its read is done then
    std::int64_t keysDown = 0;             // when the chord went
    bool asked = false;                    // the target was asked whether it handled the keys
    bool answerAwaited = false;            // ... and it can answer
    std::int64_t answeredAt = -1;          // when its answer came
    std::int64_t keysUp = 0;               // when the chord is let go
    std::int64_t lastRequest = 0;          // when the clipboard was last asked anything
    std::int64_t readAt = -1;              // when the read was seen
    int requestsSeen = 0;                  // the clipboard's requests at the last look
    int focusLooks = 0;                    // looks in a row that found the focus in the target
    int fetchesBefore = 0;                 // the clipboard's reads before the keys went
    int requestsAtRead = -1;               // the clipboard's requests when the read was seen
    bool askedAfterRead = false;           // a request came after the read
    std::int64_t askedAt = -1;             // when the last request after the read came
    bool quick = false;                    // the target is known to read once
    bool learning = false;                 // the target is known neither way yet
    bool keysMissed = false;               // the chord reached Kazelo's own window
    bool pasted = false;                   // the target took the text and is done with it
    int resends = 0;
    TextEncoding encoding = TextEncoding::Cp932;  // of `text`
    std::string note;                             // for the status line once it is delivered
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
      trace_(TraceFromEnvironment()),
      alive_(std::make_shared<bool>(true)) {}

PasteFrame::~PasteFrame() {
    *alive_ = false;
    // Every click still holds its pause of the Watcher.
    if (run_) {
        if (run_->activated) input_.ReleaseTarget();
        watcher_.Resume();
    }
    for (std::size_t i = 0; i < queue_.size(); ++i) watcher_.Resume();
    if (kept_) clipboard_.Forget();
}

bool PasteFrame::Busy() const {
    return run_ != nullptr || !queue_.empty();
}

void PasteFrame::Click(const std::function<std::string()>& compose) {
    Click([&compose] { return InsertText{compose()}; });
}

void PasteFrame::Click(const std::function<InsertText()>& compose) {
    // First, before the inputs are read: the target cannot change from here to the last key.
    watcher_.Suspend();
    InsertText text;
    try {
        text = compose();
    } catch (...) {
        watcher_.Resume();
        throw;
    }
    queue_.push_back(std::move(text));
    if (trace_) trace_("paste: click queued, " + std::to_string(queue_.size()) + " waiting");
    // Started from the event loop rather than inside the click handler, so that the toolkit
    // has sent what the click made it send (its own activation request) before ours goes.
    // An open report holds the queue until it is closed.
    if (phase_ == PastePhase::Idle && !stepPending_) Schedule(0);
}

void PasteFrame::Schedule(int ms) {
    stepPending_ = true;
    timers_.After(ms, [this, alive = std::weak_ptr<bool>(alive_)] {
        if (auto flag = alive.lock(); !flag || !*flag) return;
        stepPending_ = false;
        Step();
    });
}

void PasteFrame::Step() {
    for (;;) {
        const Next next = Dispatch();
        switch (next.kind) {
            case Next::Now:
                continue;
            case Next::Later:
                Schedule(next.ms);
                return;
            case Next::Stop:
                return;  // the frame may be gone: Finish's report can end it
        }
    }
}

PasteFrame::Next PasteFrame::Dispatch() {
    switch (phase_) {
        case PastePhase::Idle:
            return Start();
        case PastePhase::WaitingForFocus:
            return LookForFocus();
        case PastePhase::KeysDown:
            return ReleaseKeys();
        case PastePhase::WaitingForFetch:
            return LookForFetch();
        case PastePhase::Restoring:
            return LookForReturn();
        case PastePhase::Reporting:
            break;  // the report's end goes on with the queue
    }
    return {Next::Stop};
}

void PasteFrame::Enter(PastePhase next, const char* why) {
    if (trace_) {
        std::string line = std::string("paste: ") + PhaseName(phase_) + " -> " + PhaseName(next);
        if (run_) line += " target " + std::to_string(run_->target);
        line += std::string(" (") + why + ")";
        trace_(line);
    }
    phase_ = next;
}

std::unique_ptr<PasteFrame::Run> PasteFrame::TakeQueued() {
    auto run = std::make_unique<Run>();
    run->text = std::move(queue_.front().bytes);
    run->encoding = queue_.front().encoding;
    run->note = std::move(queue_.front().note);
    queue_.pop_front();
    // One read: the Watcher is paused, so this is the target for the whole delivery.
    const PasteTarget target = watcher_.Target();
    run->target = target.window;
    run->chord = target.chord;
    run->primary = target.primary;
    run->own = ownWindow_();
    return run;
}

PasteFrame::Next PasteFrame::Start() {
    if (queue_.empty()) return {Next::Stop};
    run_ = TakeQueued();
    // Before the first text of a burst, what the clipboard holds is kept to be put back; not
    // when it is Kazelo's own text still (a failed delivery left it for the user).
    if (restore_ && !kept_ && !clipboard_.Owned()) {
        kept_ = clipboard_.Keep();
        if (trace_)
            trace_(kept_ ? "paste: clipboard kept" : "paste: nothing of the clipboard kept");
    }
    NoteLateRequests(timers_.NowMs(), true);
    try {
        if (run_->encoding == TextEncoding::Utf8) {
            clipboard_.SetUtf8Text(run_->text);
        } else {
            clipboard_.SetText(run_->text);
        }
    } catch (const KazeloError& error) {
        return Finish(error.what(), {});
    }
    lastPaste_.requests = clipboard_.Requests();
    // Keys that the window system would drop are not sent; the text stays for the user's paste.
    if (run_->target != run_->own && !input_.KeysReach(run_->target))
        return Finish({}, kElevatedTargetNote);
    Activate();
    Enter(PastePhase::WaitingForFocus, "text on the clipboard, target asked to the front");
    return {Next::Now};
}

void PasteFrame::Activate() {
    if (!run_->activated) {
        // Offered now, while the target comes to the front, not just before the keys: under
        // XWayland the X server learns of the new selection from the compositor over another
        // connection than the keys take, and a target asking at once may find no owner yet.
        if (run_->primary) {
            clipboard_.OfferPrimary(true);
            run_->primaryOffered = true;
            run_->primaryAwaited = primaryMisses_ < kPrimaryMissesToStop;
            run_->primaryOfferedAt = timers_.NowMs();
        }
    }
    const std::int64_t now = timers_.NowMs();
    input_.ActivateTarget(run_->target, run_->own);
    run_->activated = true;
    run_->focusLooks = 0;
    run_->letGoDeadline = 0;
    run_->focusDeadline = now + timing_.focusBound;
    run_->nextActivation = now + timing_.reactivate;
}

// Keys typed before the target holds the focus would land in whatever window still has it,
// Kazelo's own above all: wait until two looks in a row find the focus in the target, and type
// nothing if it never comes. A window manager may hand the focus back to Kazelo after it
// gave it to the target (a click on Kazelo that it had held back), so the target is asked
// again while the wait lasts. Without a target (Kazelo's own window stands for none) the keys
// go to Kazelo itself, as they always did. Either way the chord also waits until the window
// system shows the last chord's keys up (KeysLetGo), for `letGoBound` at most.
PasteFrame::Next PasteFrame::LookForFocus() {
    const std::int64_t now = timers_.NowMs();
    if (!input_.KeysLetGo()) {
        if (run_->letGoDeadline == 0) {
            run_->letGoDeadline = now + timing_.letGoBound;
            if (trace_) trace_("paste: the last chord's keys are not seen up yet");
        }
        if (now < run_->letGoDeadline) {
            // The focus bound counts from the end of this wait.
            run_->focusDeadline = std::max(run_->focusDeadline, now + timing_.focusBound);
            return {Next::Later, timing_.poll};
        }
    }
    if (run_->target == run_->own) return PressKeys();
    if (!PrimaryReached(now)) return {Next::Later, timing_.poll};
    if (input_.TargetHasFocus(run_->target)) {
        if (++run_->focusLooks >= 2) return PressKeys();
    } else {
        run_->focusLooks = 0;
        if (now >= run_->focusDeadline) return Finish({}, kNoFocusNote);
        if (now >= run_->nextActivation) {
            input_.ActivateTarget(run_->target, run_->own);
            run_->nextActivation = now + timing_.reactivate;
        }
    }
    return {Next::Later, timing_.poll};
}

// The chord went to Kazelo, not the target: it goes again, from the target's activation.
PasteFrame::Next PasteFrame::SendAgain() {
    ++run_->resends;
    Activate();
    Enter(PastePhase::WaitingForFocus, "the keys reached Kazelo's own window");
    return {Next::Now};
}

// A target that pastes PRIMARY would find nothing there before it has reached the programs
// that read it; past the bound the keys go all the same.
bool PasteFrame::PrimaryReached(std::int64_t now) {
    if (!run_->primaryAwaited) return true;
    if (clipboard_.PrimaryReached()) {
        run_->primaryAwaited = false;
        primaryMisses_ = 0;
        if (trace_) {
            trace_("paste: the primary selection reached its readers after " +
                   std::to_string(now - run_->primaryOfferedAt) + " ms");
        }
        return true;
    }
    if (now < run_->primaryOfferedAt + timing_.primaryBound) return false;
    run_->primaryAwaited = false;
    ++primaryMisses_;
    if (trace_)
        trace_(primaryMisses_ >= kPrimaryMissesToStop
                   ? "paste: the primary selection did not show as reached twice in a row; "
                     "the keys no longer wait for it"
                   : "paste: the primary selection does not show as reached; the keys go");
    return true;
}

// A chord may also reach Kazelo after its keys went up: a window manager's grab of a click on
// Kazelo froze the keyboard, and handed the held keys over only once it had given Kazelo the
// focus. While the target has read nothing, it has not had the chord either.
void PasteFrame::KeysReachedOwnWindow() {
    const bool keyPhase = phase_ == PastePhase::KeysDown;
    const bool unread =
        phase_ == PastePhase::WaitingForFetch && clipboard_.Fetches() == run_->fetchesBefore;
    if ((keyPhase || unread) && run_->target != run_->own) {
        run_->keysMissed = true;
        if (unread && trace_) trace_("paste: the chord reached Kazelo's own window after its keys");
    }
}

PasteFrame::Next PasteFrame::PressKeys() {
    // Another program may have taken the clipboard since it was set: Ctrl+V would paste its text.
    if (!clipboard_.Owned()) return Finish(kClipboardError, {});
    NoteLateRequests(timers_.NowMs(), false);
    lastPaste_.target = 0;
    run_->fetchesBefore = clipboard_.Fetches();
    run_->keysMissed = false;
    input_.ReleaseModifiers();
    for (Key key : ChordKeys(run_->chord)) input_.SendKey(key, true);
    const std::int64_t now = timers_.NowMs();
    run_->keysDown = now;
    run_->fetchDeadline = now + timing_.fetchBound;
    run_->readBound = run_->fetchDeadline;
    run_->asked = false;
    run_->answerAwaited = false;
    run_->answeredAt = -1;
    run_->keysUp = now + timing_.hold;
    run_->requestsSeen = clipboard_.Requests();
    run_->lastRequest = now;
    run_->requestsAtRead = -1;
    run_->readAt = -1;
    run_->askedAfterRead = false;
    run_->askedAt = -1;
    const ReadHabit& habit = habits_[run_->target];
    const bool learnt = timing_.learnReads > 0 && !habit.asksMore;
    run_->quick = learnt && habit.readsOnce >= timing_.learnReads;
    run_->learning = learnt && !run_->quick;
    Enter(PastePhase::KeysDown,
          run_->quick ? "the target holds the focus; it reads once" : "the target holds the focus");
    // The keys stay down long enough for slow targets to see the chord; meanwhile the event
    // loop answers the target's requests, whose times are noted.
    return {Next::Later, std::min(timing_.poll, timing_.hold)};
}

void PasteFrame::WatchRequests(std::int64_t now) {
    const int requests = clipboard_.Requests();
    if (requests != run_->requestsSeen) {
        run_->requestsSeen = requests;
        run_->lastRequest = now;
    }
    if (run_->requestsAtRead < 0) {
        if (clipboard_.Fetches() > run_->fetchesBefore) {
            run_->requestsAtRead = requests;
            run_->readAt = now;
        }
    } else if (requests != run_->requestsAtRead) {
        run_->askedAfterRead = true;
        run_->requestsAtRead = requests;
        run_->askedAt = now;
    }
}

bool PasteFrame::ReadOnceKnown() const {
    return run_->quick && run_->requestsAtRead >= 0 && !run_->askedAfterRead;
}

// A paste read more than once, or followed by any request, marks its target for good; one read
// once with nothing after it for the full `learnQuiet` counts towards the shorter wait.
void PasteFrame::Learn() {
    const std::int64_t now = timers_.NowMs();
    lastPaste_ = {run_->target, clipboard_.Requests(), clipboard_.Fetches(), run_->readAt};
    ReadHabit& habit = habits_[run_->target];
    const int reads = clipboard_.Fetches() - run_->fetchesBefore;
    const bool once = reads == 1 && !run_->askedAfterRead;
    if (reads >= 2 && !habit.readsTwice) {
        habit.readsTwice = true;
        if (trace_) trace_("paste: the target reads a paste twice");
    }
    if (!once) {
        MarkAsksAgain(run_->target, std::max<std::int64_t>(run_->askedAt - run_->readAt, 0), "");
    } else if (run_->learning && now - run_->lastRequest >= timing_.learnQuiet) {
        ++habit.readsOnce;
        if (trace_) {
            trace_("paste: read once, nothing asked for " +
                   std::to_string(now - run_->lastRequest) + " ms after (" +
                   std::to_string(habit.readsOnce) + " of " + std::to_string(timing_.learnReads) +
                   ")");
            if (habit.readsOnce == timing_.learnReads) trace_("paste: the target reads once");
        }
    }
}

// Nobody but the target is asked to paste, so a request between its paste and the next one's
// keys is taken for it asking again (a clipboard manager that reads each new text is taken for
// that too, which only costs the shorter wait). Requests long after the read tell nothing: the
// user may have pasted by hand.
void PasteFrame::NoteLateRequests(std::int64_t now, bool itsText) {
    if (lastPaste_.target == 0) return;
    if (clipboard_.Requests() != lastPaste_.requests && now - lastPaste_.readAt < timing_.lateAsk) {
        MarkAsksAgain(lastPaste_.target, now - lastPaste_.readAt, ", after its paste was over");
        // A read of the next text may be a clipboard manager's, which reads each new text.
        if (itsText && clipboard_.Fetches() != lastPaste_.fetches) {
            habits_[lastPaste_.target].readsTwice = true;
            if (trace_) trace_("paste: the target read its paste again after it was over");
        }
        lastPaste_.target = 0;
    }
    lastPaste_.requests = clipboard_.Requests();
    lastPaste_.fetches = clipboard_.Fetches();
}

void PasteFrame::MarkAsksAgain(WindowId target, std::int64_t ms, const char* when) {
    ReadHabit& habit = habits_[target];
    if (trace_ && !habit.asksMore) {
        trace_("paste: the target asks again " + std::to_string(ms) + " ms after its read" + when);
    }
    habit.asksMore = true;
}

PasteFrame::Next PasteFrame::ReleaseKeys() {
    const std::int64_t now = timers_.NowMs();
    WatchRequests(now);
    const bool done = ReadOnceKnown() && now - run_->keysDown >= timing_.quickHold;
    if (now < run_->keysUp && !done)
        return {Next::Later, std::min<int>(timing_.poll, run_->keysUp - now)};
    const std::vector<Key> keys = ChordKeys(run_->chord);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) input_.SendKey(*key, false);
    input_.RestoreModifiers();
    // The chord went to Kazelo: the target has not seen it, so it can safely go again.
    if (run_->keysMissed && run_->resends < timing_.resends) {
        return SendAgain();
    }
    Enter(PastePhase::WaitingForFetch, "keys up");
    return {Next::Now};
}

// The clipboard keeps this text until the target has read it and then asked nothing more for
// `settle`, or until the bound: only then may the next click replace it, or Kazelo end. A
// target may ask for the list of types and the text several times in one paste (Chromium) and
// insert nothing when the clipboard changes in between. Nobody reads a paste into Kazelo's own
// window, and a click that had no other window to go to would otherwise say nothing at all.
// A target slower than the bound (stopped, or on a loaded machine) still has the chord queued:
// were the next text put on the clipboard now, that chord would paste it. So the bound only
// ends the wait once the target has answered that it handled the keys (AwaitAnswer).
PasteFrame::Next PasteFrame::LookForFetch() {
    if (run_->target == run_->own) return Finish({}, kNoTargetNote);
    const std::int64_t now = timers_.NowMs();
    WatchRequests(now);
    const int reads = clipboard_.Fetches() - run_->fetchesBefore;
    const bool read = reads > 0;
    if (run_->keysMissed && !read && run_->resends < timing_.resends) {
        return SendAgain();
    }
    int settle = ReadOnceKnown() ? timing_.quickSettle : timing_.settle;
    if (run_->learning && !run_->askedAfterRead) settle = timing_.learnQuiet;
    // The second read is the one a target that reads twice inserts: were the next text on the
    // clipboard by then, it would paste that one.
    const bool secondDue = reads == 1 && habits_[run_->target].readsTwice &&
                           now - run_->readAt < timing_.secondReadBound;
    if (read && !secondDue && (now - run_->lastRequest >= settle || now >= run_->readBound)) {
        run_->pasted = true;
        Learn();
        return Finish({}, {});
    }
    if (now >= run_->fetchDeadline && !read && AwaitAnswer(now)) return {Next::Later, timing_.poll};
    if (now >= run_->fetchDeadline && !read) {
        // Not read, and no longer ours: the target pasted another program's text.
        return Finish(clipboard_.Owned() ? std::string() : std::string(kClipboardError), {});
    }
    return {Next::Later, timing_.poll};
}

// The target is asked once; one that cannot be asked is given up on at the bound, as is one
// that answered and then asked the clipboard nothing for `settle`: it saw the chord and chose
// not to paste. One that does not answer is waited for up to `answerBound` after the keys.
bool PasteFrame::AwaitAnswer(std::int64_t now) {
    if (!run_->asked) {
        run_->asked = true;
        run_->answerAwaited = input_.AskTargetCaughtUp(run_->target);
        if (!run_->answerAwaited) return false;
        run_->readBound = run_->keysDown + timing_.answerBound;
        if (trace_) trace_("paste: not read yet; the target is asked whether it handled the keys");
        return true;
    }
    if (!run_->answerAwaited || now >= run_->keysDown + timing_.answerBound) return false;
    if (run_->answeredAt < 0) {
        if (!input_.TargetCaughtUp()) return true;
        run_->answeredAt = now;
        if (trace_) trace_("paste: the target has handled the keys");
    }
    return now - run_->answeredAt < timing_.settle || now - run_->lastRequest < timing_.settle;
}

PasteFrame::Next PasteFrame::Finish(std::string error, std::string note) {
    if (error.empty() && note.empty()) note = std::move(run_->note);
    if (run_->activated) input_.ReleaseTarget();
    run_->activated = false;
    if (run_->primaryOffered) clipboard_.OfferPrimary(false);
    if (kept_ && PutBack(run_->pasted)) {
        // Only a pasted text is followed by the former content: no error, the note its own.
        run_->note = std::move(note);
        const std::int64_t now = timers_.NowMs();
        input_.ActivateTarget(run_->target, run_->own);
        run_->activated = true;
        run_->focusDeadline = now + timing_.focusBound;
        run_->nextActivation = now + timing_.reactivate;
        Enter(PastePhase::Restoring, "the former clipboard is put back; the target asked back");
        return {Next::Later, timing_.poll};
    }
    return Done(std::move(error), std::move(note));
}

// The target holds the focus again (or never will): the delivery is over.
PasteFrame::Next PasteFrame::LookForReturn() {
    const std::int64_t now = timers_.NowMs();
    if (!input_.TargetHasFocus(run_->target) && now < run_->focusDeadline) {
        if (now >= run_->nextActivation) {
            input_.ActivateTarget(run_->target, run_->own);
            run_->nextActivation = now + timing_.reactivate;
        }
        return {Next::Later, timing_.poll};
    }
    input_.ReleaseTarget();
    run_->activated = false;
    clipboard_.Forget();
    return Done({}, std::move(run_->note));
}

PasteFrame::Next PasteFrame::Done(std::string error, std::string note) {
    run_.reset();
    // The Watcher must never stay paused after a click, whatever failed in between.
    watcher_.Resume();
    if (!error.empty()) {
        Enter(PastePhase::Reporting, error.c_str());
        std::weak_ptr<bool> alive = alive_;
        report_.ShowError(error);  // may run a nested event loop, which may end the frame
        if (alive.expired()) return {Next::Stop};
    }
    Enter(PastePhase::Idle, error.empty() ? (note.empty() ? "done" : note.c_str()) : "reported");
    if (note.empty()) {
        report_.ClearNote();
    } else {
        report_.ShowNote(note);
    }
    if (!queue_.empty() && !stepPending_) Schedule(0);
    return {Next::Stop};
}

// A delivery that failed (no focus, no target, keys that would be dropped, another program's
// text, a target that never read) leaves its text on the clipboard for a paste by hand, and the
// former content is dropped. A burst puts it back once, after its last text. Another program
// that took the clipboard meanwhile (the user copied something) holds what is to be put back
// from then on, or keeps the clipboard when the burst is over.
bool PasteFrame::PutBack(bool pasted) {
    const char* what = "kept clipboard dropped";
    bool focusTaken = false;
    if (!pasted || !restore_) {
        clipboard_.Forget();
        kept_ = false;
    } else if (!clipboard_.Owned()) {
        clipboard_.Forget();
        kept_ = !queue_.empty() && clipboard_.Keep();
        if (kept_) what = "clipboard taken by another program: kept again";
    } else if (queue_.empty()) {
        lastPaste_.target = 0;  // whoever reads the former content is no sign of the target
        focusTaken = clipboard_.Restore();
        if (!focusTaken) clipboard_.Forget();
        kept_ = false;
        what = "clipboard restored";
    } else {
        return false;  // the burst goes on
    }
    if (trace_) trace_(std::string("paste: ") + what);
    return focusTaken;
}

}  // namespace kazelo
