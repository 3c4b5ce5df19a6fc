#pragma once
// The road of every insertion: suspend the Watcher, compose, clipboard, the target's paste keys
// (Ctrl+V for most programs, see paste_rules.h), resume the Watcher (also when a step fails).
//
// A delivery is a state machine on the GUI thread, driven by the Scheduler, never a blocking
// sleep: the target asks Kazelo for the clipboard's text while V is held, and the GUI thread
// must be free to answer. Each timer step runs the handler of the current phase, which either
// stays, waits for the next step, or moves to another phase. Deliveries never overlap: a click
// that comes during one is composed at once (with what the controls show at the click) and
// queued; the queue runs in the order of the clicks, each text only after the one before has
// been taken by its target.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "delivery/debug_trace.h"
#include "delivery/platform.h"
#include "delivery/watcher.h"
#include "texts/insert_text.h"

namespace kazelo {

// What a delivery tells the user. Both run on the GUI thread after the delivery has ended.
class PasteReport {
  public:
    virtual ~PasteReport() = default;
    virtual void ShowError(const std::string& utf8) = 0;  // the error box
    // The target did not take the focus, so no key was sent (UTF-8, for the status line).
    virtual void ShowNote(const std::string& utf8) = 0;
    // A delivery ended without a note: a note an earlier one left no longer holds, and the
    // status line shows the target again.
    virtual void ClearNote() {}
};

// Timing of one delivery, in milliseconds.
struct PasteTiming {
    int hold = 100;        // V held down
    int poll = 5;          // between looks at the focus and at the clipboard
    int reactivate = 100;  // a target without the focus is asked again after this
    // The chord waits for the window system to show the last chord's keys up
    // (InputTarget::KeysLetGo); a key still down after this is taken for one the user holds.
    int letGoBound = 1000;
    int focusBound = 1000;  // the target must hold the focus within this
    int fetchBound = 1500;  // a target that has not read the text by then is given up on
    int settle = 100;       // a target that read the text is done once it asks nothing for this
    // A target known to read once and ask nothing more (see PasteFrame::Learn) is done this
    // long after its read, and its keys go up once it has read, after `quickHold` at least
    // (which costs next to nothing: the quiet time runs meanwhile).
    int quickSettle = 10;
    int quickHold = 20;
    // Pastes read once, with nothing asked for `learnQuiet` after, that make a target known as
    // one that reads once; 0: none is (every paste has the full hold and quiet time). A target
    // still being learnt keeps the text that long after its read: Chromium asks again after
    // its read, on a loaded machine later than `settle`.
    int learnReads = 2;
    int learnQuiet = 500;
    // A request this long after a paste's read, before the next paste's keys, is taken for its
    // target asking again; one later may be anybody's.
    int lateAsk = 2000;
    // A target known to read each paste twice keeps the text until its second read, for this
    // long after the first at most.
    int secondReadBound = 1500;
    // A target that has not read by `fetchBound` is asked whether it has handled the keys yet
    // (InputTarget::AskTargetCaughtUp); until it answers, it is waited for up to this after them.
    int answerBound = 10000;
    int resends = 3;  // keys that reached Kazelo's own window are sent again this often
    // The keys wait at most this long after PRIMARY is offered for it to reach the programs
    // that paste it (ClipboardWriter::PrimaryReached).
    int primaryBound = 500;
};

// Status-line note when the target never took the focus.
inline constexpr char kNoFocusNote[] = "貼り付け先に切り替えられません";
// Status-line note after a click with no target (no titled window has been in front since the
// last one closed): the keys went to Kazelo's own window, the text is on the clipboard.
inline constexpr char kNoTargetNote[] = "貼り付け先のウィンドウがありません";

// Where the paste frame stands between two of its steps.
enum class PastePhase {
    Idle,             // no delivery runs; a queued click starts at the next step
    WaitingForFocus,  // the target was asked to the front; the keys wait for its focus
    KeysDown,         // Ctrl+V is held down for `hold`
    WaitingForFetch,  // keys up: the clipboard keeps the text until the target is done with it
    Restoring,        // the former clipboard put back took the focus: the target is asked back
    Reporting,        // the delivery failed and its error box is open
};
const char* PhaseName(PastePhase phase);

class PasteFrame {
  public:
    // Delivers to the Watcher's target; the Watcher must outlive the frame.
    PasteFrame(THdlkansiThread& watcher, DeliveryBackend& backend,
               std::function<WindowId()> ownWindow, PasteReport& report, PasteTiming timing = {});
    ~PasteFrame();
    PasteFrame(const PasteFrame&) = delete;
    PasteFrame& operator=(const PasteFrame&) = delete;

    // One click: suspends the Watcher, composes the text and queues its delivery. An exception
    // from `compose` resumes the Watcher and propagates.
    void Click(const std::function<std::string()>& compose);
    // The same for a text that carries its encoding and a note for the status line (shown once
    // it has been delivered, unless the delivery has a note of its own).
    void Click(const std::function<InsertText()>& compose);

    // True while a delivery runs or waits.
    bool Busy() const;
    // True while the report of a failed delivery is open (the error box, a nested event loop
    // below the caller): the queue goes on only once it is closed, so nobody may wait for it.
    bool Reporting() const { return phase_ == PastePhase::Reporting; }
    PastePhase Phase() const { return phase_; }

    // Receives a line for every change of phase (off unless set; the constructor takes the
    // trace that KAZELO_DEBUG asks for).
    void SetTrace(DebugTrace trace) { trace_ = std::move(trace); }

    // On: what the clipboard held before a click is put back, in all its formats, once the
    // target has taken the click's text and asks nothing more; after a burst, once, after its
    // last text. Never after a failed delivery: its text then stays for a paste by hand. Off
    // by default (the clipboard keeps Kazelo's last text). Takes effect from the next click.
    void SetRestoreClipboard(bool on) { restore_ = on; }
    bool RestoreClipboard() const { return restore_; }

    // Kazelo's own window received the chord of the delivery in progress: the focus went back
    // to Kazelo (a click the window manager had held back) between the last look and the keys.
    // The keys are sent again once the target holds the focus.
    void KeysReachedOwnWindow();

  private:
    struct Run;
    // What a phase's handler asks for: the next step at once (a phase just entered starts
    // without a turn of the event loop), after `ms`, or none (the delivery has ended).
    struct Next {
        enum Kind { Now, Later, Stop } kind;
        int ms = 0;
    };
    // Runs the next step from the event loop after `ms`, unless the frame is gone by then.
    void Schedule(int ms);
    // The one step: runs the current phase's handler until one asks to wait or stop.
    void Step();
    Next Dispatch();
    // The oldest queued text as the delivery in progress, with the target it goes to.
    std::unique_ptr<Run> TakeQueued();
    // The phases' handlers.
    Next Start();          // Idle: the next queued text to the clipboard
    Next LookForFocus();   // WaitingForFocus
    Next ReleaseKeys();    // KeysDown: the keys go up once `hold` has passed
    Next LookForFetch();   // WaitingForFetch
    Next LookForReturn();  // Restoring
    // WaitingForFetch after `fetchBound` without a read: true while the target may still read,
    // as long as it has not answered that it handled the keys.
    bool AwaitAnswer(std::int64_t now);
    bool PrimaryReached(std::int64_t now);
    Next SendAgain();
    // Entry actions of WaitingForFocus and KeysDown.
    void Activate();
    Next PressKeys();
    // Notes the time of the target's last request to the clipboard, and whether it asked
    // anything after its read.
    void WatchRequests(std::int64_t now);
    // After a paste: what it showed of the target's way of reading.
    void Learn();
    // `target` asked again `ms` after its read: it keeps the full hold and quiet time for good.
    void MarkAsksAgain(WindowId target, std::int64_t ms, const char* when);
    // Before the keys of the next delivery: a request since the last paste was over is its
    // target asking again (late), which ends that target's shorter wait for good; a read while
    // the clipboard still holds `itsText` shows that the target reads a paste twice.
    void NoteLateRequests(std::int64_t now, bool itsText);
    // The target has read the text now, and is known to read once: it is done with its chord.
    bool ReadOnceKnown() const;
    void Enter(PastePhase next, const char* why);
    // Ends the current delivery: detach, put the clipboard's former content back (when kept),
    // then Done.
    Next Finish(std::string error, std::string note);
    // What Finish does with the clipboard's former content, when it is kept: true when the
    // restore took the focus from the target.
    bool PutBack(bool pasted);
    // Resume the Watcher, report, go on with the queue.
    Next Done(std::string error, std::string note);

    THdlkansiThread& watcher_;
    ClipboardWriter& clipboard_;
    InputTarget& input_;
    Scheduler& timers_;
    std::function<WindowId()> ownWindow_;
    PasteReport& report_;
    PasteTiming timing_;

    std::deque<InsertText> queue_;  // texts of clicks not yet started
    // How each target has read so far: Chromium asks for the list of types and the text again
    // after its read, within `settle`; FeatherPad, Mousepad and Notepad read once. Only a
    // target seen to read once, paste after paste, gets the shorter wait.
    struct ReadHabit {
        int readsOnce = 0;      // pastes read once with nothing asked after
        bool asksMore = false;  // a paste asked something after its read: never quick again
        // A paste read the text twice or more (Chromium reads it twice, every paste, the second
        // time on a loaded machine later than `settle`): each paste waits for its second read.
        bool readsTwice = false;
    };
    std::map<WindowId, ReadHabit> habits_;
    // The last paste that was read, while a request after it may still be its target's.
    struct LastPaste {
        WindowId target = 0;  // 0: none to watch
        int requests = 0;     // the clipboard's requests when it was over
        int fetches = 0;      // ... and its reads
        std::int64_t readAt = 0;
    } lastPaste_;
    std::unique_ptr<Run> run_;  // the delivery in progress
    PastePhase phase_ = PastePhase::Idle;
    bool stepPending_ = false;  // a step is scheduled: there is never more than one
    bool restore_ = false;      // SetRestoreClipboard
    bool kept_ = false;         // the clipboard's content from before this burst is kept
    // Deliveries in a row whose PRIMARY never showed as reached within the bound: after two,
    // the window system is taken for one that does not pass it on, and the keys no longer wait.
    int primaryMisses_ = 0;
    static constexpr int kPrimaryMissesToStop = 2;
    DebugTrace trace_;
    // Cleared by the destructor, so that a step still queued in the event loop does nothing.
    std::shared_ptr<bool> alive_;
};

}  // namespace kazelo
